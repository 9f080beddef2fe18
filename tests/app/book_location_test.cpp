// Where a book lies: its full path and the folder made current, for absolute, relative and root paths.
#include "app/loading/book_location.h"

#include <gtest/gtest.h>

#include "system/directory.h"

namespace lecterna {
namespace {

TEST(BookLocation, FullPathAndFolder) {
    std::string cwd = GetCurDir();
    ASSERT_FALSE(cwd.empty());
    std::string base = cwd == "/" ? "" : cwd;
    struct Row {
        const char* path;
        std::string full, dir;
    } rows[] = {
        {"/books/guide.bk", "/books/guide.bk", "/books"},
        {"/guide.bk", "/guide.bk", "/"},  // a book at the root keeps the root as its folder
        {"guide.bk", base + "/guide.bk", cwd},
        {"sub/../sub/./guide.bk", base + "/sub/guide.bk", base + "/sub"},
        {"/books//deep/guide.bk", "/books/deep/guide.bk", "/books/deep"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        TBookLocation where = LocateBook(r.path);
        EXPECT_EQ(where.Path, r.full);
        EXPECT_EQ(where.Dir, r.dir);
    }
}

TEST(BookLocation, MissingFolderIsNotEntered) {
    std::string cwd = GetCurDir();
    EXPECT_FALSE(EnterBookFolder(LocateBook("/no/such/folder/guide.bk")));
    EXPECT_EQ(GetCurDir(), cwd);
    EXPECT_TRUE(EnterBookFolder(TBookLocation{"guide.bk", ""}));  // nothing to enter
    EXPECT_EQ(GetCurDir(), cwd);
}

}  // namespace
}  // namespace lecterna
