#include "objects/cp437_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace lecterna {
namespace {

// The screen shows these glyphs too, so a page prints as it is shown.
constexpr char16_t kUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Punctuation code page 437 lacks, as ASCII that reads the same. Sorted by code point.
struct TLookAlike {
    char32_t cp;
    // Points to a literal, so Cp437ForText can return a view of it. Empty text means that the
    // character is dropped.
    const char* text;
};
// Cp437ForText uses a binary search here, so an entry out of order could be missed. U+2022 is
// listed although byte 0x07 shows it, because that function does not return control bytes for
// glyphs.
constexpr TLookAlike kLookAlikes[] = {
    {0x00A9, "(C)"}, {0x00AD, ""},   {0x00AE, "(R)"}, {0x00B4, "'"},   {0x00B8, ","},   {0x02BC, "'"},  {0x02C6, "^"},
    {0x02DC, "~"},   {0x2002, " "},  {0x2003, " "},   {0x2004, " "},   {0x2005, " "},   {0x2006, " "},  {0x2007, " "},
    {0x2008, " "},   {0x2009, " "},  {0x200A, " "},   {0x200B, ""},    {0x200C, ""},    {0x200D, ""},   {0x2010, "-"},
    {0x2011, "-"},   {0x2012, "-"},  {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},  {0x2019, "'"},
    {0x201A, ","},   {0x201B, "'"},  {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""}, {0x2022, "*"},
    {0x2023, ">"},   {0x2024, "."},  {0x2025, ".."},  {0x2026, "..."}, {0x2027, "-"},   {0x202F, " "},  {0x2032, "'"},
    {0x2033, "\""},  {0x2039, "<"},  {0x203A, ">"},   {0x2043, "-"},   {0x2044, "/"},   {0x205F, " "},  {0x2060, ""},
    {0x20AC, "EUR"}, {0x2122, "TM"}, {0x2190, "<-"},  {0x2192, "->"},  {0x2194, "<->"}, {0x21D0, "<="}, {0x21D2, "=>"},
    {0x2212, "-"},   {0x2215, "/"},  {0x2217, "*"},   {0x2260, "!="},  {0x25CF, "*"},   {0x25E6, "o"},  {0x2713, "v"},
    {0x2717, "x"},   {0x3000, " "},  {0xFEFF, ""},
};

// Every byte as a one-byte string, for the bytes Cp437ForText gives.
struct TByteStrings {
    // The strings have no terminator of their own; they are meant for views of length 1.
    char bytes[256];
    constexpr TByteStrings() : bytes() {
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    }
};
constexpr TByteStrings kBytes;

// The code points of 0x80 to 0xFF with their bytes, sorted by code point.
struct TUpperHalf {
    // cp[k] and byte[k] belong together, so the sort must swap both arrays in step.
    char32_t cp[128];
    std::uint8_t byte[128];
    constexpr TUpperHalf() : cp(), byte() {
        for (int i = 0; i < 128; ++i) cp[i] = kUnicode[128 + i], byte[i] = static_cast<std::uint8_t>(128 + i);
        // Insertion sort is enough for 128 entries, and the constexpr object costs nothing at run
        // time.
        for (int i = 1; i < 128; ++i)
            for (int j = i; j > 0 && cp[j - 1] > cp[j]; --j) {
                std::swap(cp[j - 1], cp[j]);
                std::swap(byte[j - 1], byte[j]);
            }
    }
};
constexpr TUpperHalf kUpperHalf;

}  // namespace

namespace {

// The bytes of the two-byte range U+0080 to U+07FF, 0 where the code page has none: most letters of a
// UTF-8 text are found here without a search.
struct TTwoByteRange {
    std::uint8_t byte[0x800];
    constexpr TTwoByteRange() : byte() {
        // Starts at 128, so stored values are never 0 and 0 can mean none. Control glyphs are left
        // out: U+00A7, the glyph of byte 0x15, has no entry.
        for (int i = 128; i < 256; ++i)
            if (kUnicode[i] < 0x800) byte[kUnicode[i]] = static_cast<std::uint8_t>(i);
    }
};
constexpr TTwoByteRange kTwoByteRange;

}  // namespace

