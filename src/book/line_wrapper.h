#pragma once
// TLineWrapper: turns the bytes of a chapter file, fed in chunks of any size, into display lines of at most
// Width bytes. CR ends a line (an empty one too); a tab is one space; every other byte is text. In a file
// whose first line end is CR, LF is ignored; in one whose first line end is a lone LF, LF, CR and CR LF each
// end one line. When the line reaches Width bytes it is wrapped at once: after its last space or comma, the
// head losing its leading spaces and the rest starting the next line; without either it is cut at Width.
// So a source line of exactly Width letters is followed by an empty line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/function_ref.h"

namespace lecterna {

class TLineWrapper {
public:
    // Receives every finished line (empty for an empty line), valid only during the call.
    using TSink = TFunctionRef<void(std::string_view line)>;

    // width must be 1 to 255.
    explicit TLineWrapper(std::uint8_t width) : width_(width) {}

    void Feed(std::string_view bytes, TSink sink);
    // Ends the last line when it holds text.
    void Finish(TSink sink);

private:
    enum class TMode { Unknown, Classic, Unix };
    void EndLine(TSink sink) {
        sink(std::string_view(line_, length_));
        length_ = 0;
    }
    void Wrap(TSink sink);
    void Control(char c, TSink sink);

    std::size_t width_;
    std::size_t length_ = 0;
    TMode mode_ = TMode::Unknown;
    bool afterCR_ = false;
    char line_[256];
};

}  // namespace lecterna
