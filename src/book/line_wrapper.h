#pragma once
// TLineWrapper: turns the bytes of a chapter file, fed in chunks of any size, into display lines of at most
// Width columns. CR LF, a lone CR and a lone LF each end one line (an empty one too). A tab stands for the
// spaces up to the next multiple of TabSize columns of the source line (TabSize 1: one space). Every other
// byte is text. When the line reaches Width bytes it is wrapped at once: after its last space or comma,
// the head losing its leading spaces and the rest starting the next line; without either it is cut at
// Width. So a source line of exactly Width letters is followed by an empty line.
//
// The lines are written where a target says, once per byte straight from the bytes fed: the target gives
// room for the next line, the wrapper fills it and tells the target its length. Only the part after a
// wrap's break, and a wrapped head's leading spaces, are moved.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "objects/function_ref.h"
#include "objects/utf8_text.h"

namespace lecterna {

// Where text may be cut so that no line end is split: just after its last LF, else after its last CR
// whose next byte is there (and so is no LF: a CR LF is one line end). 0 when there is no such place.
std::size_t LastLineEndCut(std::string_view text);

class TLineWrapper {
public:
    // Receives every finished line (empty for an empty line), valid only during the call.
    using TSink = TFunctionRef<void(std::string_view line)>;

    // Where the lines go. Room gives the address the next line is written at, with space for Width bytes,
    // or nullptr to stop; it stays the line's address until End. End takes the line of length bytes now at
    // that address; false stops. Once stopped, the wrapper ignores all later bytes. During End, GoesOn
    // tells whether the line continues the one before it (the wrapper broke a longer line there).
    class TTarget {
    public:
        virtual char* Room() = 0;
        virtual bool End(std::size_t length) = 0;
        bool GoesOn = false;

    protected:
        ~TTarget() = default;
    };

    // width must be 1 to 255; tabSize 1 to 16 (others read as 1).
    explicit TLineWrapper(std::uint8_t width, std::uint8_t tabSize = 1, bool utf8 = false)
        : width_(width), tabSize_(tabSize >= 1 && tabSize <= 16 ? tabSize : 1), utf8_(utf8) {}

    void Feed(std::string_view bytes, TTarget& target);
    // Ends the last line when it holds text.
    void Finish(TTarget& target);
    // True once the target stopped the wrapper.
    bool Stopped() const { return stopped_; }

    // The same into a sink, through a line buffer of the wrapper's own. One wrapper uses one of the forms.
    void Feed(std::string_view bytes, TSink sink);
    void Finish(TSink sink);

private:
    // Appends the text bytes from p up to end to the line and moves p there.
    void Take(const char*& p, const char* end) {
        afterCR_ = false;
        const auto n = static_cast<std::size_t>(end - p);
        std::memcpy(line_ + length_, p, n);
        length_ += n;
        columns_ += n;
        column_ += n;
        p = end;
        if (utf8_ && n > 0) grapheme_ = {0, static_cast<char32_t>(static_cast<unsigned char>(end[-1])), true};
    }
    bool Full() const { return columns_ == width_ || length_ == kLineBytes; }
    class TSinkTarget final : public TTarget {
    public:
        char* Room() override { return buffer; }
        bool End(std::size_t length) override {
            (*sink)(std::string_view(buffer, length));
            return true;
        }
        TSink* sink = nullptr;
        char buffer[256];
    };

    bool HaveRoom(TTarget& target);
    void EndLine(TTarget& target, bool sourceEnds);
    void Wrap(TTarget& target);
    // The spaces the line starts with, up to end: what a wrapped head loses.
    std::size_t LeadingSpaces(std::size_t end) const;
    // Ends a head that ends at its break: without its leading spaces.
    void EndWrapped(TTarget& target);
    void Tab(TTarget& target);
    // A UTF-8 character at p (UTF-8 mode): joins the last one or starts its own, wrapping first when it does
    // not fit. Returns its length.
    std::size_t Character(const char* p, const char* end, TTarget& target);
    // A full UTF-8 line is wrapped once the byte at p shows that no mark joins its last character; false
    // when p holds such a mark (it is taken into the line).
    bool WrapUnlessJoined(const char*& p, const char* end, TTarget& target);

    static constexpr std::size_t kLineBytes = 255;

    std::size_t width_;
    std::size_t tabSize_;
    std::size_t length_ = 0;
    std::size_t columns_ = 0;  // of the line
    std::size_t column_ = 0;  // of the source line, for tabs
    bool utf8_ = false;
    bool full_ = false;  // UTF-8: the line is full, its wrap waits to see that no mark joins its end
    TGraphemeState grapheme_;  // UTF-8: the characters so far
    char* line_ = nullptr;  // the line being filled, in the target's room; nullptr before its room is asked
    bool afterCR_ = false;
    bool stopped_ = false;
    bool goesOn_ = false;  // the line being filled continues the one before
    TSinkTarget sinkTarget_;
};

}  // namespace lecterna
