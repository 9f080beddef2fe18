#pragma once
// UTF-8 and the characters of text: the one place that decodes and encodes UTF-8, and that asks utf8proc
// how wide a character is, where a character (a grapheme) ends and how its case folds.
//
// Text held as UTF-8 keeps bytes that are not valid UTF-8 as themselves: byte b (0x80 to 0xFF) is held as
// the private-use code point U+EF00 + b (U+EF80 to U+EFFF), and turns back into b wherever the text goes
// out as bytes. Text that really holds one of those code points has its three bytes kept the same way, so
// every file reads and writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

// Decodes the UTF-8 sequence at the start of bytes into cp and returns its length (1 to 4). 0 when bytes
// holds only the start of a valid sequence (more bytes may complete it); -1 when the sequence is malformed,
// overlong, a surrogate or past U+10FFFF.
int DecodeUtf8Char(std::string_view bytes, char32_t& cp);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// True when every byte of text is below 0x80.
bool IsAscii(std::string_view text);
// True when text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// The code point that holds a byte that is not UTF-8 (b is 0x80 to 0xFF).
inline constexpr char32_t kRawByteBase = 0xEF00;
inline constexpr char32_t RawByteChar(std::uint8_t b) { return kRawByteBase + b; }
// True for U+EF80 to U+EFFF: a byte of the file that was not UTF-8; RawByte gives it back.
inline constexpr bool IsRawByteChar(char32_t cp) { return cp >= kRawByteBase + 0x80 && cp <= kRawByteBase + 0xFF; }
inline constexpr std::uint8_t RawByte(char32_t cp) { return static_cast<std::uint8_t>(cp - kRawByteBase); }

// The next code point of text held as UTF-8 from at, which it moves past it; a byte that does not start a
// valid sequence is read as itself (cp then is that byte's RawByteChar).
char32_t NextChar(std::string_view text, std::size_t& at);

// The screen columns a code point takes when it starts a character: 2 for wide (East Asian) ones, 1 for
// everything else. Controls, kept bytes, zero-width and direction controls and a mark with nothing to join
// are shown as one visible glyph, so no character takes no column.
int CharColumns(char32_t cp);
// The columns of text held as UTF-8: each character counts its first code point's columns (the marks that
// join it take none).
std::size_t TextColumns(std::string_view text);

// Where characters break: the state carried from one code point to the next (utf8proc's).
struct TGraphemeState {
    std::int32_t State = 0;
    char32_t Last = 0;
    bool Started = false;
};
// True when cp begins a new character after the code points fed before it (always for the first one).
bool StartsCharacter(TGraphemeState& state, char32_t cp);

// The length in bytes of the longest start of text that fits in room columns: never inside a character,
// so never between a letter and its marks.
std::size_t FitBytes(std::string_view text, std::size_t room);
// Where the shortest end of text that takes at most room columns begins (a character's start).
std::size_t FitTailStart(std::string_view text, std::size_t room);

// What kind of code point cp is, for showing it: a mark that joins the character before (combining
// accents and the like), a format or separator character that would show nothing or act on the text
// around it (zero-width and direction controls, U+2028), one not assigned (or a surrogate), or any other.
enum class TCharKind : std::uint8_t { Other, Mark, Format, Unassigned };
TCharKind KindOfChar(char32_t cp);

// The letter cp stands on without its marks, by compatibility decomposition (é gives e, ﬁ gives f), or cp
// when it has none.
char32_t BaseLetter(char32_t cp);

// True for a code point that always begins a character after another such one and that no mark or joiner
// is (utf8proc's grapheme class Other: most letters, digits, ideographs and symbols): between two of them
// StartsCharacter need not be asked.
bool IsPlainChar(char32_t cp);

// The simple case folding of a code point: its form for comparing without regard to case (Σ, σ and ς all
// give σ; Ö and ö give ö). Code points without a case give themselves.
char32_t FoldChar(char32_t cp);
// text (UTF-8) with every code point folded; bytes that are not UTF-8 stay as they are.
std::string FoldText(std::string_view text);

// Appends text, UTF-8 where it is valid, with U+FFFD for each byte that is not and for each kept byte.
void AppendValidUtf8(std::string& out, std::string_view text);

// Text held as UTF-8 as the bytes it was read from: kept bytes turn back into themselves. Everything else
// is unchanged.
std::string Utf8ToFileBytes(std::string_view text);
// True when text holds a kept byte (a quick look for the lead byte of U+EF80 to U+EFFF).
bool HoldsRawBytes(std::string_view text);

}  // namespace lecterna
