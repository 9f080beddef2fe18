// The spooler device against a stand-in "lp": what it is given (arguments, UTF-8 pages with our own line
// and page ends), when it is not run at all, and the one message for each way printing can fail.
#include "print/spooler_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print/print_queue.h"
#include "spooler_test_support.h"

namespace lecterna {
namespace {

using testing::Lines;
using testing::ReadFile;
using testing::TBookOnDisk;
using testing::TEnvScope;
using testing::TTempDir;
using testing::WriteFakeSpooler;

constexpr const char* kTookIt = "echo 'request id is office-7 (0 file(s))'";

TEST(SpoolerDevice, SendsUtf8PagesAndOptionsThatFitThem) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, kTookIt);
    // Title and text are in the program's own code page, where \x82 is é and \x01 a smiling face;
    // both have to reach lp as UTF-8.
    TSpoolerPrintDevice device("lp:office", "Caf\x82 \x01", lp);
    ASSERT_EQ(device.Status(), stOk);
    device.BeginPage();
    device.GetStream()->WriteStr("caf\x82 \xC4\xC5");
    device.NextLine();
    // Written as text, 0C 0D 0A become ♀ ♪ ◙. The line and page ends in the expected input come
    // only from NextLine, as "\r\n", and EndPage, as "\f".
    device.GetStream()->Write("\x0C\x0D\x0A", 3);  // text bytes that look like controls are glyphs
    device.NextLine();
    device.EndPage();
    device.BeginPage();
    device.GetStream()->WriteStr(std::string(90, 'w'));
    device.NextLine();
    device.EndPage();
    // The extent takes each maximum by itself: two lines from the first page, 90 columns from the
    // second. The same pair decides the options lp is given.
    EXPECT_EQ(device.Extent().Lines, 2);
    EXPECT_EQ(device.Extent().Columns, 90);
    EXPECT_TRUE(device.Finish());
    EXPECT_EQ(device.RequestId(), "office-7");

    EXPECT_EQ(ReadFile(dir / "input"),
              "caf\u00e9 \u2500\u253c\r\n\u2640\u266a\u25d9\r\n\f" + std::string(90, 'w') + "\r\n\f");
    EXPECT_EQ(Lines(ReadFile(dir / "args")), SpoolerArguments("office", "Caf\u00e9 \u263a", {2, 90}));
}

TEST(SpoolerDevice, DefaultQueueAndBookTitle) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, kTookIt);
    TBookOnDisk untitled("", {{"One", "", {"a"}}});
    // The g ends the escape, since a hex escape swallows every hex digit that follows it.
    TBookOnDisk titled("Title=User \x82guide\r\n", {{"One", "", {"a"}}});
    EXPECT_EQ(BookJobTitle(&titled.Book()), "User \x82guide");
    // Without a Title the book's file name serves, and without a book the title is empty.
    EXPECT_EQ(BookJobTitle(&untitled.Book()), "test.bk");
    EXPECT_EQ(BookJobTitle(nullptr), "");

    // The upper case is deliberate: "LP" has to mean the spooler just as "lp" does.
    TSpoolerPrintDevice device("LP", BookJobTitle(&titled.Book()), lp);
    device.BeginPage();
    device.GetStream()->WriteStr("x");
    device.EndPage();
    EXPECT_TRUE(device.Finish());
    std::vector<std::string> args = Lines(ReadFile(dir / "args"));
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "-t");  // no -d: the spooler's default queue
    EXPECT_EQ(args[1], "User \u00e9guide");
}

TEST(SpoolerDevice, AJobThatSentNothingIsNotHandedOver) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, kTookIt);
    TSpoolerPrintDevice device("lp:office", "t", lp);
    // Finishing without a page is a success, but there is nothing to print, so lp is not run.
    EXPECT_TRUE(device.Finish());
    EXPECT_EQ(ReadFile(dir / "args"), "");
    EXPECT_EQ(device.RequestId(), "");
}

