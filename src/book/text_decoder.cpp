#include "book/text_decoder.h"

#include <algorithm>
#include <cstring>

#include "book/byte_scan.h"
#include "objects/ascii_fold.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {
namespace {

// Puts byte b (0x80 to 0xFF) as the character that keeps it; returns 3, its length.
std::size_t HoldRawByte(char b, char* out) {
    const auto byte = static_cast<std::uint8_t>(b);
    out[0] = '\xEE';
    out[1] = static_cast<char>(0xBE | (byte >> 6 & 1));
    out[2] = static_cast<char>(0x80 | (byte & 0x3F));
    return 3;
}

bool AllAscii(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8)
        if (LoadWord(p) & kEveryHigh) return false;
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

}  // namespace

TEncoding ReadEncoding(std::string_view value) {
    std::string_view v = TrimSpaces(value);
    if (EqualNoCase(v, "UTF-8") || EqualNoCase(v, "UTF8")) return TEncoding::Utf8;
    if (EqualNoCase(v, "CP437") || EqualNoCase(v, "437")) return TEncoding::Cp437;
    return TEncoding::Auto;
}

bool TTextDecoder::Malformed(char byte) {
    if (mode_ == TEncoding::Auto) return false;
    char held[3];
    buffer_.append(held, HoldRawByte(byte, held));
    ++unshown_;
    ++kept_;
    return true;
}

// The one walk of Convert and Check: with write, what the text becomes goes to out; without, nothing is
// written or counted. False, with out past what was done, when Auto finds the text is not UTF-8.
template <bool write>
bool TTextDecoder::Decode(std::string_view text, char*& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Text beyond ASCII is mostly ASCII: the runs between other characters go in one copy.
        const auto run = static_cast<std::size_t>(FindHighByte(text.data() + i, text.data() + n) - (text.data() + i));
        if (run) {
            if constexpr (write) {
                std::memcpy(out, text.data() + i, run);
                out += run;
            }
            i += run;
            if (i == n) break;
        }
        char32_t cp = 0;
        const int length = DecodeUtf8Char(text.substr(i), cp);
        if (length == 0) {
            carry_.assign(text.substr(i));
            break;
        }
        if (length < 0) {
            if (mode_ == TEncoding::Auto) return false;
            if constexpr (write) {
                out += HoldRawByte(text[i], out);
                ++unshown_;
                ++kept_;
            }
            ++i;
            continue;
        }
        if constexpr (write) out += TakeChar(cp, text.substr(i, static_cast<std::size_t>(length)), out);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Convert for CheckOnly: the same steps, nothing written.
bool TTextDecoder::Check(std::string_view text) {
    char* none = nullptr;
    return Decode<false>(text, none);
}

std::string_view TTextDecoder::Convert(std::string_view text, bool& ok) {
    // Written through a pointer: a byte kept as a character takes three.
    const std::size_t need = 3 * text.size() + 4;
    if (need > scratchSize_) {
        scratch_.reset(new char[need]);
        scratchSize_ = need;
    }
    char* out = scratch_.get();
    ok = Decode<true>(text, out);
    return {scratch_.get(), static_cast<std::size_t>(out - scratch_.get())};
}

std::size_t TTextDecoder::TakeChar(char32_t cp, std::string_view bytes, char* out) {
    if (IsRawByteChar(cp)) {  // its bytes are kept one by one, so that they go back out as they came
        std::size_t length = 0;
        for (char b : bytes) length += HoldRawByte(b, out + length);
        unshown_ += static_cast<std::int64_t>(bytes.size());
        kept_ += static_cast<std::int64_t>(bytes.size());
        return length;
    }
    bool shown;
    Cp437ForText(cp, shown);
    if (!shown) ++unshown_;
    std::memcpy(out, bytes.data(), bytes.size());
    return bytes.size();
}

bool TTextDecoder::Feed(std::string_view bytes, TOut out) {
    if (mode_ == TEncoding::Cp437) {
        if (checkOnly_) return true;
        if (!bytes.empty()) out(bytes);
        return true;
    }
    std::size_t from = 0;
    if (!carry_.empty() || atStart_) {
        // Join the carried bytes with enough of these to finish the sequence (or the mark) they start.
        const std::size_t carried = carry_.size();
        std::string joined = carry_ + std::string(bytes.substr(0, 4));
        carry_.clear();
        std::size_t at = 0;
        if (atStart_) {
            if (joined.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(joined)) {
                carry_ = joined;
                return true;
            }
            atStart_ = false;
            if (joined.starts_with(kByteOrderMark)) {
                mode_ = EncodingAtStart(mode_, joined);
                at = kByteOrderMark.size();
            }
        }
        buffer_.clear();
        while (at < carried && at < joined.size()) {
            char32_t cp = 0;
            const int n = DecodeUtf8Char(std::string_view(joined).substr(at), cp);
            if (n == 0) {  // still cut short: these bytes were all there was
                carry_ = joined.substr(at);
                if (!buffer_.empty()) out(buffer_);
                return true;
            }
            if (n < 0) {
                if (!Malformed(joined[at])) return false;
                ++at;
                continue;
            }
            char held[12];
            buffer_.append(held, TakeChar(cp, std::string_view(joined).substr(at, static_cast<std::size_t>(n)), held));
            at += static_cast<std::size_t>(n);
        }
        if (!buffer_.empty()) out(buffer_);
        from = at - carried;
    }
    std::string_view rest = bytes.substr(from);
    // A long text in slices, so that the converted bytes held at once stay few: each slice goes through
    // Feed again, which joins a sequence one slice cuts short with the next.
    constexpr std::size_t kSlice = std::size_t{32} << 10;
    if (rest.size() > kSlice) {
        for (; !rest.empty(); rest.remove_prefix(std::min(kSlice, rest.size())))
            if (!Feed(rest.substr(0, std::min(kSlice, rest.size())), out)) return false;
        return true;
    }
    if (checkOnly_) return Check(rest);
    if (AllAscii(rest)) {
        if (!rest.empty()) out(rest);
        return true;
    }
    bool ok = true;
    const std::string_view converted = Convert(rest, ok);
    if (!ok) return false;
    if (!converted.empty()) out(converted);
    return true;
}

bool TTextDecoder::Finish(TOut out) {
    atStart_ = false;
    if (carry_.empty()) return true;
    buffer_.clear();
    if (mode_ == TEncoding::Cp437) {
        out(carry_);
        carry_.clear();
        return true;
    }
    // A mark cut short is text; a sequence cut short is malformed, each of its bytes.
    std::string rest = std::move(carry_);
    carry_.clear();
    for (char c : rest) {
        if (static_cast<unsigned char>(c) < 0x80) {
            buffer_ += c;
        } else if (!Malformed(c)) {
            return false;
        }
    }
    if (!buffer_.empty()) out(buffer_);
    return true;
}

}  // namespace lecterna
