// The case-folding line search against a plain model: any needle in any line, at any alignment. Input: the
// needle's length, the needle, then the line. ContainsUpper must agree with searching an upper-cased copy.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "book/text_search.h"
#include "book/text_utils.h"

using namespace lecterna;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(data[0], size - 1);
    const std::string needle = UpperCase(std::string_view(reinterpret_cast<const char*>(data + 1), n));
    // The line starts at every offset of an over-long buffer, so the word-wide loads meet every alignment.
    const std::string_view rest(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
    for (std::size_t skip = 0; skip < 8 && skip <= rest.size(); ++skip) {
        std::string_view line = rest.substr(skip, 255);  // a chapter line holds at most 255 bytes
        const bool expected = !needle.empty() && UpperCase(line).find(needle) != std::string::npos;
        if (ContainsUpper(line, needle) != expected) std::abort();
    }
    return 0;
}
