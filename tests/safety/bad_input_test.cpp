// Books and chapters built from hostile files: whatever a FILE names, loading ends, reports the chapter
// once when it cannot be read, keeps every line within the width and loses no text byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "objects/heap.h"
#include "safety/safety_support.h"

namespace lecterna {
namespace {

using safety::BookText;
using safety::TScratch;

struct TReports {
    static inline int count = 0;
    static inline std::string chapter;
    static void Take(std::string_view message, const TChapter& c) {
        EXPECT_EQ(message, kChapterOpenError);
        ++count;
        chapter = c.Name;
    }
};

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        TReports::count = 0;
        SetChapterErrorReporter(&TReports::Take);
    }
    void TearDown() override { SetChapterErrorReporter(nullptr); }
    TScratch dir;
};

TEST_F(BadInputTest, FilesThatAreNotReadableTextGiveTheMessageAndNeverBlock) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = dir.Write("locked.txt", "secret\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "zero-link").c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (dir / "fifo-link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "loop").c_str(), (dir / "loop").c_str()), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    struct TCase {
        const char* what;
        std::string file;
        bool skipAsRoot;  // root reads a file whatever its permissions
    } cases[] = {{"a folder", dir / "folder", false},
                 {"a FIFO", fifo, false},
                 {"/dev/zero", "/dev/zero", false},
                 {"a link to /dev/zero", dir / "zero-link", false},
                 {"a link to a FIFO", dir / "fifo-link", false},
                 {"a dangling link", dir / "dangling", false},
                 {"a link to itself", dir / "loop", false},
                 {"a file without read permission", locked, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skipAsRoot && ::geteuid() == 0) continue;
        TReports::count = 0;
        const std::string good = dir.Write("good.txt", "fine\r\n");
        auto book = TBook::Init(dir.Write("b.bk", BookText("", {{"Bad", c.file}, {"Good", good}})));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(TReports::count, 1);
        EXPECT_EQ(TReports::chapter, "Bad");
        EXPECT_EQ(book->Chapter(1)->Lines->Count, 0);
        ASSERT_EQ(book->Chapter(2)->Lines->Count, 1);
        EXPECT_EQ(book->Chapter(2)->Line(0), "fine");
    }
}

// Every byte but CR, LF and tab is text: after wrapping, the lines hold all of them in order, only spaces
// (where a line was wrapped) may go.
TEST_F(BadInputTest, BinaryChapterKeepsEveryTextByteWithinTheWidth) {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round * 13) & 0xFF);
    std::uint32_t x = 12345;
    for (int i = 0; i < 65536; ++i) bytes += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    const std::string path = dir.Write("binary.bin", bytes);
    std::string expected;
    for (char c : bytes)
        if (c != '\r' && c != '\n' && c != '\t' && c != ' ') expected += c;
    for (int width : {1, 60, 255}) {
        SCOPED_TRACE(width);
        auto book = TBook::Init(dir.Write(
            "b.bk", BookText("Margins=on\r\nMarginRight=" + std::to_string(width) + "\r\n", {{"Binary", path}})));
        ASSERT_NE(book, nullptr);
        const TChapter& chapter = *book->Chapter(1);
        std::string kept;
        for (std::int32_t i = 0; i < chapter.Lines->Count; ++i) {
            std::string_view line = chapter.Line(i);
            ASSERT_LE(line.size(), static_cast<std::size_t>(width));
            ASSERT_EQ(line.find_first_of("\r\n\t"), std::string_view::npos);
            for (char c : line)
                if (c != ' ') kept += c;
        }
        EXPECT_EQ(kept, expected);
    }
    EXPECT_EQ(TReports::count, 0);
}

