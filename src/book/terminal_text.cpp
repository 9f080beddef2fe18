#include "book/terminal_text.h"

#include <algorithm>

namespace lecterna {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBackspace = 0x08;
constexpr std::size_t kMaxSequence = 64;  // longer ones are shown, not obeyed

// The numbers of an SGR parameter list; an empty one counts as 0, ':' parts as ';' ones.
std::vector<int> SgrNumbers(std::string_view params) {
    std::vector<int> numbers(1, 0);
    for (char c : params) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 0xFFFFFF);
        }
    }
    return numbers;
}

}  // namespace

void TTerminalText::Feed(std::string_view bytes, TOut out) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        // Plain text in the plain style goes in whole runs: most of any text is that.
        if (state_ == TState::Text && !styled_ && current_.Plain()) {
            const char* q = p;
            const std::size_t room = kMaxHeld > text_.size() ? kMaxHeld - text_.size() : 0;
            const char* stop = end - p > static_cast<std::ptrdiff_t>(room) ? p + room : end;
            while (q < stop) {
                const auto c = static_cast<unsigned char>(*q);
                if (c < 0x20 || c == 0x7F) break;  // ESC, BS, tab, line ends and the like go one by one
                if (!Continuation(c)) {
                    lastChar_ = text_.size() + static_cast<std::size_t>(q - p);
                    ++column_;
                }
                ++q;
            }
            if (q > p) {
                afterCR_ = false;
                text_.append(p, static_cast<std::size_t>(q - p));
                p = q;
                if (text_.size() >= kMaxHeld) EndLine(out, false);
                continue;
            }
        }
        Byte(static_cast<unsigned char>(*p++), out);
    }
}

void TTerminalText::Finish(TOut out) {
    if (state_ == TState::AfterBackspace) {
        AppendVisible(std::string_view("\b", 1));
        AppendVisible(struck_);
    } else if (state_ == TState::Escape || state_ == TState::Csi) {
        AppendVisible(sequence_);
    }
    state_ = TState::Text;
    if (!text_.empty()) EndLine(out, true);
}

void TTerminalText::Styled() {
    if (styled_) return;
    styles_.assign(text_.size(), TTextStyle{});
    styled_ = true;
}

void TTerminalText::Append(unsigned char c, const TTextStyle& style) {
    if (!Continuation(c)) {
        lastChar_ = text_.size();
        ++column_;
    }
    if (!style.Plain()) Styled();
    text_ += static_cast<char>(c);
    if (styled_) styles_.push_back(style);
}

void TTerminalText::AppendVisible(std::string_view bytes) {
    for (unsigned char c : bytes) Append(c, current_);
}

// The character struck_ over the last one of text_.
void TTerminalText::Strike() {
    const std::string_view over = struck_;
    const std::string_view under = std::string_view(text_).substr(lastChar_);
    TTextStyle style = styled_ ? styles_[lastChar_] : TTextStyle{};
    std::string shown(over);
    if (under == over) {
        style.Flags |= kStyleBold;
    } else if (under == "_") {
        style.Flags |= kStyleUnderline;
    } else if (over == "_") {
        style.Flags |= kStyleUnderline;
        shown = std::string(under);
    } else if (under == "+" && over == "o") {
        style.Flags |= kStyleBold;
    }
    if (!style.Plain()) Styled();
    text_.resize(lastChar_);
    if (styled_) styles_.resize(lastChar_);
    for (unsigned char c : shown) {
        text_ += static_cast<char>(c);
        if (styled_) styles_.push_back(style);
    }
}

