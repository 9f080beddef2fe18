#include "terminal/colour_contrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lecterna {
namespace {

// The classic colour order (blue 1, red 4) in the terminal's order (red 1, blue 4).
constexpr short kTerminalColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr TPalette16 kXterm = {{{0, 0, 0},
                                {205, 0, 0},
                                {0, 205, 0},
                                {205, 205, 0},
                                {0, 0, 238},
                                {205, 0, 205},
                                {0, 205, 205},
                                {229, 229, 229},
                                {127, 127, 127},
                                {255, 0, 0},
                                {0, 255, 0},
                                {255, 255, 0},
                                {92, 92, 255},
                                {255, 0, 255},
                                {0, 255, 255},
                                {255, 255, 255}}};
constexpr TPalette16 kVte = {{{0, 0, 0},
                              {192, 0, 0},
                              {0, 192, 0},
                              {192, 192, 0},
                              {0, 0, 192},
                              {192, 0, 192},
                              {0, 192, 192},
                              {192, 192, 192},
                              {63, 63, 63},
                              {255, 63, 63},
                              {63, 255, 63},
                              {255, 255, 63},
                              {63, 63, 255},
                              {255, 63, 255},
                              {63, 255, 255},
                              {255, 255, 255}}};
constexpr TPalette16 kConsole = {{{0, 0, 0},
                                  {170, 0, 0},
                                  {0, 170, 0},
                                  {170, 85, 0},
                                  {0, 0, 170},
                                  {170, 0, 170},
                                  {0, 170, 170},
                                  {170, 170, 170},
                                  {85, 85, 85},
                                  {255, 85, 85},
                                  {85, 255, 85},
                                  {255, 255, 85},
                                  {85, 85, 255},
                                  {255, 85, 255},
                                  {85, 255, 255},
                                  {255, 255, 255}}};

// The 256-colour numbers near each classic colour, as a background and as text. The backgrounds are a
// shade deeper than the 16-colour ones and the grey lighter, so that both dark and light text read.
constexpr short kBackground256[16] = {16, 19, 28, 30, 124, 127, 130, 252, 244, 63, 83, 87, 203, 207, 227, 231};
constexpr short kText256[16] = {16, 19, 34, 37, 124, 127, 136, 250, 244, 69, 83, 87, 203, 207, 227, 231};

constexpr int kDarkGrey = 8;  // the classic colour of what cannot be chosen

double Linear(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(TRgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

struct TLab {
    double l = 0, a = 0, b = 0;
};

TLab Lab(TRgb c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Chroma(TRgb c) {
    const TLab lab = Lab(c);
    return std::hypot(lab.a, lab.b);
}

double Distance(TRgb p, TRgb q) {
    const TLab a = Lab(p), b = Lab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

constexpr double kChromatic = 20;  // below this chroma a colour reads as a grey

// A candidate foreground: how far it is from the colour wanted, and whether it reads.
struct TCandidate {
    TTextColour colour;
    TRgb look;  // as the reference palette shows it
    double contrast = 0;  // the least over the palettes it may be shown in
};

// The candidate nearest to target among those that read (leaving out the colour number exclude), a colour
// for a colour where one reads; the one that reads best when none does.
TTextColour Nearest(const std::vector<TCandidate>& candidates, TRgb target, short exclude = -1, short exclude2 = -1) {
    std::vector<const TCandidate*> reading;
    for (const TCandidate& c : candidates)
        if (c.contrast >= kTextContrast && c.colour.colour != exclude && c.colour.colour != exclude2)
            reading.push_back(&c);
    if (reading.empty()) {
        return std::max_element(candidates.begin(), candidates.end(),
                                [](const TCandidate& a, const TCandidate& b) { return a.contrast < b.contrast; })
            ->colour;
    }
    const bool chromatic = Chroma(target) > kChromatic;
    const bool kindExists = std::any_of(reading.begin(), reading.end(), [&](const TCandidate* c) {
        return (Chroma(c->look) > kChromatic) == chromatic;
    });
    const TCandidate* best = nullptr;
    double bestDistance = 0;
    for (const TCandidate* c : reading) {
        if (kindExists && (Chroma(c->look) > kChromatic) != chromatic) continue;
        const double d = Distance(c->look, target);
        if (!best || d < bestDistance) best = c, bestDistance = d;
    }
    return best->colour;
}

// How terminal colour c (bold or not) shows in palette p: bold brightens the eight plain colours in
// xterm and the linux console, not in VTE terminals.
TRgb Shown(const TPalette16& p, short c, bool bold) {
    if (bold && c < 8 && &p != &kVte) return p[static_cast<std::size_t>(c + 8)];
    return p[static_cast<std::size_t>(c)];
}

double LeastContrast16(short c, bool bold, short bg) {
    double least = 21;
    for (const TPalette16* p : {&kXterm, &kVte, &kConsole})
        least = std::min(least, ContrastRatio(Shown(*p, c, bold), (*p)[static_cast<std::size_t>(bg)]));
    return least;
}

}  // namespace

double ContrastRatio(TRgb a, TRgb b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

const TPalette16& XtermPalette() { return kXterm; }
const TPalette16& VtePalette() { return kVte; }
const TPalette16& ConsolePalette() { return kConsole; }

TRgb Rgb256(int index) {
    if (index < 16) return kXterm[static_cast<std::size_t>(std::clamp(index, 0, 15))];
    if (index < 232) {
        static constexpr std::uint8_t levels[6] = {0, 95, 135, 175, 215, 255};
        const int i = index - 16;
        return {levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
    }
    const auto v = static_cast<std::uint8_t>(8 + 10 * (std::min(index, 255) - 232));
    return {v, v, v};
}

short BackgroundColour256(std::uint8_t attr) { return kBackground256[(attr >> 4) & 0x0F]; }

TTextColour TextColour256(std::uint8_t attr) {
    const int fg = attr & 0x0F;
    const TRgb background = Rgb256(BackgroundColour256(attr));
    const short classic = kText256[fg];
    if (fg == kDarkGrey || ContrastRatio(Rgb256(classic), background) >= kTextContrast) return {classic, false};
    std::vector<TCandidate> candidates;
    for (short c = 16; c < 256; ++c)
        candidates.push_back({{c, false}, Rgb256(c), ContrastRatio(Rgb256(c), background)});
    TTextColour chosen = Nearest(candidates, Rgb256(classic));
    // A bright colour that gave way keeps its weight apart from plain text.
    chosen.bold = (fg & 0x08) != 0;
    return chosen;
}

namespace {

// The foreground of attr that reads in all three palettes and is nearest the classic one; candidates
// gets what it chose from.
TTextColour Choose16(std::uint8_t attr, bool eight, std::vector<TCandidate>& candidates) {
    const int fg = attr & 0x0F;
    const short bg = kTerminalColour[(attr >> 4) & (eight ? 0x07 : 0x0F)];
    const TTextColour classic =
        eight ? TTextColour{kTerminalColour[fg & 0x07], (fg & 0x08) != 0} : TTextColour{kTerminalColour[fg], false};
    candidates.clear();
    if (fg == kDarkGrey || LeastContrast16(classic.colour, classic.bold, bg) >= kTextContrast) return classic;
    for (short c = 0; c < (eight ? 8 : 16); ++c)
        for (bool bold : {false, true}) {
            if (bold && !eight) continue;
            candidates.push_back({{c, bold}, Shown(kXterm, c, bold), LeastContrast16(c, bold, bg)});
        }
    return Nearest(candidates, kXterm[static_cast<std::size_t>(kTerminalColour[fg])]);
}

}  // namespace

TTextColour TextColour16(std::uint8_t attr, bool eight) {
    std::vector<TCandidate> candidates;
    TTextColour chosen = Choose16(attr, eight, candidates);
    const int fg = attr & 0x0F;
    if (candidates.empty() || fg == 0 || fg == 7) return chosen;
    // A colour that gave way must stay apart from the plain text of its background (black or grey): by
    // its weight where bold reads as well, else by another colour that reads, else by a weight that
    // still reads.
    std::vector<TCandidate> unused;
    const std::uint8_t back = attr & 0xF0;
    const TTextColour black = Choose16(back, eight, unused), grey = Choose16(back | 0x07, eight, unused);
    auto same = [](TTextColour a, TTextColour b) { return a.colour == b.colour && a.bold == b.bold; };
    if (!same(chosen, black) && !same(chosen, grey)) return chosen;
    const short bg = kTerminalColour[(attr >> 4) & (eight ? 0x07 : 0x0F)];
    if (!chosen.bold && LeastContrast16(chosen.colour, true, bg) >= kTextContrast) return {chosen.colour, true};
    const TRgb target = kXterm[static_cast<std::size_t>(kTerminalColour[fg])];
    const TTextColour other = Nearest(candidates, target, black.colour, grey.colour);
    if (LeastContrast16(other.colour, other.bold, bg) >= kTextContrast && !same(other, black) && !same(other, grey))
        return other;
    if (LeastContrast16(chosen.colour, true, bg) >= kBoldContrast) chosen.bold = true;
    return chosen;
}

}  // namespace lecterna
