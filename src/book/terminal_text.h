#pragma once
// TTerminalText: the stage for text written for a terminal (man pages, coloured program output), between
// the decoder and the wrapper. It takes source lines apart (CR LF, a lone CR and a lone LF each end one)
// and hands on each as plain text with the style of each of its bytes:
// - overstrike as nroff writes it: X BS X is a bold X, _ BS X (or X BS _) an underlined X, + BS o a bold o
//   (a bullet); any other X BS Y shows Y;
// - SGR sequences (ESC [ ... m: bold, dim, italic, underline, reverse, 8, 16, 256 and direct colours, and
//   their resets) style the bytes after them, across line ends, and leave no byte;
// - every other control sequence (cursor moves, titles, OSC 52), a BS with nothing to strike, and other
//   control bytes stay in the text byte for byte: the screen shows them as visible glyphs, and they never
//   reach the terminal;
// - a tab becomes the spaces up to the next multiple of tabSize columns of shown characters.
// In UTF-8 mode a character is its lead byte with the continuation bytes after it; else each byte is one.
// A line that grows past kMaxHeld bytes is handed on in pieces (the end not yet reached), so memory stays
// bounded for a text without line ends.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/line_styles.h"
#include "objects/function_ref.h"

namespace lecterna {

class TTerminalText {
public:
    // A piece of a line: its plain text and the style of each byte (empty when all are plain), and
    // whether the source line ends after it. Valid only during the call.
    using TOut = TFunctionRef<void(std::string_view text, std::span<const TTextStyle> styles, bool ends)>;

    static constexpr std::size_t kMaxHeld = 65536;

    TTerminalText(std::uint8_t tabSize, bool utf8)
        : tabSize_(tabSize >= 1 && tabSize <= 16 ? tabSize : 1), utf8_(utf8) {}

    void Feed(std::string_view bytes, TOut out);
    // Ends the text: a last line without a line end is handed on when it holds anything.
    void Finish(TOut out);

private:
    enum class TState { Text, AfterBackspace, Escape, Csi };

    void Byte(unsigned char c, TOut out);
    void Append(unsigned char c, const TTextStyle& style);
    // Gives every byte so far its style entry (plain), from the first styled byte of a line on.
    void Styled();
    void AppendVisible(std::string_view bytes);
    void Strike();
    void EndSequence(unsigned char final);
    void ApplySgr(std::string_view params);
    void EndLine(TOut out, bool ends);
    bool Continuation(unsigned char c) const { return utf8_ && (c & 0xC0) == 0x80; }

    std::size_t tabSize_;
    bool utf8_;
    TState state_ = TState::Text;
    bool afterCR_ = false;
    std::string text_;
    std::vector<TTextStyle> styles_;  // one a byte of text_ once styled_, else empty
    bool styled_ = false;  // some byte of text_ has a style
    std::size_t lastChar_ = std::string::npos;  // where the last character of text_ starts
    std::size_t column_ = 0;
    std::string sequence_;  // the escape sequence being read
    std::string struck_;  // the character after a BS, while its continuation bytes come
    TTextStyle current_;  // what SGR has set
};

}  // namespace lecterna
