#include "objects/shown_text.h"

#include "objects/cp437_text.h"

namespace lecterna {
namespace {

void AppendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string ShownSafely(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (byte < 0x20 || byte == 0x7F) {
            out += '^';
            out += static_cast<char>(byte == 0x7F ? '?' : byte + '@');
            bytes.remove_prefix(1);
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            bytes.remove_prefix(1);
            continue;
        }
        char32_t cp = 0;
        const int length = DecodeUtf8Char(bytes, cp);
        if (length <= 0 || (cp >= 0x80 && cp <= 0x9F)) {
            // A lone byte, a cut sequence or a C1 control: each of its bytes in octal.
            const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 1;
            for (std::size_t i = 0; i < n; ++i) AppendOctal(out, static_cast<unsigned char>(bytes[i]));
            bytes.remove_prefix(n);
            continue;
        }
        out.append(bytes.substr(0, static_cast<std::size_t>(length)));
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return out;
}

}  // namespace lecterna
