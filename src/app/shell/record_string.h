#pragma once
// TRecordString: a length-counted text field of a dialog's data record, laid out as an input line of at
// most N characters takes it: byte 0 holds the length, then the text, the rest zero (N + 1 bytes, no
// padding). Set cuts a longer text to N.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lecterna {

template <std::size_t N>
struct TRecordString {
    static_assert(N <= 255, "a length byte holds at most 255");
    unsigned char Bytes[N + 1] = {};

    void Set(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        std::memset(Bytes, 0, sizeof Bytes);
        Bytes[0] = static_cast<unsigned char>(n);
        std::memcpy(Bytes + 1, text.data(), n);
    }
    // The text; a length byte above N (a record from elsewhere) is read as N.
    std::string Get() const {
        const std::size_t n = std::min<std::size_t>(Bytes[0], N);
        return std::string(reinterpret_cast<const char*>(Bytes + 1), n);
    }
};

}  // namespace lecterna
