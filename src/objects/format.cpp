#include "objects/format.h"

namespace lecterna {

std::string FormatStr(std::string_view format, std::initializer_list<TFormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A "%" as the last byte has no field letter after it and is copied as it stands.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        char field = format[++i];
        if (field == '%') {
            out += '%';
        } else if (field == 's' || field == 'd') {
            if (next != args.end()) {
                if (auto* s = std::get_if<std::string_view>(&*next))
                    out += *s;
                else
                    out += std::to_string(std::get<std::int64_t>(*next));
                ++next;
            }
        } else {
            // An unknown field such as "%x" stays in the text and uses up no argument.
            out += '%';
            out += field;
        }
    }
    return out;
}

std::string GroupedNumber(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

}  // namespace lecterna
