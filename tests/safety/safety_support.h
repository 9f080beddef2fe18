#pragma once
// Helpers of the reliability tests: a fresh folder per test (removed with its content, permissions given
// back first), byte files, a book file from its sections, and the message reports of chapters.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace lecterna::safety {

// The shared temporary folder, by the names these tests use.
using TScratch = testing::TTempDir;

inline std::string ReadBytes(const std::string& path) { return testing::ReadFile(path); }

// The text of a book file: a "BOOK" section with bookKeys (CR LF separated "key=value" lines, may be
// empty), then one section per chapter with its FILE.
inline std::string BookText(std::string_view bookKeys,
                            const std::vector<std::pair<std::string, std::string>>& chapters) {
    std::string text = "[BOOK]\r\n" + std::string(bookKeys);
    for (const auto& [title, file] : chapters) text += "[" + title + "]\r\nFILE=" + file + "\r\nShow=on\r\n";
    return text;
}

}  // namespace lecterna::safety
