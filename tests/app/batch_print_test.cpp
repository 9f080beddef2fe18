// Printing from scripts without the screen: what is printed (the same bytes as Print all), the exit
// status, the failures on standard error, and when a command line prints this way.
#include "app/printing/batch_print.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "print_fixture.h"

namespace lecterna {

namespace {

using testing::ReadFile;

// Runs the batch print of args with standard error sent to a file; gives the exit status and, in
// errors, what it wrote there.
int BatchPrint(const std::vector<std::string>& args, const std::string& errFile, std::string& errors) {
    // Parsing comes before standard error is redirected, so the errors string holds only what is
    // written while RunBatchPrint runs.
    const TCommandLine cl = ParseCommandLine(TArguments(args));
    // Callers reuse one path for several runs. O_TRUNC empties it each time, otherwise a short
    // message would be followed by the tail of a longer earlier one.
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This copy must be taken before dup2 replaces descriptor 2, as it is the only way back to the
    // real standard error for later test output.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    // WantsBatchPrint is not consulted here, so argument lists without --batch take this path too.
    const int status = RunBatchPrint(cl);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fd);
    errors = ReadFile(errFile);
    return status;
}

}  // namespace

// GoogleTest does not allow TEST and TEST_F to share a suite name, so the fixture tests use this
// one and the plain test below uses BatchPrint.
class BatchPrintTest : public PrintTest {};

TEST_F(BatchPrintTest, PrintsTheBookAsPrintAllDoes) {
    const std::string book = WriteBook(
        "Title=Guide\r\nMargins=TRUE\r\nMarginRight=40\r\nMarginBottom=20\r\n"
        "LinesPerPage=24\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\n",
        {{"One", Lines("a", 30), "PageNumbers=TRUE\r\nStartPage=1\r\n"}, {"Two", Lines("b", 3)}});
    const std::string batchOut = folder / "batch.prn";
    std::string errors;
    // Both spellings print to batchOut, so the second run has to replace the first one's output,
    // not add to it, for the final comparison to hold.
    for (const char* option : {"--print=", "/p="}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(BatchPrint({"--batch", option + book, "--port=" + batchOut}, folder / "err", errors), 0);
        EXPECT_EQ(errors, "");
    }
    // The interactive print of the same book, through Print all.
    const std::string menuOut = folder / "menu.prn";
    Start({"/b=" + book, "/l=" + menuOut});
    Ui().Command(cmPrintAll);
    Ui().Run();
    // Two empty outputs would also compare equal, so the interactive print must first prove to
    // have written something.
    ASSERT_FALSE(ReadFile(menuOut).empty());
    EXPECT_EQ(ReadFile(batchOut), ReadFile(menuOut));
}

