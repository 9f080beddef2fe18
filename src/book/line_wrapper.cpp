#include "book/line_wrapper.h"

#include <algorithm>
#include <cstring>

#include "book/byte_scan.h"

namespace lecterna {

bool TLineWrapper::HaveRoom(TTarget& target) {
    if (line_) return true;
    line_ = target.Room();
    if (!line_) stopped_ = true;
    return line_ != nullptr;
}

void TLineWrapper::EndLine(TTarget& target, bool sourceEnds) {
    target.GoesOn = goesOn_;
    if (!target.End(length_)) stopped_ = true;
    length_ = 0;
    line_ = nullptr;
    goesOn_ = !sourceEnds;
    if (sourceEnds) column_ = 0;
}

void TLineWrapper::EndWrapped(TTarget& target) {
    std::size_t start = 0;
    while (start < length_ && line_[start] == ' ') ++start;
    if (start > 0) {
        std::memmove(line_, line_ + start, length_ - start);
        length_ -= start;
    }
    EndLine(target, false);
}

void TLineWrapper::Wrap(TTarget& target) {
    std::size_t brk = width_;
    while (brk > 0 && line_[brk - 1] != ' ' && line_[brk - 1] != ',') --brk;
    if (brk == 0) return EndLine(target, false);  // no break character: cut hard
    std::size_t start = 0;
    while (start < brk && line_[start] == ' ') ++start;
    const char* tail = line_ + brk;  // stays where it is while the head is stored
    const std::size_t tailLength = width_ - brk;
    if (start > 0) std::memmove(line_, line_ + start, brk - start);
    length_ = brk - start;
    EndLine(target, false);
    if (stopped_ || !HaveRoom(target)) return;
    std::memmove(line_, tail, tailLength);
    length_ = tailLength;
}

void TLineWrapper::Tab(TTarget& target) {
    for (std::size_t n = tabSize_ - column_ % tabSize_; n > 0 && !stopped_; --n) {
        if (!HaveRoom(target)) return;
        line_[length_++] = ' ';
        ++column_;
        if (length_ == width_) Wrap(target);
    }
}

void TLineWrapper::Feed(std::string_view bytes, TTarget& target) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end && !stopped_) {
        if (!HaveRoom(target)) return;
        // Copy a run of text that fits, up to the next control byte.
        const std::size_t room = width_ - length_;
        const char* limit = p + std::min<std::size_t>(room, end - p);
        const char* stop = FindLineControl(p, limit);
        if (stop == limit && static_cast<std::size_t>(limit - p) == room) {
            // The line fills up here. When its break falls in these bytes, copy only the head: the rest
            // is read again from here as the next line, so no byte is copied twice.
            const char* brk = limit;
            while (brk > p && brk[-1] != ' ' && brk[-1] != ',') --brk;
            if (brk > p) {
                Take(p, brk);
                EndWrapped(target);
                continue;
            }
        }
        if (stop > p) {
            Take(p, stop);
            if (length_ == width_) {
                Wrap(target);
                continue;
            }
        }
        if (p == limit) continue;
        const char c = *p++;
        if (c == '\t') {
            afterCR_ = false;
            Tab(target);
        } else if (c == '\r') {
            afterCR_ = true;
            EndLine(target, true);
        } else if (afterCR_) {  // the LF of a CR LF
            afterCR_ = false;
        } else {
            EndLine(target, true);
        }
    }
}

std::size_t LastLineEndCut(std::string_view text) {
    if (text.empty()) return 0;
    if (const void* lf = memrchr(text.data(), '\n', text.size()))
        return static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    if (text.size() < 2) return 0;
    if (const void* cr = memrchr(text.data(), '\r', text.size() - 1))
        return static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1;
    return 0;
}

void TLineWrapper::Finish(TTarget& target) {
    if (length_ > 0 && !stopped_) EndLine(target, true);
}

void TLineWrapper::Feed(std::string_view bytes, TSink sink) {
    sinkTarget_.sink = &sink;
    Feed(bytes, sinkTarget_);
    sinkTarget_.sink = nullptr;
}

void TLineWrapper::Finish(TSink sink) {
    sinkTarget_.sink = &sink;
    Finish(sinkTarget_);
    sinkTarget_.sink = nullptr;
}

}  // namespace lecterna
