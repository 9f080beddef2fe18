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
    columns_ = 0;
    full_ = false;
    line_ = nullptr;
    goesOn_ = !sourceEnds;
    if (sourceEnds) {
        column_ = 0;
        grapheme_ = {};
    }
}

std::size_t TLineWrapper::LeadingSpaces(std::size_t end) const {
    std::size_t start = 0;
    for (; start < end && line_[start] == ' '; ++start) {
        // In UTF-8 a space a mark joins is a character of its own, not a blank.
        if (!utf8_ || start + 1 >= length_ || static_cast<unsigned char>(line_[start + 1]) < 0x80) continue;
        std::size_t n = 0;
        TGraphemeState state{0, U' ', true};
        if (!StartsCharacter(state, NextChar(std::string_view(line_ + start + 1, length_ - start - 1), n))) break;
    }
    return start;
}

void TLineWrapper::EndWrapped(TTarget& target) {
    const std::size_t start = LeadingSpaces(length_);
    if (start > 0) {
        std::memmove(line_, line_ + start, length_ - start);
        length_ -= start;
    }
    EndLine(target, false);
}

void TLineWrapper::Wrap(TTarget& target) {
    full_ = false;
    // After a space or a comma, where no mark joins the character that follows it.
    auto breaksAt = [this](std::size_t at) {
        const char before = line_[at - 1];
        if (before != ' ' && before != ',') return false;
        if (!utf8_ || at == length_ || static_cast<unsigned char>(line_[at]) < 0x80) return true;
        std::size_t n = 0;
        TGraphemeState state{0, static_cast<char32_t>(before), true};
        return StartsCharacter(state, NextChar(std::string_view(line_ + at, length_ - at), n));
    };
    std::size_t brk = length_;
    while (brk > 0 && !breaksAt(brk)) --brk;
    if (brk == 0) return EndLine(target, false);  // no break character: cut hard
    const std::size_t start = LeadingSpaces(brk);
    const char* tail = line_ + brk;  // stays where it is while the head is stored
    const std::size_t tailLength = length_ - brk;
    const std::size_t tailColumns = utf8_ ? TextColumns(std::string_view(tail, tailLength)) : tailLength;
    if (start > 0) std::memmove(line_, line_ + start, brk - start);
    length_ = brk - start;
    EndLine(target, false);
    if (stopped_ || !HaveRoom(target)) return;
    std::memmove(line_, tail, tailLength);
    length_ = tailLength;
    columns_ = tailColumns;
}

void TLineWrapper::Tab(TTarget& target) {
    for (std::size_t n = tabSize_ - column_ % tabSize_; n > 0 && !stopped_; --n) {
        if (!HaveRoom(target)) return;
        line_[length_++] = ' ';
        ++columns_;
        ++column_;
        if (Full()) Wrap(target);
    }
    if (utf8_) grapheme_ = {0, U' ', true};
}

bool TLineWrapper::WrapUnlessJoined(const char*& p, const char* end, TTarget& target) {
    if (static_cast<unsigned char>(*p) >= 0x80) {
        std::size_t n = 0;
        TGraphemeState probe = grapheme_;
        if (!StartsCharacter(probe, NextChar(std::string_view(p, static_cast<std::size_t>(end - p)), n))) {
            if (length_ + n > kLineBytes) {  // a character longer than a line holds: cut here
                EndLine(target, false);
                return true;
            }
            std::memcpy(line_ + length_, p, n);
            length_ += n;
            grapheme_ = probe;
            p += n;
            return false;
        }
    }
    Wrap(target);
    return true;
}

std::size_t TLineWrapper::Character(const char* p, const char* end, TTarget& target) {
    std::size_t n = 0;
    const char32_t cp = NextChar(std::string_view(p, static_cast<std::size_t>(end - p)), n);
    // A mark with nothing before it on the line (a wrap took that away) stands as a character of its own.
    const bool starts = StartsCharacter(grapheme_, cp) || length_ == 0;
    const std::size_t columns = starts ? static_cast<std::size_t>(CharColumns(cp)) : 0;
    if (!starts && length_ + n > kLineBytes) EndLine(target, false);  // a character longer than a line holds
    // A tail the wrap carries over may still leave no room for it: then that is cut too.
    while (starts && length_ > 0 && !stopped_ && (columns_ + columns > width_ || length_ + n > kLineBytes))
        Wrap(target);
    if (stopped_ || !HaveRoom(target)) return n;
    std::memcpy(line_ + length_, p, n);
    length_ += n;
    columns_ += columns;
    column_ += columns;
    if (Full() || columns_ > width_) full_ = true;
    return n;
}

void TLineWrapper::Feed(std::string_view bytes, TTarget& target) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end && !stopped_) {
        if (!HaveRoom(target)) return;
        if (full_) {
            if (!WrapUnlessJoined(p, end, target)) continue;
            if (stopped_ || !HaveRoom(target)) return;
        }
        // Copy a run of text that fits, up to the next control byte (in UTF-8, or the next byte past ASCII).
        const std::size_t room = std::min(width_ - columns_, kLineBytes - length_);
        const char* limit = p + std::min<std::size_t>(room, end - p);
        const char* stop = utf8_ ? FindLineControlOrHigh(p, limit) : FindLineControl(p, limit);
        if (stop == limit && static_cast<std::size_t>(limit - p) == room) {
            // The line fills up here. When its break falls in these bytes, copy only the head: the rest
            // is read again from here as the next line, so no byte is copied twice. In UTF-8 a break at the
            // very end waits: a mark may yet join the character before it.
            const char* brk = limit;
            while (brk > p && brk[-1] != ' ' && brk[-1] != ',') --brk;
            if (brk > p && !(utf8_ && brk == limit)) {
                Take(p, brk);
                EndWrapped(target);
                continue;
            }
        }
        if (stop > p) {
            Take(p, stop);
            if (Full()) {
                if (utf8_)
                    full_ = true;  // wrapped by the next byte, unless it is a mark that joins the last character
                else
                    Wrap(target);
                continue;
            }
        }
        if (p == limit) continue;
        if (utf8_ && static_cast<unsigned char>(*p) >= 0x80) {
            afterCR_ = false;
            p += Character(p, end, target);
            continue;
        }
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
    if (stopped_) return;
    if (full_) Wrap(target);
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
