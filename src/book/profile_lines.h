#pragma once
// TProfileLines: cuts the bytes of a profile file into lines, fed in chunks of any size. CR LF, a lone CR
// and a lone LF each end one line, as in chapter files. The text ends at the first Ctrl-Z (26); a line
// keeps its first 255 bytes.
#include <string>
#include <string_view>

#include "objects/function_ref.h"

namespace lecterna {

class TProfileLines {
public:
    // Receives each line (untrimmed, at most 255 bytes) and its 1-based number; returns false to stop.
    using TSink = TFunctionRef<bool(std::string_view line, int lineNo)>;

    // Splits bytes, handing on every line completed in them. False when the sink stopped.
    bool Feed(std::string_view bytes, TSink sink);
    // Hands on the last line when it had no line end. False when the sink stopped.
    bool Finish(TSink sink);
    // True once a Ctrl-Z ended the text: later bytes are ignored.
    bool Ended() const { return ended_; }

private:
    bool EndLine(TSink sink);

    bool afterCR_ = false;
    bool ended_ = false;
    int lineNo_ = 1;
    std::string line_;
};

}  // namespace lecterna
