/*
 * Gathers bytes in line_ across Feed calls and passes the line to the sink once a line end
 * arrives; Finish must follow the last Feed to hand on text left without one.
 */
#include "book/profile_lines.h"

#include <algorithm>

#include "objects/pstring.h"

namespace lecterna {

namespace {

constexpr char kCtrlZ = 26;

}  // namespace

bool TProfileLines::EndLine(TSink sink) {
    bool go = sink(line_, lineNo_);
    line_.clear();
    ++lineNo_;
    return go;
}

bool TProfileLines::Feed(std::string_view bytes, TSink sink) {
    std::size_t i = 0, n = bytes.size();
    while (i < n && !ended_) {
        // The flag outlives the call, so a CR LF split between two chunks still ends one line, not
        // two.
        if (afterCR_) {
            afterCR_ = false;
            if (bytes[i] == '\n') {
                ++i;
                continue;
            }
        }
        std::size_t j = i;
        while (j < n) {
            char c = bytes[j];
            if (c == '\r' || c == '\n' || c == kCtrlZ) break;
            ++j;
        }
        // With 250 bytes held, a further 10 add only 5.
        if (line_.size() < kMaxStringLength)
            line_.append(bytes.substr(i, std::min(j - i, kMaxStringLength - line_.size())));
        if (j == n) break;
        char c = bytes[j];
        i = j + 1;
        // Text before the Ctrl-Z stays in line_ for Finish.
        if (c == kCtrlZ) {
            ended_ = true;
            break;
        }
        afterCR_ = c == '\r';
        if (!EndLine(sink)) return false;
    }
    return true;
}

bool TProfileLines::Finish(TSink sink) {
    if (line_.empty()) return true;
    return EndLine(sink);
}

}  // namespace lecterna