TEST(SpoolerDevice, RefusedBeforeAnyPage) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, kTookIt);
    // This folder is never made, so the bare name "lp" is found nowhere, while the rows with a
    // full path do not depend on PATH.
    TEnvScope path("PATH", dir / "empty");
    // A long destination is shortened in the message to 40 characters and three dots: "lp:" and 37
    // of the 128 letters.
    struct Row {
        std::string destination;
        std::string program;
        std::string message;
    } rows[] = {
        {"lp:", lp, "Not a valid print queue name (lp:)."},
        {"lp:-d", lp, "Not a valid print queue name (lp:-d)."},
        {"lp:a b", lp, "Not a valid print queue name (lp:a b)."},
        {"lp:" + std::string(128, 'q'), lp, "Not a valid print queue name (lp:" + std::string(37, 'q') + "...)."},
        {"lp:office", "lp", "Print spooler not found (lp)."},  // not on PATH
        {"lp", dir / "no-such-lp", "Print spooler not found (" + (dir / "no-such-lp") + ")."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destination + " " + row.program);
        TSpoolerPrintDevice device(row.destination, "t", row.program);
        // The constructor already finds the failure, before a page is begun.
        EXPECT_EQ(device.Status(), stInitError);
        EXPECT_EQ(device.FailureMessage(), row.message);
        // Page calls on a failed device have to be harmless, as the caller may go on printing;
        // what they write is dropped and the first message stays.
        device.BeginPage();
        device.GetStream()->WriteStr("dropped");
        device.EndPage();
        EXPECT_FALSE(device.Finish());
        EXPECT_EQ(device.FailureMessage(), row.message) << "the first failure is the one told";
    }
    EXPECT_EQ(ReadFile(dir / "args"), "") << "lp was never run";
}

TEST(SpoolerDevice, SpoolerFailuresCarryWhatItSaid) {
    struct Row {
        const char* name;
        std::string tail;
        // 20 seconds is far more than these scripts take; only the row that hangs is meant to run
        // into its limit, at 200 milliseconds.
        int timeoutMs;
        std::string message;
    } rows[] = {
        {"no such queue", "echo 'lp: The printer or class does not exist.' >&2; exit 1", 20000,
         "Print spooler failed (lp:office): lp: The printer or class does not exist."},
        {"said nothing", "exit 2", 20000, "Print spooler failed (lp:office): exit status 2."},
        {"killed", "kill -KILL $$", 20000, "Print spooler failed (lp:office): stopped by signal 9."},
        {"lines and UTF-8", "printf 'lp: Fehler \\342\\200\\223 caf\\303\\251\\n\\tzwei  Zeilen\\n\\n' >&2; exit 1",
         20000, "Print spooler failed (lp:office): lp: Fehler ? caf\x82 zwei Zeilen"},
        {"long", "printf '%0300d' 0 >&2; exit 1", 20000,
         "Print spooler failed (lp:office): " + std::string(197, '0') + "..."},
        {"hangs", "exec sleep 30", 200, "Print spooler did not finish (lp:office)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTempDir dir;
        std::string lp = WriteFakeSpooler(dir, row.tail);
        TSpoolerPrintDevice device("lp:office", "t", lp, row.timeoutMs);
        device.BeginPage();
        device.GetStream()->WriteStr("page");
        device.EndPage();
        EXPECT_FALSE(device.Finish());
        EXPECT_EQ(device.Status(), stWriteError);
        EXPECT_EQ(device.FailureMessage(), row.message);
        // No NextLine was called, so only the form feed follows the text. The input is complete
        // even where lp fails, is killed or hangs.
        EXPECT_EQ(ReadFile(dir / "input"), "page\f") << "the whole job was offered";
    }
}

TEST(SpoolerDevice, WithTheExitStatusLostTheJobsNameCounts) {
    // While SIGCHLD is ignored the kernel reaps children itself, and their exit status cannot be
    // had. The device then has only the request id to go by: a script that ends with 0 but names
    // no job counts as failed.
    auto old = std::signal(SIGCHLD, SIG_IGN);
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        TTempDir dir;
        std::string lp = WriteFakeSpooler(dir, named ? kTookIt : "exit 0");
        TSpoolerPrintDevice device("lp:office", "t", lp);
        device.BeginPage();
        // A page with nothing on it is still a page, so unlike a job without pages this one is
        // handed to lp.
        device.EndPage();
        EXPECT_EQ(device.Finish(), named);
        EXPECT_EQ(device.RequestId(), named ? "office-7" : "");
    }
    // The disposition belongs to the whole process, so later tests would inherit it.
    std::signal(SIGCHLD, old);
}

