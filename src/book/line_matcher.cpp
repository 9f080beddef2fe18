#include "book/line_matcher.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "book/byte_scan.h"
#include "book/pattern_search.h"
#include "book/text_search.h"
#include "objects/pstring.h"
#include "objects/utf8_text.h"

namespace lecterna {

namespace {

// The first byte of [p, end) that is one of bytes (one to four of them), or end.
const char* FindAnyByte(const char* p, const char* end, std::string_view bytes) {
    if (bytes.size() == 1) {
        const void* at = std::memchr(p, bytes[0], static_cast<std::size_t>(end - p));
        return at ? static_cast<const char*>(at) : end;
    }
#if defined(__SSE2__)
    __m128i want[4];
    for (std::size_t i = 0; i < 4; ++i) want[i] = _mm_set1_epi8(bytes[std::min(i, bytes.size() - 1)]);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, want[0]), _mm_cmpeq_epi8(v, want[1])),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, want[2]), _mm_cmpeq_epi8(v, want[3])));
        if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p)
        if (bytes.find(*p) != std::string_view::npos) return p;
    return end;
}

// The ASCII characters that some other character folds to (the Kelvin sign to k, the long s to s, the
// dotless i to i): a line may match them without holding their bytes.
struct TFoldedToAscii {
    bool ascii[128] = {};
    TFoldedToAscii() {
        for (char32_t cp = 0x80; cp < 0x20000; ++cp)
            if (const char32_t f = FoldChar(cp); f < 0x80) ascii[f] = true;
    }
};

bool OthersFoldTo(char32_t c) {
    static const TFoldedToAscii table;
    return c < 0x80 && table.ascii[FoldChar(c)];
}

// For each folded character beyond ASCII, the first bytes of the UTF-8 of the others that fold to it.
const std::unordered_map<char32_t, std::string>& OtherCases() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::string> t;
        for (char32_t cp = 0x80; cp < 0x20000; ++cp) {
            const char32_t f = FoldChar(cp);
            if (f == cp || f < 0x80) continue;
            std::string utf8;
            AppendUtf8(utf8, cp);
            if (t[f].find(utf8[0]) == std::string::npos) t[f] += utf8[0];
        }
        return t;
    }();
    return table;
}

// The first bytes a UTF-8 line may hold a character as, that folds as c does; more than four: empty.
std::string LeadBytes(char32_t c) {
    const char32_t f = FoldChar(c);
    std::string bytes;
    AppendUtf8(bytes, f);
    bytes.resize(1);
    if (const auto it = OtherCases().find(f); it != OtherCases().end())
        for (char b : it->second)
            if (bytes.find(b) == std::string::npos) bytes += b;
    return bytes.size() <= 4 ? bytes : std::string();
}

// The byte of a plain search text (UTF-8) that a line holding it must hold too, the rarest there is, with
// its other case: an ASCII character that no other character folds to. Empty when there is none.
std::string NeededOfPlain(std::string_view text) {
    std::string best;
    int bestShare = 0;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || OthersFoldTo(u)) continue;
        const char small = static_cast<char>(std::tolower(u));
        std::string bytes(1, small);
        if (std::isalpha(u)) bytes += static_cast<char>(std::toupper(u));
        int share = 0;
        for (char b : bytes) share += TypicalByteShare(static_cast<unsigned char>(b));
        if (best.empty() || share < bestShare) {
            best = bytes;
            bestShare = share;
        }
    }
    return best;
}

}  // namespace

TLineMatcher::TLineMatcher(std::string_view text, TEncoding lines) : lines_(lines), plain_(text, lines) {
    empty_ = plain_.Empty();
    if (empty_) return;
    if (plain_.Ascii()) {
        scan_ = TScan::Needle;
        bytes_ = plain_.Upper();
        return;
    }
    const std::string utf8 = SearchTextAsUtf8(text);
    ScanFor(NeededOfPlain(utf8), lines);
    // Else, in UTF-8, a line holding a character that folds to no ASCII one holds one of the first bytes
    // of its cases, or at least a byte from 0x80.
    for (std::size_t at = 0; at < utf8.size() && scan_ == TScan::Every && lines == TEncoding::Utf8;) {
        const char32_t c = NextChar(utf8, at);
        if (FoldChar(c) < 0x80) continue;
        ScanFor(LeadBytes(c), lines);
        if (scan_ == TScan::Every) scan_ = TScan::High;
    }
}