void TTerminalText::ApplySgr(std::string_view params) {
    const std::vector<int> n = SgrNumbers(params);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const int code = n[i];
        auto colour = [&](TTextColour& target) {
            // 38;5;N and 38;2;R;G;B (and their 48 forms).
            if (i + 2 < n.size() && n[i + 1] == 5) {
                target = kIndexed + static_cast<TTextColour>(n[i + 2] & 0xFF);
                i += 2;
            } else if (i + 4 < n.size() && n[i + 1] == 2) {
                target = kDirect + (static_cast<TTextColour>(n[i + 2] & 0xFF) << 16) +
                         (static_cast<TTextColour>(n[i + 3] & 0xFF) << 8) + static_cast<TTextColour>(n[i + 4] & 0xFF);
                i += 4;
            } else {
                i = n.size();  // a form not known: the rest of the list means nothing sure
            }
        };
        if (code == 0) {
            current_ = {};
        } else if (code == 1) {
            current_.Flags |= kStyleBold;
        } else if (code == 2) {
            current_.Flags |= kStyleDim;
        } else if (code == 3) {
            current_.Flags |= kStyleItalic;
        } else if (code == 4) {
            current_.Flags |= kStyleUnderline;
        } else if (code == 7) {
            current_.Flags |= kStyleReverse;
        } else if (code == 22) {
            current_.Flags &= static_cast<std::uint8_t>(~(kStyleBold | kStyleDim));
        } else if (code == 23) {
            current_.Flags &= static_cast<std::uint8_t>(~kStyleItalic);
        } else if (code == 24) {
            current_.Flags &= static_cast<std::uint8_t>(~kStyleUnderline);
        } else if (code == 27) {
            current_.Flags &= static_cast<std::uint8_t>(~kStyleReverse);
        } else if (code >= 30 && code <= 37) {
            current_.Fg = kIndexed + static_cast<TTextColour>(code - 30);
        } else if (code == 38) {
            colour(current_.Fg);
        } else if (code == 39) {
            current_.Fg = kDefaultColour;
        } else if (code >= 40 && code <= 47) {
            current_.Bg = kIndexed + static_cast<TTextColour>(code - 40);
        } else if (code == 48) {
            colour(current_.Bg);
        } else if (code == 49) {
            current_.Bg = kDefaultColour;
        } else if (code >= 90 && code <= 97) {
            current_.Fg = kIndexed + static_cast<TTextColour>(code - 90 + 8);
        } else if (code >= 100 && code <= 107) {
            current_.Bg = kIndexed + static_cast<TTextColour>(code - 100 + 8);
        }
    }
}

void TTerminalText::EndSequence(unsigned char final) {
    // ESC [ then parameter bytes, then the final: only SGR without intermediate bytes is obeyed.
    const std::string_view params = std::string_view(sequence_).substr(2);
    const bool sgr = final == 'm' && params.find_first_not_of("0123456789;:") == std::string_view::npos;
    if (sgr) {
        ApplySgr(params);
    } else {
        AppendVisible(sequence_);
        Append(final, current_);
    }
    sequence_.clear();
    state_ = TState::Text;
}

void TTerminalText::EndLine(TOut out, bool ends) {
    out(text_, styled_ ? std::span<const TTextStyle>(styles_) : std::span<const TTextStyle>(), ends);
    text_.clear();
    styles_.clear();
    styled_ = false;
    lastChar_ = std::string::npos;
    if (ends) column_ = 0;
}

void TTerminalText::Byte(unsigned char c, TOut out) {
    switch (state_) {
        case TState::AfterBackspace:
            if (!struck_.empty() && Continuation(c)) {
                struck_ += static_cast<char>(c);
                return;
            }
            if (!struck_.empty()) {
                Strike();
                struck_.clear();
                state_ = TState::Text;
                break;  // c is a character of its own
            }
            if (c < 0x20 || c == 0x7F) {  // nothing printable to strike with: the BS shows
                AppendVisible(std::string_view("\b", 1));
                state_ = TState::Text;
                break;
            }
            struck_ += static_cast<char>(c);
            if (!utf8_ || c < 0x80) {
                Strike();
                struck_.clear();
                state_ = TState::Text;
            }
            return;
        case TState::Escape:
            if (c == '[') {
                sequence_ += static_cast<char>(c);
                state_ = TState::Csi;
                return;
            }
            AppendVisible(sequence_);  // not a sequence obeyed: the ESC shows, c goes on as text
            sequence_.clear();
            state_ = TState::Text;
            break;
        case TState::Csi:
            if (c >= 0x40 && c <= 0x7E) {
                EndSequence(c);
                return;
            }
            if (c >= 0x20 && c <= 0x3F && sequence_.size() < kMaxSequence) {
                sequence_ += static_cast<char>(c);
                return;
            }
            AppendVisible(sequence_);
            sequence_.clear();
            state_ = TState::Text;
            break;
        case TState::Text: break;
    }
    // Text.
    if (c == '\n' && afterCR_) {
        afterCR_ = false;
        return;
    }
    afterCR_ = c == '\r';
    if (c == '\n' || c == '\r') {
        EndLine(out, true);
        return;
    }
    if (c == kEsc) {
        sequence_.assign(1, static_cast<char>(c));
        state_ = TState::Escape;
        return;
    }
    if (c == kBackspace && lastChar_ != std::string::npos) {
        state_ = TState::AfterBackspace;
        return;
    }
    if (c == '\t') {
        const TTextStyle plain = current_;
        do Append(' ', plain);
        while (column_ % tabSize_ != 0);
    } else {
        Append(c, current_);
    }
    if (text_.size() >= kMaxHeld && state_ == TState::Text) EndLine(out, false);
}

}  // namespace lecterna
