// The print file guard: a destination that is the open book's file, a chapter file or an open text, by
// any name, is refused; any other file is printed to.
#include "print/print_file_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "book/loose_book.h"
#include "print/print_queue.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TMarkedJob;
using testing::TTempDir;
using testing::TTextList;

constexpr const char* kBook = "[BOOK]\nTitle=T\n[One]\nFILE=one.txt\n[Two]\nFILE=sub/two.txt\n";

TEST(PrintFileGuard, RefusesTheFilesOfTheOpenBook) {
    TTempDir dir;
    const std::string bookFile = dir.Write("b.bk", kBook);
    const std::string one = dir.Write("one.txt", "one\n");
    const std::string two = dir.Write("sub/two.txt", "two\n");
    const std::string other = dir.Write("other.prn", "old pages\n");
    ASSERT_EQ(::symlink(bookFile.c_str(), (dir / "to-book.prn").c_str()), 0);
    ASSERT_EQ(::symlink("sub/two.txt", (dir / "to-two.prn").c_str()), 0);
    ASSERT_EQ(::link(one.c_str(), (dir / "hard-one.prn").c_str()), 0);
    // The book is read from elsewhere: its chapters' relative FILE keys are the book folder's.
    auto book = TBook::Init(bookFile);
    ASSERT_TRUE(book);
    const struct {
        const char* name;
        std::string destination;
        std::string refusal;  // "" when allowed
    } rows[] = {
        {"book", bookFile, "Cannot print to " + bookFile + ": it is the book file."},
        {"chapter", one, "Cannot print to " + one + ": it is a chapter file."},
        {"chapter in a sub-folder", two, "Cannot print to " + two + ": it is a chapter file."},
        {"symlink to the book", dir / "to-book.prn",
         "Cannot print to " + (dir / "to-book.prn") + ": it is the book file " + bookFile + "."},
        {"relative symlink to a chapter", dir / "to-two.prn",
         "Cannot print to " + (dir / "to-two.prn") + ": it is a chapter file " + two + "."},
        {"hard link to a chapter", dir / "hard-one.prn",
         "Cannot print to " + (dir / "hard-one.prn") + ": it is a chapter file " + one + "."},
        {"other file", other, ""},
        {"file not yet made", dir / "new.prn", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PrintFileRefusal(row.destination, book.get()), row.refusal);
        EXPECT_EQ(PrintFileRefusal(row.destination, nullptr), "");
    }
}

TEST(PrintFileGuard, RefusesAnOpenLooseText) {
    TTempDir dir;
    const std::string text = dir.Write("report.prn", "a report\n");
    dir.Write("report.bk", "not this book's file\n");
    auto book = InitLooseBook({text}, dir.Path(), "report.prn", nullptr, [](const TChapter&, int, int) {});
    ASSERT_TRUE(book);
    EXPECT_EQ(PrintFileRefusal(text, book.get()), "Cannot print to " + text + ": it is an open text.");
    // A loose book has no book file yet: a file by the name it would be saved as is not its own.
    EXPECT_EQ(PrintFileRefusal(dir / "report.bk", book.get()), "");
}

TEST(PrintFileGuard, QueueLeavesARefusedFileAsItWas) {
    TTempDir dir;
    const std::string bookFile = dir.Write("b.bk", kBook);
    const std::string one = dir.Write("one.txt", "one\n");
    auto book = TBook::Init(bookFile);
    ASSERT_TRUE(book);
    CurrentBook = book.get();
    TTextList text({"pages"});
    for (const std::string& destination : {bookFile, one}) {
        SCOPED_TRACE(destination);
        const std::string before = ReadFile(destination);
        TPrintQueue queue(destination);
        TPrintOutcome outcome = queue.Print(TMarkedJob::Init(&text), {}, book.get());
        EXPECT_TRUE(outcome.Failed);
        EXPECT_FALSE(outcome.Printed);
        EXPECT_EQ(outcome.Message, PrintFileRefusal(destination, book.get()));
        EXPECT_EQ(ReadFile(destination), before);
    }
    TPrintQueue other(dir / "out.prn");
    EXPECT_TRUE(other.Print(TMarkedJob::Init(&text), {}, book.get()).Printed);
    CurrentBook = nullptr;
}

}  // namespace
}  // namespace lecterna