TLineMatcher::TLineMatcher(const TSearchPattern& pattern, TEncoding lines)
    : TLineMatcher(IsPlainSearch(pattern) ? std::string_view(pattern.Text()) : std::string_view(), lines) {
    if (IsPlainSearch(pattern)) return;
    pattern_ = &pattern;
    empty_ = !pattern.Ok() || pattern.Text().empty();
    scan_ = TScan::Every;
    bytes_.clear();
    if (!empty_) ScanFor(pattern.NeededBytes(), lines);
}

void TLineMatcher::ScanFor(std::string_view needed, TEncoding lines) {
    if (needed.empty() || needed.size() > 4) return;
    // A code page 437 line holds the byte of an ASCII character as the same byte; any other may differ.
    if (lines != TEncoding::Utf8)
        for (char b : needed)
            if (static_cast<unsigned char>(b) < 0x20 || static_cast<unsigned char>(b) >= 0x7F) return;
    scan_ = TScan::Bytes;
    bytes_ = std::string(needed);
}

bool TLineMatcher::Matches(std::string_view line) const {
    if (empty_) return false;
    return pattern_ ? pattern_->Matches(line, lines_) : plain_.In(line);
}

bool TLineMatcher::MatchesFrom(std::string_view line, std::size_t at) const {
    if (scan_ != TScan::Needle || at == std::string_view::npos) return Matches(line);
    // The needle stands nowhere before at; the scan has seen its bytes there.
    std::size_t length = 0;
    return plain_.AsciiMatchAt(line, at) || plain_.Find(line, at + 1, length) != std::string_view::npos;
}

const char* TLineMatcher::NextCandidate(const char* p, const char* end) const {
    switch (scan_) {
        case TScan::Needle: {
            const std::size_t at = FindUpper(std::string_view(p, static_cast<std::size_t>(end - p)), bytes_);
            return at == std::string_view::npos ? end : p + at;
        }
        case TScan::Bytes: return FindAnyByte(p, end, bytes_);
        case TScan::High: return FindHighByte(p, end);
        case TScan::Every: break;
    }
    return p;
}

bool ForEachMatchingLine(const TChapter& chapter, const TLineMatcher& matcher, std::int32_t first, std::int32_t last,
                         TLineFound found) {
    TLineStore& store = *chapter.Lines;
    first = std::max(first, 0);
    last = std::min(last, store.Count - 1);
    if (matcher.Empty() || first > last || store.Status < 0) return true;
    auto lineAt = [&store](std::int32_t i) { return static_cast<const char*>(store.UncheckedAt(i)); };
    if (matcher.Scan() == TLineMatcher::TScan::Every || !store.Packed()) {
        for (std::int32_t i = first; i <= last; ++i)
            if (matcher.Matches(StrView(lineAt(i))) && !found(i)) return false;
        return true;
    }
    const auto runs = store.Runs();
    auto run = std::partition_point(runs.begin(), runs.end(),
                                    [first](const TLineStore::TRun& r) { return r.EndLine <= first; });
    for (; run != runs.end() && run->FirstLine <= last; ++run) {
        const char* p = run->Begin;
        const char* stop = run->End;
        if (run->FirstLine < first) {  // from the first stored line from `first` on
            p = nullptr;
            for (std::int32_t i = first; i < run->EndLine && !p; ++i) p = lineAt(i);
            if (!p) continue;
        }
        for (std::int32_t i = last + 1; i < run->EndLine; ++i)  // up to the first stored line after last
            if (const char* after = lineAt(i)) {
                stop = after;
                break;
            }
        const auto index = static_cast<std::size_t>(run - runs.begin());
        // After a candidate, its line is matched whole and the scan goes on at the next line.
        std::int32_t next = std::max(first, run->FirstLine);  // the line whose length byte is at p, or after
        while (p < stop) {
            const char* hit = matcher.NextCandidate(p, stop);
            if (hit >= stop) break;
            const std::int32_t line = store.LineOf(index, hit, next);
            if (line < 0) {
                p = hit + 1;
                continue;
            }
            const char* text = lineAt(line);
            const std::size_t at = hit > text ? static_cast<std::size_t>(hit - text - 1) : std::string_view::npos;
            if (matcher.MatchesFrom(StrView(text), at) && !found(line)) return false;
            p = text + 1 + static_cast<unsigned char>(text[0]);
            next = line + 1;
        }
    }
    return true;
}

}  // namespace lecterna
