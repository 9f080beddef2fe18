#include "book/line_wrapper.h"

#include <algorithm>
#include <cstring>

#include "book/byte_scan.h"

namespace lecterna {

void TLineWrapper::Wrap(TSink sink) {
    std::size_t brk = width_;
    while (brk > 0 && line_[brk - 1] != ' ' && line_[brk - 1] != ',') --brk;
    if (brk == 0) return EndLine(sink);  // no break character: cut hard
    std::size_t start = 0;
    while (start < brk && line_[start] == ' ') ++start;
    sink(std::string_view(line_ + start, brk - start));
    length_ = width_ - brk;
    std::memmove(line_, line_ + brk, length_);
}

void TLineWrapper::Control(char c, TSink sink) {
    if (c == '\t') {
        afterCR_ = false;
        line_[length_++] = ' ';
        if (length_ == width_) Wrap(sink);
        return;
    }
    if (mode_ == TMode::Unknown) mode_ = c == '\r' ? TMode::Classic : TMode::Unix;
    if (c == '\r') {
        afterCR_ = true;
        return EndLine(sink);
    }
    // An LF: ignored in a classic file and after a CR; otherwise a line end of a Unix file.
    bool ends = mode_ == TMode::Unix && !afterCR_;
    afterCR_ = false;
    if (ends) EndLine(sink);
}

void TLineWrapper::Feed(std::string_view bytes, TSink sink) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        // Copy a run of text that fits, up to the next control byte.
        const char* limit = p + std::min<std::size_t>(width_ - length_, end - p);
        const char* stop = FindLineControl(p, limit);
        if (stop > p) {
            afterCR_ = false;
            std::memcpy(line_ + length_, p, stop - p);
            length_ += stop - p;
            p = stop;
            if (length_ == width_) {
                Wrap(sink);
                continue;
            }
        }
        if (p < limit) Control(*p++, sink);
    }
}

void TLineWrapper::Finish(TSink sink) {
    if (length_ > 0) EndLine(sink);
}

}  // namespace lecterna