TEST(SpoolerDevice, ProgramThatCannotStart) {
    TTempDir dir;
    // Found (it is executable) but no program the kernel can run.
    std::string lp = dir.Write("lp", "#!/nonexistent/interpreter\n", 0755);
    TSpoolerPrintDevice device("lp:office", "t", lp);
    device.BeginPage();
    device.EndPage();
    EXPECT_FALSE(device.Finish());
    // The kernel reports the missing interpreter as ENOENT, so the message speaks of a missing
    // file although the script itself is there.
    EXPECT_EQ(device.FailureMessage(), "Print spooler could not start (lp:office): No such file or directory.");
}

TEST(SpoolerDevice, QueueRunsAChapterJobOnTheSpooler) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, kTookIt);
    TBookOnDisk book(
        "Title=Guide\r\nHeader=TRUE\r\nLinesPerPage=10\r\nMargins=TRUE\r\nMarginBottom=8\r\n"
        "MarginRight=40\r\nMarginLeft=2\r\n",
        {{"~C~hapter \x80", "", {"first \xE1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}}});

    TMemoryPrintDevice plain;
    auto reference = TChapterPrintJob::Init(book.Chapter(1), CurrentBook);
    reference->Device = &plain;
    reference->Run();

    TPrintQueue queue("lp:office");
    queue.SetDeviceOpener([&](std::string_view destination, bool) {
        return std::make_unique<TSpoolerPrintDevice>(destination, BookJobTitle(CurrentBook), lp);
    });
    TPrintOutcome outcome = queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook));
    EXPECT_TRUE(outcome.Printed);
    EXPECT_EQ(outcome.Pages, 2);
    EXPECT_EQ(ReadFile(dir / "input"), testing::SpooledForm(plain.Bytes()));
    auto [lines, columns] = testing::MeasurePages(plain.Bytes());
    EXPECT_EQ(lines, 10);
    EXPECT_EQ(Lines(ReadFile(dir / "args")), SpoolerArguments("office", "Guide", {lines, columns}));
}

TEST(SpoolerDevice, DestinationNamesOpenTheSpooler) {
    TTempDir dir;
    WriteFakeSpooler(dir, kTookIt);
    TEnvScope path("PATH", dir.Path());
    TBookOnDisk book("Title=Guide\r\n", {{"One", "", {"a", "b"}}});
    struct Row {
        std::string destination;
        std::vector<std::string> head;  // the first arguments lp gets
    } rows[] = {
        {"lp:office", {"-d", "office", "-t", "Guide"}},
        {"LP:Office", {"-d", "Office", "-t", "Guide"}},
        {"lp", {"-t", "Guide", "-o"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destination);
        TPrintQueue queue(row.destination);
        EXPECT_TRUE(queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook), {}, CurrentBook).Printed);
        std::vector<std::string> args = Lines(ReadFile(dir / "args"));
        args.resize(row.head.size());
        EXPECT_EQ(args, row.head);
    }
    // A print file whose name only starts like the spooler's stays a print file.
    std::string file = dir / "lp.prn";
    TPrintQueue queue(file);
    EXPECT_TRUE(queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook), {}, CurrentBook).Printed);
    EXPECT_EQ(ReadFile(file).substr(0, 6), "a\r\nb\r\n");
}

TEST(SpoolerDevice, QueueTellsTheSpoolersFailure) {
    TTempDir dir;
    std::string lp = WriteFakeSpooler(dir, "echo 'lp: The printer or class does not exist.' >&2; exit 1");
    TBookOnDisk book("", {{"One", "", {"a", "b"}}});
    TPrintQueue queue("lp:gone");
    queue.SetDeviceOpener([&](std::string_view destination, bool) {
        return std::make_unique<TSpoolerPrintDevice>(destination, "t", lp);
    });
    TPrintOutcome outcome = queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook));
    EXPECT_FALSE(outcome.Printed);
    EXPECT_TRUE(outcome.Failed);
    EXPECT_EQ(outcome.Message, "Print spooler failed (lp:gone): lp: The printer or class does not exist.");
}

}  // namespace
}  // namespace lecterna
