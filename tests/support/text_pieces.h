#pragma once
// Pieces to build texts from at random for tests of reading: words, breaks, spaces, tabs, every kind of line
// end, UTF-8 sequences, and runs longer than any wrap width.
#include <string>
#include <vector>

namespace lecterna::testing {

inline std::vector<std::string> TextPieces() {
    return {"a",
            "word ",
            "longerword",
            ", ",
            " ",
            "\t",
            "\r\n",
            "\n",
            "\r",
            "\r\r\n",
            "\xC3\xA9",
            "\xE2\x80\x94",
            std::string(255, 'w'),
            std::string(300, 'z')};
}

}  // namespace lecterna::testing
