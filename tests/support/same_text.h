#pragma once
// Compares two long texts (whole printouts) and on a mismatch tells only their sizes and the first offset
// where they differ with a few bytes around it: printing two megabyte strings in full, as EXPECT_EQ does,
// can take more memory than the machine has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace lecterna::testing {

// The bytes of text from at, up to 24 of them, with controls and bytes above 126 written as \xHH.
inline std::string Excerpt(std::string_view text, std::size_t at) {
    std::string out;
    for (std::size_t i = at; i < std::min(text.size(), at + 24); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Use as EXPECT_TRUE(SameText(got, want)).
inline ::testing::AssertionResult SameText(std::string_view got, std::string_view want) {
    const std::size_t common = std::min(got.size(), want.size());
    const std::size_t at = std::mismatch(got.begin(), got.begin() + common, want.begin()).first - got.begin();
    if (at == common && got.size() == want.size()) return ::testing::AssertionSuccess();
    const std::size_t from = at - std::min<std::size_t>(at, 8);
    return ::testing::AssertionFailure() << "got " << got.size() << " bytes, want " << want.size()
                                         << "; they differ first at offset " << at << "\n  got  from " << from << ": \""
                                         << Excerpt(got, from) << "\"\n  want from " << from << ": \""
                                         << Excerpt(want, from) << "\"";
}

}  // namespace lecterna::testing