TEST_F(BatchPrintTest, FailuresGoToStandardErrorWithStatusOne) {
    const std::string good = WriteBook("Title=T\r\n", {{"One", Lines("a", 3)}});
    const std::string noRoom = WriteBook(
        "Margins=TRUE\r\nHeader=TRUE\r\nFooter=TRUE\r\nMarginTop=50\r\n"
        "MarginBottom=10\r\nMarginRight=80\r\n",
        {{"One", Lines("a", 3)}}, "noroom.bk");
    const std::string holed = WriteBook("", {{"One", Lines("a", 3)}, {"Two", "b\r\n"}}, "holed.bk");
    ::unlink((folder / "ch2.txt").c_str());
    const std::string notBook = folder.Write("notbook.bk", "FILE=ch1.txt\r\n");
    // A chapter that opens but fails its first read (/proc/self/mem gives EIO).
    const std::string unread =
        folder.Write("unread.bk", "[BOOK]\r\n[One]\r\nFILE=ch1.txt\r\n[Two]\r\nFILE=/proc/self/mem\r\n");
    const std::string out = folder / "out.prn";
    struct {
        const char* name;
        std::vector<std::string> args;
        std::string errors;
    } rows[] = {
        {"missing book",
         {"--print=" + (folder / "missing.bk"), "--port=" + out},
         "Error opening book file. " + (folder / "missing.bk") + ": not found.\n"},
        {"not a book",
         {"--print=" + notBook, "--port=" + out},
         "Error in book file, line 1. " + notBook + ": an entry before any section.\n"},
        {"port without a device", {"--print=" + good, "--port=LPT3"}, "Printer not ready (LPT3).\n"},
        {"print file that cannot be made",
         {"--print=" + good, "--port=" + (folder / "no/x.prn")},
         "Error writing print file. " + folder / "no/x.prn" + ": not found.\n"},
        {"no room for text",
         {"--print=" + noRoom, "--port=" + out},
         "Nothing was printed: a page has no room for text (Top 50, Bottom 10).\n"},
        {"a chapter file missing", {"--print=" + holed, "--port=" + out}, "ch2.txt: Error opening chapter file.\n"},
        {"a chapter file not read to its end",
         {"--print=" + unread, "--port=" + (folder / "unread.prn")},
         "/proc/self/mem: it could not be read to its end (input/output error)\n"},
        {"batch without a book to print",
         {"--batch", "/b=" + good},
         "Nothing to print: --batch prints the book of "
         "--print=BOOK.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string errors;
        EXPECT_EQ(BatchPrint(row.args, folder / "err", errors), 1);
        EXPECT_EQ(errors, row.errors);
    }
    // The chapters that could be read were printed.
    EXPECT_NE(ReadFile(out).find("a line 3"), std::string::npos);
}

// The case: --port naming the book, a chapter or a link to one fails with status 1 and leaves it
// whole; another existing file is replaced, as a shell redirection would.
TEST_F(BatchPrintTest, NeverOverwritesTheBooksFilesButReplacesOthers) {
    const std::string book = WriteBook("Title=T\r\n", {{"One", Lines("a", 3)}});
    const std::string chapter = folder / "ch1.txt";
    ASSERT_EQ(::symlink("ch1.txt", (folder / "link.prn").c_str()), 0);
    const std::string bookBytes = ReadFile(book), chapterBytes = ReadFile(chapter);
    struct {
        const char* name;
        std::string port;
        std::string errors;
    } rows[] = {
        {"book", book, "Cannot print to " + book + ": it is the book file.\n"},
        {"chapter", chapter, "Cannot print to " + chapter + ": it is a chapter file.\n"},
        {"relative link to a chapter", "link.prn",
         "Cannot print to " + (folder / "link.prn") + ": it is a chapter file " + chapter + ".\n"},
    };
    ASSERT_TRUE(ChDir(folder.Path()));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string errors;
        EXPECT_EQ(BatchPrint({"--batch", "--print=" + book, "--port=" + row.port}, folder / "err", errors), 1);
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(ReadFile(book), bookBytes);
        EXPECT_EQ(ReadFile(chapter), chapterBytes);
    }
    const std::string other = folder.Write("other.prn", "old pages\r\n");
    std::string errors;
    EXPECT_EQ(BatchPrint({"--batch", "--print=" + book, "--port=" + other}, folder / "err", errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReadFile(other).find("old pages"), std::string::npos);
    EXPECT_NE(ReadFile(other).find("a line 3"), std::string::npos);
}

// A book whose FILE= holds an OSC 52 sequence (clipboard and title) and a damaged .gz: what reaches
// standard error holds no control byte, the sequence shown as ^[ ... ^G.
TEST_F(BatchPrintTest, OutsideBytesOnStandardErrorAreShownSafely) {
    const std::string osc = "\x1b]52;c;aGk=\x07\x1b]0;owned\x07";
    const std::string book = folder.Write("inj.bk", "[BOOK]\r\nTitle=T\r\n[One]\r\nFILE=" + osc + ".txt\r\n");
    // gzip's own reason follows the name; the name carries a C1 CSI and a raw 0x9B.
    const std::string gzName = "bad\xc2\x9b\x9b.txt.gz";
    folder.Write(gzName, std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03garbage", 18));
    const std::string gzBook = folder.Write("gz.bk", "[BOOK]\r\nTitle=T\r\n[One]\r\nFILE=" + gzName + "\r\n");
    const std::string missing = folder / ("no\x1b[2Jsuch.bk");
    struct {
        const char* name;
        std::vector<std::string> args;
        std::string errors;
    } rows[] = {
        {"FILE= with OSC 52",
         {"--print=" + book, "--port=" + (folder / "o.prn")},
         "^[]52;c;aGk=^G^[]0;owned^G.txt: Error opening chapter file.\n"
         "Nothing was printed: there is no text to print.\n"},
        {"damaged gzip", {"--print=" + gzBook, "--port=" + (folder / "o.prn")}, ""},
        {"book name with CSI",
         {"--print=" + missing, "--port=" + (folder / "o.prn")},
         "Error opening book file. " + (folder / "no^[[2Jsuch.bk") + ": not found.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string errors;
        EXPECT_EQ(BatchPrint(row.args, folder / "err", errors), 1);
        for (char c : errors) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << errors;
        EXPECT_EQ(errors.find('\x9b'), std::string::npos);
        EXPECT_EQ(errors.find("\xc2\x9b"), std::string::npos);
        if (row.errors.empty()) {
            EXPECT_EQ(errors.rfind("bad\\302\\233\\233.txt.gz: ", 0), 0u) << errors;
        } else {
            EXPECT_EQ(errors, row.errors);
        }
    }
}

// --print= takes loose texts as the screen does: a text or a folder prints as a book of loose texts.
TEST_F(BatchPrintTest, PrintsLooseTextsAndFolders) {
    const std::string text = folder.Write("docs/notes.txt", "the notes\n");
    folder.Write("docs/other.txt", "the other\n");
    folder.Write("empty/binary", std::string("\0\1\2", 3));  // no text in it
    const std::string out = folder / "o.prn";
    std::string errors;
    EXPECT_EQ(BatchPrint({"--batch", "--print=" + text, "--port=" + out}, folder / "err", errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_NE(ReadFile(out).find("the notes"), std::string::npos);
    EXPECT_EQ(ReadFile(out).find("the other"), std::string::npos);
    EXPECT_EQ(BatchPrint({"--batch", "--print", folder / "docs", "--port=" + out}, folder / "err", errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_NE(ReadFile(out).find("the notes"), std::string::npos);
    EXPECT_NE(ReadFile(out).find("the other"), std::string::npos);
    EXPECT_EQ(BatchPrint({"--batch", "--print", folder / "empty", "--port=" + out}, folder / "err", errors), 1);
    EXPECT_EQ(errors, "No text file to print in " + (folder / "empty") + ".\n");
}

TEST(BatchPrint, WhenTheCommandLinePrintsWithoutTheScreen) {
    struct {
        std::vector<std::string> args;
        // The terminal state is passed in, so no real one is needed. --batch decides alone, even
        // without a book, whereas /p= prints this way only when terminal is false.
        bool terminal, batch;
    } rows[] = {
        {{"/p=x.bk"}, true, false},  {{"/p=x.bk"}, false, true}, {{"--batch", "/p=x.bk"}, true, true},
        {{"/b=x.bk"}, false, false}, {{}, false, false},         {{"--batch"}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args) + (row.terminal ? " with" : " without") + " a terminal");
        EXPECT_EQ(WantsBatchPrint(ParseCommandLine(TArguments(row.args)), row.terminal), row.batch);
    }
}

}  // namespace lecterna
