#pragma once
// FormatStr: fills "%s" and "%d" in a format text from a list of arguments, in order. "%%" gives "%".
// A missing argument leaves the field empty; the result is not cut.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace lecterna {

using TFormatArg = std::variant<std::string_view, std::int64_t>;

std::string FormatStr(std::string_view format, std::initializer_list<TFormatArg> args);

// "16,380" for 16380.
std::string GroupedNumber(std::int64_t n);

}  // namespace lecterna
