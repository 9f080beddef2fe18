/*
 * Builds small trees of files, links and FIFOs in a temporary folder and checks how paths are
 * classified, how failures are worded and how DOS-style names are matched to real ones. The first
 * two tests use full paths and leave the current folder alone. The LocateBookFile tests share a
 * fixture that makes its tree the current folder, because most of the names they look up are
 * relative, and goes back afterwards.
 */
#include "system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"
#include "system/directory.h"

namespace lecterna {
namespace {

using testing::TTempDir;

// Why a file cannot be opened, in the words the error boxes use; a FIFO is told apart without opening it.
TEST(Files, FailureReasons) {
    TTempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = dir.Write("locked.txt", "x", 0000);
    struct TCase {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir / "missing.txt", "not found"},
        {dir / "missing/inside.txt", "not found"},
        {dir.Write("file.txt", "x") + "/below", "not found"},
        {"", "not found"},
        {dir.Path(), "a folder"},
        {fifo, "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.Write("ok.txt", "x"), "cannot be read"},
        {locked, ::geteuid() == 0 ? "cannot be read" : "permission denied"},  // root reads it anyway
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileFailureReason(c.path), c.reason);
    }
    // These are the Linux system texts with a small first letter, so that they can stand inside a
    // sentence.
    EXPECT_EQ(SystemErrorText(ENOSPC), "no space left on device");
    EXPECT_EQ(SystemErrorText(EIO), "input/output error");
    EXPECT_EQ(SystemErrorText(EACCES), "permission denied");
}

TEST(Files, RegularFilesAndOthers) {
    TTempDir dir;
    const std::string file = dir.Write("a.txt", "x");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(file.c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);

    struct TCase {
        std::string path;
        bool regular, exists;
    };
    // Both checks follow symbolic links: "link" counts as the file it points to, while "dangling"
    // does not even exist, although the link itself is there.
    const TCase cases[] = {
        {file, true, true},  {dir / "link", true, true},       {dir.Path(), false, true},
        {fifo, false, true}, {dir / "dangling", false, false}, {dir / "none", false, false},
        {"", false, false},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(IsRegularFile(row.path), row.regular);
        EXPECT_EQ(PathExists(row.path), row.exists);
    }
}

// A book written for DOS, laid out the way it was unpacked on Linux.
class LocateBookFileTest : public ::testing::Test {
protected:
    // The old folder is saved first, so TearDown can go back even when the ASSERT below fails. The
    // two readme files differ only in case, so the tree needs a file system that tells case apart.
    void SetUp() override {
        saved_ = GetCurDir();
        dir_.Write("dos/chap1.txt", "one");
        dir_.Write("dos/Sub Dir/Chap2.Txt", "two");
        dir_.Write("dos/readme.TXT", "a");
        dir_.Write("dos/README.txt", "b");
        dir_.Write("back\\slash.txt", "literal");
        ASSERT_TRUE(ChDir(dir_.Path()));
    }
    void TearDown() override { ChDir(saved_); }

    TTempDir dir_;
    std::string saved_;
};

TEST_F(LocateBookFileTest, FindsDosNamesWithoutRegardToCase) {
    const std::string root = dir_.Path();
    struct TCase {
        std::string written;
        std::string found;
    };
    // A path that exists as written comes back unchanged. Otherwise backslashes separate folders
    // and each part is matched without case: "dos\\README.TXT" fits both readme files, and
    // "README.txt" wins because 'R' (0x52) sorts before 'r' (0x72). A ".." stays in the result. If
    // one part fails, the whole path comes back with its backslashes, not half translated.
    const TCase cases[] = {
        {"dos/chap1.txt", "dos/chap1.txt"},  // as written
        {"dos\\CHAP1.TXT", "dos/chap1.txt"},
        {"DOS\\Chap1.txt", "dos/chap1.txt"},
        {"dos\\\\chap1.txt", "dos/chap1.txt"},  // doubled separators
        {".\\DOS\\SUB DIR\\CHAP2.TXT", "./dos/Sub Dir/Chap2.Txt"},
        {"dos\\sub dir\\..\\chap1.txt", "dos/Sub Dir/../chap1.txt"},
        {root + "\\DOS\\CHAP1.TXT", root + "/dos/chap1.txt"},
        {"dos\\README.TXT", "dos/README.txt"},  // of two matches, the first in byte order
        {"dos\\", "dos/"},
        {"back\\slash.txt", "back\\slash.txt"},  // a real name with a backslash wins
        // Nothing matches: the path comes back as written.
        {"dos\\chap9.txt", "dos\\chap9.txt"},
        {"C:\\DOS\\CHAP1.TXT", "C:\\DOS\\CHAP1.TXT"},  // a drive letter is only a name
        {"dos\\chap1.txt\\x", "dos\\chap1.txt\\x"},
        {"nodir\\chap1.txt", "nodir\\chap1.txt"},
        {"", ""},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.written);
        EXPECT_EQ(LocateBookFile(row.written), row.found);
    }
}

// The table above gets its "C:\\" path back unchanged because no folder "c:" exists there; once
// there is one, it is matched like other parts.
TEST_F(LocateBookFileTest, DriveFolderIsJustAName) {
    dir_.Write("c:/books/Guide.bk", "");
    EXPECT_EQ(LocateBookFile("C:\\BOOKS\\GUIDE.BK"), "c:/books/Guide.bk");
}

}  // namespace
}  // namespace lecterna
