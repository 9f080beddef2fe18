#include "tui/draw_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "terminal/cell_text.h"
#include "tui/char_traits.h"

namespace lecterna {

namespace {

// The cells [first, first + n) of a buffer that lie inside it, given an indent and a wanted count.
bool Clip(int indent, int count, int& first, int& n) {
    // An indent of -2 with a count of 5 gives first 0 and n 3. A negative count is taken as 0, and
    // n may come out negative, so callers use it only when the result is true.
    first = std::max(indent, 0);
    int end = std::min(indent + std::max(count, 0), TDrawBuffer::kMaxWidth);
    n = end - first;
    return n > 0;
}

bool Printable(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// The code point of the two or three byte form at, which it moves past it; 0 for any other byte.
inline char32_t ShortForm(std::string_view text, std::size_t& at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    if (p[0] < 0xC2) return 0;
    if (p[0] < 0xE0) {
        if (left < 2 || (p[1] & 0xC0) != 0x80) return 0;
        at += 2;
        return (char32_t{p[0] & 0x1Fu} << 6) | (p[1] & 0x3Fu);
    }
    if (p[0] >= 0xF0 || left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    const char32_t cp = (char32_t{p[0] & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    at += 3;
    return cp;
}

// What drawing needs to know of a code point, worked out once: a screen of one script asks for the same
// few hundred again and again. Each drawing thread has its own.
struct TCharInfo {
    char32_t cp = 0;
    char32_t shown = 0;
    std::uint8_t width = 0;
    bool mark = false;
    bool plain = false;
    bool known = false;
};

constexpr std::size_t kInfoSlots = 2048;

TCharInfo* InfoCache() {
    thread_local std::unique_ptr<TCharInfo[]> cache;
    if (!cache) cache = std::make_unique<TCharInfo[]>(kInfoSlots);
    return cache.get();
}

const TCharInfo& InfoOf(TCharInfo* cache, char32_t cp) {
    TCharInfo& info = cache[(cp ^ (cp >> 11)) % kInfoSlots];
    if (!info.known || info.cp != cp) {
        info.cp = cp;
        info.mark = KindOfChar(cp) == TCharKind::Mark;
        info.shown = ShownChar(cp);
        info.width = static_cast<std::uint8_t>(CharColumns(cp));
        info.plain = IsPlainChar(cp);
        info.known = true;
    }
    return info;
}

// The columns of [from, to) inside the buffer.
int Inside(int from, int to) { return std::max(0, std::min(to, TDrawBuffer::kMaxWidth) - std::max(from, 0)); }

}  // namespace

TDrawBuffer::TDrawBuffer() {
    // One copy of a blank row: much faster than building each cell.
    static const std::vector<TCell> kBlankRow(kMaxWidth);
    std::memcpy(static_cast<void*>(store_.cell), kBlankRow.data(), sizeof store_.cell);
}

namespace {

// Calls part for each run of text between hot-key marks, with whether it is marked; "~~" is a "~" of the
// text, which goes with the run before it.
template <class TPart>
void ForMarkedParts(std::string_view text, TPart part) {
    bool high = false;
    std::size_t at = 0;
    for (;;) {
        std::size_t mark = text.find('~', at);
        while (mark != std::string_view::npos && mark + 1 < text.size() && text[mark + 1] == '~') {
            part(text.substr(at, mark + 1 - at), high);  // up to and with one "~"
            at = mark + 2;
            mark = text.find('~', at);
        }
        part(text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at), high);
        if (mark == std::string_view::npos) return;
        high = !high;
        at = mark + 1;
    }
}

}  // namespace

int CStrLen(std::string_view text) {
    int n = 0;
    ForMarkedParts(text, [&n](std::string_view part, bool) { n += static_cast<int>(TextColumns(part)); });
    return n;
}

void TDrawBuffer::Place(int x, char32_t shown, int width, std::uint8_t attr) {
    if (width == 2) {
        if (x >= 0 && x + 1 < kMaxWidth) {
            const TCell pair[2] = {TCell{shown, attr ? attr : cells_[x].attr, 2, 0},
                                   TCell{0, attr ? attr : cells_[x + 1].attr, 0, 0}};
            std::memcpy(static_cast<void*>(cells_ + x), pair, sizeof pair);
            return;
        }
        // Half of it is outside: the half inside is a space.
        int half = x < 0 ? x + 1 : x;
        if (half >= 0 && half < kMaxWidth) cells_[half] = TCell{' ', attr ? attr : cells_[half].attr, 1, 0};
        return;
    }
    if (x >= 0 && x < kMaxWidth) cells_[x] = TCell{shown, attr ? attr : cells_[x].attr, 1, 0};
}

int TDrawBuffer::Write(int x, std::string_view text, std::uint8_t attr, TRun& run) {
    const std::size_t size = text.size();
    TCharInfo* infos = nullptr;
    std::size_t i = 0;
    while (i < size && x < kMaxWidth) {
        if (Printable(static_cast<unsigned char>(text[i]))) {
            // The fast path: a run of ASCII, one cell a byte.
            std::size_t end = i;
            while (end < size && Printable(static_cast<unsigned char>(text[end]))) ++end;
            int from = std::max(x, 0);
            int to = static_cast<int>(std::min<long long>(static_cast<long long>(x) + (end - i), kMaxWidth));
            const char* bytes = text.data() + i - x;
            if (attr != 0 && std::endian::native == std::endian::little) {
                // Each cell as one word: the byte is the low byte of ch.
                const auto word = std::bit_cast<std::uint64_t>(TCell{0, attr, 1, 0});
                for (int c = from; c < to; ++c) {
                    const std::uint64_t cell = word | static_cast<unsigned char>(bytes[c]);
                    std::memcpy(static_cast<void*>(cells_ + c), &cell, sizeof cell);
                }
            } else if (attr != 0)
                for (int c = from; c < to; ++c) cells_[c] = TCell{static_cast<unsigned char>(bytes[c]), attr, 1, 0};
            else
                for (int c = from; c < to; ++c)
                    cells_[c] = TCell{static_cast<unsigned char>(bytes[c]), cells_[c].attr, 1, 0};
            x = static_cast<int>(std::min<long long>(static_cast<long long>(x) + (end - i), kMaxWidth));
            run.base = (to > from && to == x) ? x - 1 : -1;
            // A mark after the run, in this text or the next part of it, joins its last letter.
            run.state = {};
            StartsCharacter(run.state, static_cast<unsigned char>(text[end - 1]));
            run.plain = true;
            i = end;
            continue;
        }
        // A code point the run below read but cannot take, with where it ends: the rules below take it.
        char32_t read = 0;
        std::size_t readEnd = i;
        // The combining diacritics (U+0300 to U+036F) end a run at once: not worth going into one for.
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool diacritic =
            lead == 0xCC || (lead == 0xCD && i + 1 < size && static_cast<unsigned char>(text[i + 1]) < 0xB0);
        if (run.plain && attr != 0 && x >= 0 && !diacritic) {
            // Plain characters after a plain one break before each: a cell or two each, as themselves.
            // Printable ASCII among them stays in the run too, so mixed text does not go in and out.
            const std::size_t begin = i;
            char32_t last = 0;
            int base = -1;
            const TCell after{0, attr, 0, 0};  // the right half of a wide character
            auto wide = [&](char32_t cp) {
                cells_[x] = TCell{cp, attr, 2, 0};
                cells_[x + 1] = after;
                x += 2;
                last = cp;
            };
            for (std::size_t at = i; i < size; i = at) {
                const auto byte = static_cast<unsigned char>(text[at]);
                if (byte >= 0xE0 && WideRun(text, at, static_cast<std::size_t>(kMaxWidth - x) / 2, wide) > 0) {
                    base = x - 2;
                    continue;
                }
                const char32_t cp = Printable(byte) ? (++at, byte) : ShortForm(text, at);
                if (cp == 0) break;
                const TCharTraits traits = CharTraits(cp);
                if (!traits.AsItself || x + traits.Columns > kMaxWidth) {
                    read = cp;
                    readEnd = at;
                    break;
                }
                const TCell cell[2] = {TCell{cp, attr, traits.Columns, 0}, TCell{0, attr, 0, 0}};
                if (traits.Columns == 2)
                    std::memcpy(static_cast<void*>(cells_ + x), cell, sizeof cell);
                else
                    std::memcpy(static_cast<void*>(cells_ + x), cell, sizeof cell[0]);
                base = x;
                x += traits.Columns;
                last = cp;
            }
            if (i > begin) {
                run.base = base;
                run.state = TGraphemeState{0, last, true};
                if (read == 0) continue;
            }
        }
        const char32_t cp = read != 0 ? (i = readEnd, read) : NextCodePoint(text, i);
        if (!infos) infos = InfoCache();
        const TCharInfo& info = InfoOf(infos, cp);
        if (info.plain && run.plain) {
            // Between two plain characters there is always a break; the state starts again from cp.
            run.state = TGraphemeState{0, cp, true};
        } else if (!StartsCharacter(run.state, cp)) {
            if (run.base >= 0) cells_[run.base].marks = JoinMark(cells_[run.base].marks, cp);
            run.plain = false;
            continue;
        }
        run.plain = info.plain;
        if (info.mark) {  // nothing to join: the mark stands on a space
            if (x >= 0) cells_[x] = TCell{' ', attr ? attr : cells_[x].attr, 1, JoinMark(0, cp)};
            run.base = x >= 0 ? x : -1;
            ++x;
            continue;
        }
        Place(x, info.shown, info.width, attr);
        run.base = (x >= 0 && x + info.width <= kMaxWidth) ? x : -1;
        x += info.width;
    }
    return x;
}

void TDrawBuffer::MoveChar(int indent, char32_t c, std::uint8_t attr, int count) {
    int first, n;
    if (!Clip(indent, count, first, n)) return;
    if (c == 0) {
        if (attr != 0)
            for (int i = first; i < first + n; ++i) cells_[i].attr = attr;
        return;
    }
    const char32_t shown = KindOfChar(c) == TCharKind::Mark ? U' ' : ShownChar(c);
    if (CharColumns(c) == 2) {
        for (int x = indent; x + 1 < indent + count; x += 2) Place(x, shown, 2, attr);
        return;
    }
    for (int i = first; i < first + n; ++i) cells_[i] = TCell{shown, attr ? attr : cells_[i].attr, 1, 0};
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, std::uint8_t attr) {
    TRun run;
    int end = Write(indent, str, attr, run);
    return Inside(indent, end);
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, TAttrPair attrs) {
    int x = indent;
    TRun run;
    ForMarkedParts(str, [&](std::string_view part, bool high) {
        x = Write(x, part, high ? HighAttr(attrs) : LowAttr(attrs), run);
    });
    return Inside(indent, x);
}

void TDrawBuffer::MoveBuf(int indent, const char* chars, std::uint8_t attr, int count) {
    if (!chars || count <= 0) return;
    MoveStr(indent, std::string_view(chars, static_cast<std::size_t>(count)), attr);
}

void TDrawBuffer::MoveBuf(int indent, const TCell* cells, int count) {
    int first, n;
    if (!cells || !Clip(indent, count, first, n)) return;
    std::copy(cells + (first - indent), cells + (first - indent) + n, cells_ + first);
}

void TDrawBuffer::PutChar(int indent, char32_t c) {
    if (indent < 0 || indent >= kMaxWidth) return;
    if (KindOfChar(c) == TCharKind::Mark) {
        cells_[indent] = TCell{' ', cells_[indent].attr, 1, JoinMark(0, c)};
        return;
    }
    Place(indent, ShownChar(c), CharColumns(c), 0);
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

}  // namespace lecterna
