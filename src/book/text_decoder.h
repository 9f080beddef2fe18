#pragma once
// TTextDecoder: the stage between a chapter file's bytes and the wrapper. Code page 437 text passes as it
// is (each byte one character, objects/cp437_text.h). UTF-8 text passes as UTF-8, whole characters at a
// time: a sequence split between chunks is joined. A byte that is not UTF-8 is kept as the character that
// holds it (U+EF80 to U+EFFF, objects/utf8_text.h), and so are the bytes of those code points themselves,
// so the text goes back out as it came. The characters code page 437 cannot show, and the kept bytes, are
// counted (Unshown), for a screen that shows code page 437 only.
//
// Auto reads UTF-8 until the first byte that is not: the file is then code page 437 and must be read again
// as such (Feed or Finish returns false). Text that starts with a byte order mark is UTF-8 whatever
// follows: it is dropped, and a malformed byte after it is kept as above. Forced UTF-8 reads so too;
// forced code page 437 passes every byte, a byte order mark included.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/function_ref.h"

namespace lecterna {

enum class TEncoding { Auto, Utf8, Cp437 };

// The encoding a key's value names: "UTF-8" or "UTF8", "CP437" or "437", in any case; Auto otherwise.
TEncoding ReadEncoding(std::string_view value);

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How a text that starts with start is read when encoding is asked for: Auto becomes UTF-8 after a byte
// order mark; anything else stays as it is.
inline TEncoding EncodingAtStart(TEncoding encoding, std::string_view start) {
    return encoding == TEncoding::Auto && start.starts_with(kByteOrderMark) ? TEncoding::Utf8 : encoding;
}

class TTextDecoder {
public:
    // Receives the converted bytes, valid only during the call.
    using TOut = TFunctionRef<void(std::string_view bytes)>;

    explicit TTextDecoder(TEncoding encoding) : mode_(encoding) {}
    // A decoder for text that continues a file after a line end: no byte order mark is looked for.
    TTextDecoder(TEncoding encoding, bool atStart) : mode_(encoding), atStart_(atStart) {}

    // Converts bytes and hands them on. False when Auto found the text is not UTF-8.
    bool Feed(std::string_view bytes, TOut out);
    // Ends the text: a sequence cut short at the end is malformed. False as for Feed.
    bool Finish(TOut out);

    // From now on Feed and Finish only tell whether the text is UTF-8: what out gets and Unshown are of no
    // use. For a look at a text before it is read.
    void CheckOnly() { checkOnly_ = true; }

    // Characters code page 437 has no glyph for, and kept bytes, so far.
    std::int64_t Unshown() const { return unshown_; }
    // Bytes kept as the characters that hold them, so far.
    std::int64_t Kept() const { return kept_; }

private:
    // Converts text into the scratch room and returns what it became, leaving a sequence cut short at the
    // end in carry_. ok turns false when Auto met a malformed byte.
    std::string_view Convert(std::string_view text, bool& ok);
    bool Check(std::string_view text);
    template <bool write>
    bool Decode(std::string_view text, char*& out);
    bool Malformed(char byte);
    // Puts the character cp, whose UTF-8 is bytes, at out, counting it when unshown; returns its length.
    std::size_t TakeChar(char32_t cp, std::string_view bytes, char* out);

    TEncoding mode_;
    bool atStart_ = true;
    std::string carry_;  // the start of a sequence the next bytes complete, or the start of the text
    std::string buffer_;  // converted bytes of the current chunk
    std::unique_ptr<char[]> scratch_;  // room for Convert, grown and never cleared
    std::size_t scratchSize_ = 0;
    std::int64_t unshown_ = 0;
    bool checkOnly_ = false;
    std::int64_t kept_ = 0;
};

}  // namespace lecterna
