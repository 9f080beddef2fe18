/*
 * Checks the textual path functions NormalizePath, FExpand and FSplit, and the current folder
 * calls GetCurDir and ChDir on which FExpand depends. NormalizePath and FSplit are tested on
 * strings alone, with tables of input and expected output. The other tests change the current
 * folder of the whole process, so they do it through TInDir, which restores it at the end of the
 * scope. A TInDir is declared after its TTempDir and so is destroyed first, which takes the
 * process out of the folder before the TTempDir goes.
 */
#include "system/path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "system/directory.h"

namespace lecterna {
namespace {

using testing::TTempDir;

// Makes a folder current for a scope and goes back afterwards.
class TInDir {
public:
    // saved_ is filled in the initialiser list, before the body changes folder; otherwise the new
    // folder would be the one saved.
    explicit TInDir(const std::string& dir) : saved_(GetCurDir()) { EXPECT_TRUE(ChDir(dir)); }
    ~TInDir() { ChDir(saved_); }

private:
    std::string saved_;
};

TEST(Path, NormalizeResolvesDotsTextually) {
    struct TCase {
        const char* in;
        const char* out;
    };
    // A ".." removes the name before it. With none left it is dropped at the root ("/../../x"
    // gives "/x") but kept in a relative path: in "a/../.." the first cancels "a" and the second
    // stays, giving "..". A closing slash is kept, and a path with nothing left becomes ".".
    const TCase cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b//c/", "/a/b/c/"},
        {"/..", "/"},
        {"/../../x", "/x"},
        {"/a/b/../..", "/"},
        {"/", "/"},
        {"//", "/"},
        {"a/../..", ".."},
        {"../a/./../b", "../b"},
        {"a/..", "."},
        {"", "."},
        {"./", "."},
        {"~/x", "~/x"},
        {"a/...", "a/..."},  // three dots is a name
        {"C:\\BOOKS\\..", "C:\\BOOKS\\.."},  // backslashes are ordinary bytes
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(NormalizePath(row.in), row.out);
    }
}

TEST(Path, ExpandStartsFromTheCurrentDirectory) {
    TTempDir dir;
    TInDir in(dir.Path());
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link, which the current folder's name does not show.
    const std::string here = GetCurDir();
    ASSERT_EQ(here, std::filesystem::canonical(dir.Path()).string());

    struct TCase {
        const char* in;
        std::string out;
    };
    const TCase cases[] = {
        {"guide.bk", here + "/guide.bk"},
        {"", here},
        {".", here},
        {"./sub/", here + "/sub/"},
        {"sub/../other/x.bk", here + "/other/x.bk"},
        {"~", here + "/~"},  // no home-folder shorthand
        {"/etc/../usr//lib", "/usr/lib"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(FExpand(row.in), row.out);
    }
    // Walking up by name gives the parent, however deep the folder is.
    std::string parent = here.substr(0, here.rfind('/'));
    // For a folder directly below the root, such as "/x", the cut leaves an empty string, while
    // the parent is "/".
    EXPECT_EQ(FExpand(".."), parent.empty() ? "/" : parent);
}

TEST(Path, SplitIntoDirectoryNameAndExtension) {
    struct TCase {
        const char* in;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The extension runs from the last dot of the last part, dot included, so "a." has the
    // extension ".". A dot that opens the name starts no extension (".profile"), and ".." is
    // wholly a name.
    const TCase cases[] = {
        {"/home/x/guide.bk", "/home/x/", "guide", ".bk"},
        {"guide.bk", "", "guide", ".bk"},
        {"/", "/", "", ""},
        {"/books/", "/books/", "", ""},
        {"archive.tar.gz", "", "archive.tar", ".gz"},
        {"README", "", "README", ""},
        {"a.", "", "a", "."},
        {"/home/x/.profile", "/home/x/", ".profile", ""},
        {"..", "", "..", ""},
        {"../..", "../", "..", ""},
        {"..x.bk", "", "..x", ".bk"},
        {"dir.d/file", "dir.d/", "file", ""},
        {"", "", "", ""},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.in);
        TPathParts p = FSplit(row.in);
        EXPECT_EQ(p.Dir, row.dir);
        EXPECT_EQ(p.Name, row.name);
        EXPECT_EQ(p.Ext, row.ext);
        // Nothing is lost or added: the three parts joined give the input again.
        EXPECT_EQ(p.Dir + p.Name + p.Ext, row.in);
    }
    std::string dir, name, ext;
    FSplit("/a/b.c", dir, name, ext);
    EXPECT_EQ(dir + "|" + name + "|" + ext, "/a/|b|.c");
}

TEST(Directory, ChangeAndRead) {
    TTempDir dir;
    const std::string start = GetCurDir();
    ASSERT_FALSE(start.empty());
    {
        TInDir in(dir.Path());
        const std::string here = std::filesystem::canonical(dir.Path()).string();
        EXPECT_EQ(GetCurDir(), here);
        dir.Write("file.txt", "x");
        EXPECT_FALSE(ChDir("file.txt"));  // no folder
        EXPECT_FALSE(ChDir("missing"));
        EXPECT_FALSE(ChDir(""));
        EXPECT_EQ(GetCurDir(), here);
        // Leaves the scope from a third folder, to show that TInDir goes back to the saved one and
        // not just one step.
        EXPECT_TRUE(ChDir("/"));
        EXPECT_EQ(GetCurDir(), "/");
    }
    EXPECT_EQ(GetCurDir(), start);
}

TEST(Directory, RemovedCurrentDirectoryReadsAsEmpty) {
    TTempDir dir;
    const std::string gone = dir / "gone";
    dir.Write("gone/x", "");
    TInDir in(gone);
    // Linux lets a process stay in a removed folder, but its name can no longer be read. FExpand
    // then has nothing to put in front and only normalizes.
    std::filesystem::remove_all(gone);
    EXPECT_EQ(GetCurDir(), "");
    EXPECT_EQ(FExpand("a/../b.bk"), "b.bk");  // cleaned, still relative
}

}  // namespace
}  // namespace lecterna