// A gigabyte with no line end (a sparse file of zero bytes) under a capped heap: reading stops at the first
// line refused, the lines kept are whole and within the width, and the cap is never passed.
TEST_F(BadInputTest, GigabyteWithoutLineEndUnderACappedHeap) {
    constexpr std::int64_t kBytes = std::int64_t{1} << 30;
    const std::string path = dir / "huge.bin";
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kBytes), 0);
    ::close(fd);
    auto book = TBook::Init(dir.Write("b.bk", BookText("Margins=on\r\nMarginRight=255\r\n", {})));
    ASSERT_NE(book, nullptr);
    book->Insert(TChapter::Init("Huge").release());
    ASSERT_EQ(book->Count(), 2);
    TChapter& chapter = *book->Chapter(1);
    chapter.Insert(TProfileEntry::Init("FILE=" + path).release());
    const std::size_t base = HeapUsed();
    const std::size_t cap = base + (std::size_t{8} << 20);
    {
        THeapLimitScope limit(cap);
        EXPECT_FALSE(chapter.LoadText(255));  // stopped where memory ran out, not read on for nothing
        EXPECT_LE(HeapUsed(), cap);
    }
    const std::int32_t count = chapter.Lines->Count;
    EXPECT_GT(count, 1000);
    EXPECT_LT(count, (kBytes + 254) / 255);
    EXPECT_GT(chapter.DroppedLines, 0);
    for (std::int32_t i : {0, count / 2, count - 1}) EXPECT_EQ(chapter.Line(i), std::string(255, '\0')) << i;
    EXPECT_EQ(TReports::count, 0);
}

// Paths that climb out of the book's folder, written the DOS way or the Unix way, are opened like any
// other: relative to the current folder (the book's, once the application has made it current).
TEST_F(BadInputTest, FilePathsWithDotDot) {
    dir.Write("Texts/One.txt", "one\r\n");
    dir.Write("Books/Sub/keep.txt", "");
    const std::string bookPath =
        dir.Write("Books/Sub/b.bk",
                  BookText("", {{"Unix", "../../Texts/One.txt"},
                                {"DOS", "..\\..\\TEXTS\\ONE.TXT"},
                                {"Mixed", "..\\../texts/one.TXT"},
                                {"Above the root", "../../../../../../../../../../../.." + (dir / "Texts/One.txt")},
                                {"Missing", "../../Texts/Two.txt"}}));
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir((dir / "Books/Sub").c_str()), 0);
    auto book = TBook::Init(bookPath);
    ASSERT_EQ(::chdir(saved), 0);
    ASSERT_NE(book, nullptr);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(book->Chapter(i)->Name);
        ASSERT_EQ(book->Chapter(i)->Lines->Count, 1);
        EXPECT_EQ(book->Chapter(i)->Line(0), "one");
    }
    EXPECT_EQ(book->Chapter(5)->Lines->Count, 0);
    EXPECT_EQ(TReports::count, 1);
    EXPECT_EQ(TReports::chapter, "Missing");
}

// The profile holds at most 16,380 sections: the book section and 16,379 chapters open; one more section
// refuses the book with the line that did not fit, and nothing of it stays allocated.
TEST_F(BadInputTest, BookOf16381SectionsIsRefusedWholly) {
    const std::string text = dir.Write("t.txt", "x\r\n");
    std::vector<std::pair<std::string, std::string>> chapters;
    for (int i = 1; i <= 16380; ++i) chapters.emplace_back("C" + std::to_string(i), text);
    const std::size_t base = HeapUsed();
    TLoadError why;
    auto full = TBook::Init(dir.Write("full.bk", BookText("", chapters)), &why);
    ASSERT_EQ(full, nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::TooManyItems);
    EXPECT_EQ(why.Line, 2 + 16379 * 3);  // "[C16380]": after the book section's line, 3 lines a chapter
    EXPECT_EQ(HeapUsed(), base);

    chapters.pop_back();
    auto most = TBook::Init(dir.Write("most.bk", BookText("", chapters)), &why);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->Count(), 16380);
    EXPECT_EQ(most->Chapter(16379)->Line(0), "x");
    EXPECT_EQ(TReports::count, 0);
}

}  // namespace
}  // namespace lecterna
