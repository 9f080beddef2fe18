#include "book/line_styles.h"

#include <algorithm>
#include <climits>

namespace lecterna {

namespace {

struct TRgb {
    int R, G, B;
};

// The classic 16 colours as the attribute byte orders them (blue is 1, red 4).
constexpr TRgb kClassic[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// The terminal's own order of the first 16 (red is 1, blue 4) in the attribute byte's order.
constexpr int kFromAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TRgb IndexedRgb(int n) {
    if (n < 16) return kClassic[kFromAnsi[n]];
    if (n < 232) {
        static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return {kLevels[n / 36], kLevels[(n / 6) % 6], kLevels[n % 6]};
    }
    int gray = 8 + 10 * (n - 232);
    return {gray, gray, gray};
}

}  // namespace

int NearestClassicColour(TTextColour colour) {
    if (colour == kDefaultColour) return -1;
    TRgb rgb;
    if (colour >= kDirect) {
        rgb = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
               static_cast<int>(colour & 0xFF)};
    } else {
        const int n = static_cast<int>(colour - kIndexed) & 0xFF;
        if (n < 16) return kFromAnsi[n];
        rgb = IndexedRgb(n);
    }
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        const long dr = rgb.R - kClassic[i].R, dg = rgb.G - kClassic[i].G, db = rgb.B - kClassic[i].B;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void TLineStyles::Clear() {
    lines_.clear();
    spans_.clear();
}

void TLineStyles::Add(std::int32_t line, std::span<const TStyleSpan> spans) {
    if (spans.empty() || (!lines_.empty() && line <= lines_.back().Line)) return;
    lines_.push_back({line, static_cast<std::uint32_t>(spans_.size())});
    spans_.insert(spans_.end(), spans.begin(), spans.end());
}

std::span<const TStyleSpan> TLineStyles::Of(std::int32_t line) const {
    auto at =
        std::lower_bound(lines_.begin(), lines_.end(), line, [](const TLine& l, std::int32_t n) { return l.Line < n; });
    if (at == lines_.end() || at->Line != line) return {};
    const std::uint32_t end = at + 1 == lines_.end() ? static_cast<std::uint32_t>(spans_.size()) : (at + 1)->First;
    return std::span<const TStyleSpan>(spans_.data() + at->First, end - at->First);
}

void TLineStyles::Truncate(std::int32_t line) {
    auto at =
        std::lower_bound(lines_.begin(), lines_.end(), line, [](const TLine& l, std::int32_t n) { return l.Line < n; });
    if (at == lines_.end()) return;
    spans_.resize(at->First);
    lines_.erase(at, lines_.end());
}

}  // namespace lecterna