// Tries ASCII, the two-byte table, the sorted upper half and the look-alikes, in that order, so a
// real glyph is preferred to a substitute.
std::string_view Cp437ForText(char32_t cp, bool& shown) {
    shown = true;
    if (cp < 0x80) return {kBytes.bytes + cp, 1};
    // The range test must come first, since it guards the array index.
    if (cp < 0x800 && kTwoByteRange.byte[cp]) return {kBytes.bytes + kTwoByteRange.byte[cp], 1};
    const char32_t* end = kUpperHalf.cp + 128;
    const char32_t* at = std::lower_bound(kUpperHalf.cp, end, cp);
    // Mostly symbols and line-drawing characters get this far: U+2500 gives byte 0xC4.
    if (at != end && *at == cp) return {kBytes.bytes + kUpperHalf.byte[at - kUpperHalf.cp], 1};
    const TLookAlike* lend = std::end(kLookAlikes);
    const TLookAlike* like =
        std::lower_bound(std::begin(kLookAlikes), lend, cp, [](const TLookAlike& l, char32_t c) { return l.cp < c; });
    // shown stays true for a substitute, even an empty one; U+2026 gives "...".
    if (like != lend && like->cp == cp) return like->text;
    shown = false;
    return "?";
}

char32_t Cp437Glyph(std::uint8_t byte) { return kUnicode[byte]; }

char32_t Cp437Char(std::uint8_t byte) { return byte == 0 ? 0 : kUnicode[byte]; }

bool Cp437FromChar(char32_t cp, std::uint8_t& byte) {
    if (cp == 0 || (cp >= 0x20 && cp < 0x7F)) {
        byte = static_cast<std::uint8_t>(cp);
        return true;
    }
    if (cp < 0x800 && kTwoByteRange.byte[cp]) {
        byte = kTwoByteRange.byte[cp];
        return true;
    }
    const char32_t* end = kUpperHalf.cp + 128;
    if (const char32_t* at = std::lower_bound(kUpperHalf.cp, end, cp); at != end && *at == cp) {
        byte = kUpperHalf.byte[at - kUpperHalf.cp];
        return true;
    }
    for (int i = 1; i < 0x20; ++i) {
        if (kUnicode[i] == cp) {
            byte = static_cast<std::uint8_t>(i);
            return true;
        }
    }
    if (cp == kUnicode[0x7F]) {
        byte = 0x7F;
        return true;
    }
    byte = 0;
    return false;
}

bool UnicodeToCp437(char32_t cp, std::uint8_t& byte) {
    // Besides being quick, this is needed for the space: glyph 0 is U+0020 too, so the scan below
    // would return byte 0 for it.
    if (cp >= 0x20 && cp < 0x7F) {
        byte = static_cast<std::uint8_t>(cp);
        return true;
    }
    // The scan covers control glyphs as well, so U+263A gives byte 1, unlike in Cp437ForText.
    // U+007F finds nothing, as byte 0x7F has another glyph.
    for (int i = 0; i < 256; ++i) {
        if (kUnicode[i] == cp) {
            byte = static_cast<std::uint8_t>(i);
            return true;
        }
    }
    byte = 0;
    return false;
}

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
    // char may be signed, so without the cast bytes from 0x80 up would give a negative index. A
    // line feed becomes its glyph U+25D9, not a line end.
    for (char c : text) AppendUtf8(out, kUnicode[static_cast<std::uint8_t>(c)]);
}

std::string Utf8ToPrinterCp437(std::string_view text) {
    std::string composed;
    if (!IsAscii(text)) {
        utf8proc_uint8_t* nfc = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(std::string(text).c_str()));
        if (nfc) {
            composed = reinterpret_cast<const char*>(nfc);
            std::free(nfc);
            text = composed;
        }
    }
    std::string out;
    out.reserve(text.size());
    TGraphemeState state;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t cp = NextChar(text, at);
        if (!StartsCharacter(state, cp)) continue;
        if (IsRawByteChar(cp)) {
            out += static_cast<char>(RawByte(cp));
            continue;
        }
        bool shown;
        out += Cp437ForText(cp, shown);
        if (CharColumns(cp) == 2) out += ' ';
    }
    return out;
}

std::string Cp437AsUtf8(std::string_view text) {
    std::string out;
    AppendCp437AsUtf8(out, text);
    return out;
}

std::string Utf8ToCp437(std::string_view text) {
    std::string out;
    // Each decoded character or skipped byte yields one byte, so the result is never longer than
    // the input.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        int n = DecodeUtf8Char(text.substr(i), cp);
        // Covers a sequence cut off by the end of the text as well as a malformed one. Moving on
        // by one byte guarantees progress, so a trailing E2 82 gives two question marks.
        if (n <= 0) {
            out += '?';
            ++i;
            continue;
        }
        std::uint8_t byte = 0;
        // ASCII is taken first because UnicodeToCp437 has no byte for control codes such as a line
        // feed, which must pass unchanged.
        out += cp < 0x80 ? static_cast<char>(cp) : UnicodeToCp437(cp, byte) ? static_cast<char>(byte) : '?';
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace lecterna
