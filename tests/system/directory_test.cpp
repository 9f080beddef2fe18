// Listing a folder: every name but "." and "..", hidden names and sub-folders included; a folder that
// cannot be opened gives false and no names, also when the list held names before.
#include "system/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

TEST(ListDirectory, GivesEveryNameButTheDotEntries) {
    TTempDir dir;
    dir.Write("a.txt", "a");
    dir.Write(".hidden", "h");
    dir.Write("sub/inner.txt", "i");
    std::vector<std::string> names;
    ASSERT_TRUE(ListDirectory(dir.Path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.txt", "sub"}));

    ::mkdir((dir / "empty").c_str(), 0700);
    EXPECT_TRUE(ListDirectory(dir / "empty", names));
    EXPECT_TRUE(names.empty());
}

TEST(ListDirectory, FolderThatCannotBeOpenedGivesFalseAndNoNames) {
    TTempDir dir;
    const std::string file = dir.Write("plain.txt", "x");
    for (const std::string& path : {dir / "missing", file, std::string()}) {
        SCOPED_TRACE(path.empty() ? "empty name" : path);
        std::vector<std::string> names{"left over"};
        EXPECT_FALSE(ListDirectory(path, names));
        EXPECT_TRUE(names.empty());
    }
}

}  // namespace
}  // namespace lecterna
