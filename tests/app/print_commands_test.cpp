// The print commands on the memory driver: when they are enabled, Print, Print all and Print range to a
// print file, the destination chosen by /l= or by the book's "Port" key, a destination that cannot be
// written, and /p= printing the book at start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/printing/print_port.h"
#include "print/page_map.h"
#include "print_fixture.h"
#include "system/files.h"

namespace lecterna {

namespace {

using testing::ReadFile;

// Counts form feeds, not lines. The tests rely on the last page ending in one too, so 35 lines at
// ten to a page give 4 and not 3.
std::size_t Pages(const std::string& bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\f'));
}

// Ten body lines to a page: 35 lines make four pages.
const std::string kPagedKeys =
    "Title=Paged\r\nLinesPerPage=12\r\nMargins=TRUE\r\nMarginTop=1\r\nMarginBottom=11\r\nMarginLeft=2\r\n"
    "MarginRight=70\r\n";

}  // namespace

// The steps form one session: each starts from the book and windows that the step before left, so
// none can be moved or dropped alone. "one closed", for example, expects Print to stay enabled
// because two windows were opened before it.
TEST_F(PrintTest, CommandsFollowTheBookAndItsChapterWindows) {
    const std::string book = WriteBook("Title=T\r\n", {{"One", Lines("a", 3)}, {"Two", Lines("b", 3)}});
    struct Step {
        const char* name;
        std::function<void()> act;
        bool bookCommands;  // Print all, Printer setup
        bool chapterCommands;  // Print, Print range
    };
    Start({});
    std::vector<Step> steps = {
        {"no book", [] {}, false, false},
        {"book opened", [&] { Start({"/b=" + book}); }, true, false},
        {"first window", [&] { OpenChapter(1); }, true, true},
        {"second window", [&] { OpenChapter(2); }, true, true},
        {"one closed",
         [&] {
             Ui().Key(kbAltF3);
             Ui().Run();
         },
         true, true},
        {"last closed",
         [&] {
             Ui().Key(kbAltF3);
             Ui().Run();
         },
         true, false},
        {"window again", [&] { OpenChapter(2); }, true, true},
        {"close all",
         [&] {
             // Closing the windows leaves the book open, so the two book commands stay enabled
             // while the two that need a chapter window go grey.
             Ui().Command(cmCloseAll);
             Ui().Run();
         },
         true, false},
        {"window before closing the book", [&] { OpenChapter(1); }, true, true},
        {"book closed",
         [&] {
             Ui().Command(cmCloseBook);
             Ui().Run();
         },
         false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Enabled(cmPrintAll), s.bookCommands);
        EXPECT_EQ(Enabled(cmPrinterSetup), s.bookCommands);
        EXPECT_EQ(Enabled(cmPrint), s.chapterCommands);
        EXPECT_EQ(Enabled(cmPrintRange), s.chapterCommands);
    }
    // Greyed, Alt+P does nothing.
    const std::size_t before = App().Commands.size();
    // The last step closed the book, so Print is disabled now. Comparing the length of the command
    // log before and after shows that the key produced no command, which the screen alone might
    // not tell.
    Ui().Key(kbAltP);
    Ui().Run();
    EXPECT_EQ(App().Commands.size(), before);
}

TEST_F(PrintTest, PrintAndPrintAllGoToThePrintFile) {
    const std::string book = WriteBook(kPagedKeys, {{"One", Lines("a", 5)}, {"Two", Lines("b", 35)}});
    const std::string out = folder.Write("out.prn", "left from before\r\n");
    Start({"/b=" + book, "/l=" + out});
    OpenChapter(2);
    Ui().Key(kbAltP);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("Replace " + out + "?")) << Ui().Screen();
        Ui().Key(kbEnter);  // Yes
    });
    Ui().Run();
    const std::string chapter = ChapterBytes(2);
    EXPECT_EQ(ReadFile(out), chapter);  // the run's first job empties the file
    EXPECT_EQ(Pages(chapter), 4u);
    EXPECT_NE(chapter.find("  b line 35\r\n"), std::string::npos);
    EXPECT_EQ(chapter.find("a line"), std::string::npos);

    Ui().Key(kbAltF);
    Ui().Key('l');  // Print all
    Ui().Run();
    EXPECT_EQ(ReadFile(out), chapter + BookBytes());
    EXPECT_EQ(Pages(BookBytes()), 5u);
    EXPECT_FALSE(Ui().Contains("Error"));
}

// Chapter 2 is opened first and chapter 1 last, so the front window is neither the first one
// opened nor the last chapter of the book. A Print that followed either of those would write
// chapter 2.
TEST_F(PrintTest, PrintTakesTheFrontChapterWindow) {
    const std::string book = WriteBook("", {{"One", Lines("a", 2)}, {"Two", Lines("b", 2)}});
    const std::string out = folder / "out.prn";
    Start({"/b=" + book, "/l=" + out});
    OpenChapter(2);
    OpenChapter(1);
    Ui().Key(kbAltP);
    Ui().Run();
    EXPECT_EQ(ReadFile(out), ChapterBytes(1));
}

// Opening a book changes the current folder, so a relative print file has to be tied to the start
// folder before that happens. The book lies in books/ and the program starts in start/, which
// keeps the two possible places for out.prn apart.
TEST_F(PrintTest, RelativePrintFileIsTakenFromTheFolderOfTheStart) {
    const std::string book = WriteBook("", {{"One", Lines("a", 2)}}, "books/book.bk");
    const std::string start = folder.Write("start/.keep", "");
    ASSERT_TRUE(ChDir(folder / "start"));
    Start({"/b=" + book, "--port=out.prn"});
    Ui().Command(cmPrintAll);
    Ui().Run();
    EXPECT_EQ(ReadFile(folder / "start/out.prn"), BookBytes());
    EXPECT_FALSE(PathExists(folder / "books/out.prn"));
}

// A port name is read from the first four characters in either case, so "lpt2 (the laser)" gives
// LPT2. Queue names keep their spelling, a value that is neither port nor queue falls back to
// LPT1, and a destination on the command line beats the book's key.
TEST_F(PrintTest, DestinationIsTheCommandLinePortElseTheBookPort) {
    struct Row {
        const char* name;
        std::string portKey;
        std::vector<std::string> more;
        std::string destination;
    } rows[] = {
        {"no key", "", {}, "LPT1"},
        {"lowercase lpt3", "Port=lpt3\r\n", {}, "LPT3"},
        {"LPT2", "Port=LPT2\r\n", {}, "LPT2"},
        {"first four characters", "Port=lpt2 (the laser)\r\n", {}, "LPT2"},
        {"another value", "Port=COM1\r\n", {}, "LPT1"},
        {"/l= wins", "Port=LPT2\r\n", {"/l=LPT3"}, "LPT3"},
        {"the spooler's default queue", "Port=lp\r\n", {}, "lp"},
        {"a spooler queue", "Port=LP:lab\r\n", {}, "LP:lab"},
        // A book file never chooses a file that printing would empty.
        {"a file path", "Port=" + (folder / "victim.prn") + "\r\n", {}, "LPT1"},
        {"a relative file path", "Port=victim.prn\r\n", {}, "LPT1"},
        {"the spooler", "Port=LPT2\r\n", {"--port=lp:office"}, "lp:office"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> args = {"/b=" + WriteBook(r.portKey, {{"One", Lines("a", 2)}})};
        args.insert(args.end(), r.more.begin(), r.more.end());
        Start(args);
        // Comparing whole vectors checks the number of openings along with the name: the job has
        // to open its destination once. PrintAllDestinations puts in memory devices, so the ports
        // and queues named in the rows need not exist.
        EXPECT_EQ(PrintAllDestinations(), std::vector<std::string>{r.destination});
    }
}

// Three ways to fail: the file cannot be created, it opens but takes no data, and the port has no
// device. The first two share a message, while a port is named in its own.
TEST_F(PrintTest, DestinationThatCannotBeWrittenIsToldOnce) {
    struct Row {
        const char* name;
        std::string destination;
        std::string message;
    } rows[] = {
        {"folder missing", folder / "missing/out.prn", "Error writing print file."},
        {"device full", "/dev/full", "Error writing print file."},
        {"no printer on the port", "LPT2", "Printer not ready (LPT2)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // LPT2 stands for /dev/lp1. Where that device exists the pages could really go to it and
        // no error would come, so the row is left out.
        if (r.destination == "LPT2" && PathExists("/dev/lp1")) continue;  // a real printer port
        Start({"/b=" + WriteBook("", {{"One", Lines("a", 40)}}), "/l=" + r.destination});
        OpenChapter(1);
        int boxes = 0;
        Ui().Key(kbAltP);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Error ")) << Ui().Screen();
            EXPECT_TRUE(Ui().Contains(r.message)) << Ui().Screen();
            ++boxes;
            Ui().Key(kbEnter);
        });
        Ui().Then([&] { EXPECT_FALSE(Ui().Contains(r.message)); });
        EXPECT_FALSE(Ui().Run());
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(Enabled(cmPrint));  // the program goes on
    }
}

TEST_F(PrintTest, PrintRangePrintsThePagesTyped) {
    struct Row {
        const char* name;
        std::string chapterKeys;
        std::string first, last;
        TPageRange range;
        std::size_t pages;
    } rows[] = {
        {"middle pages", "", "2", "3", {2, 3}, 2},
        {"one page", "", "4", "4", {4, 4}, 1},
        {"last runs past the end", "", "3", "99", {3, 99}, 2},
        {"numbered from StartPage", "PageNumbers=TRUE\r\nStartPage=10\r\n", "11", "12", {11, 12}, 2},
        {"roman numbers in either case",
         "PageNumbers=TRUE\r\nStartPage=1\r\nPageNumberStyle=Roman\r\n",
         "II",
         " iii ",
         {2, 3},
         2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string out = folder / "range.prn";
        std::remove(out.c_str());  // each row a run of its own, whose file is new
        Start({"/b=" + WriteBook(kPagedKeys, {{"Long", Lines("x", 35), r.chapterKeys}}), "/l=" + out});
        OpenChapter(1);
        Ui().Command(cmPrintRange);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Print Range "));
            Ui().Text(r.first);  // the first field has the focus with its text selected
            Ui().Key(kbTab);
            Ui().Text(r.last);
            Ui().Key(kbEnter);
        });
        Ui().Run();
        const std::string printed = ReadFile(out);
        EXPECT_EQ(printed, ChapterBytes(1, r.range));
        EXPECT_EQ(Pages(printed), r.pages);
    }
}

TEST_F(PrintTest, PrintRangeOpensWithTheChapterPages) {
    const std::string keys = "PageNumbers=TRUE\r\nStartPage=3\r\nPageNumberStyle=ROMAN\r\n";
    Start({"/b=" + WriteBook(kPagedKeys, {{"Long", Lines("x", 35), keys}})});
    OpenChapter(1);
    Ui().Command(cmPrintRange);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("Pages iii to vi of this chapter"));
        int x, y;
        // The fields are found from the label: their text starts 13 cells to its right, and the
        // last page stands one row below the first. Reading four cells takes in the blank after
        // "iii", which shows that nothing else follows in the field.
        ASSERT_TRUE(Ui().Driver().Find("First page", x, y));
        EXPECT_EQ(Ui().Text(x + 13, y, 4), "iii ");
        EXPECT_EQ(Ui().Text(x + 13, y + 1, 4), "vi  ");
        Ui().Key(kbEsc);
    });
    Ui().Run();
    EXPECT_FALSE(Ui().Contains("Print Range"));
}

// The chapter has pages 1 to 4. A last page beyond the end is no reason to refuse, but 5 to 9
// holds no page of the chapter, so it is turned down like 0 to 0. "iiii" fails because four is
// written iv.
TEST_F(PrintTest, PrintRangeRefusesWhatIsNoRangeOfTheChapter) {
    struct Row {
        const char* name;
        std::string first, last;
    } rows[] = {
        {"first above last", "3", "2"},    {"not a number", "x", "2"},          {"empty", "", "2"},
        {"after the last page", "5", "9"}, {"before the first page", "0", "0"}, {"roman written wrongly", "iiii", "4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string out = folder / "range.prn";
        std::remove(out.c_str());
        Start({"/b=" + WriteBook(kPagedKeys, {{"Long", Lines("x", 35)}}), "/l=" + out});
        OpenChapter(1);
        Ui().Command(cmPrintRange);
        Ui().Then([&] {
            // Typing an empty string would send no key and leave the number the dialog offers.
            // Backspace deletes the selected text, which gives a really empty field.
            if (r.first.empty())
                Ui().Key(kbBack);
            else
                Ui().Text(r.first);
            Ui().Key(kbTab);
            Ui().Text(r.last);
            Ui().Key(kbEnter);
        });
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("within pages 1 to 4.")) << Ui().Screen();
            Ui().Key(kbEnter);
        });
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Print Range "));  // still open for a better range
            Ui().Key(kbEsc);
        });
        Ui().Run();
        EXPECT_FALSE(PathExists(out));
    }
}

TEST_F(PrintTest, PrintRangeOfAnEmptyChapterSaysSo) {
    Start({"/b=" + WriteBook("", {{"Empty", ""}}), "/l=" + (folder / "out.prn")});
    OpenChapter(1);
    Ui().Command(cmPrintRange);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("This chapter has no lines to print."));
        EXPECT_FALSE(Ui().Contains("Print Range"));
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_FALSE(PathExists(folder / "out.prn"));
}

// Start itself prints here, without a command or a chapter window, so the report is looked for in
// StartScreens and not on the current screen. At ten lines a page, 12 lines take two pages and 3
// lines take one, which gives the 3 pages in the message.
TEST_F(PrintTest, PrintOptionPrintsTheBookAtStart) {
    struct Row {
        const char* name;
        std::string print, port;
    } rows[] = {
        {"classic forms", "/p=", "/l="},
        {"Unix forms", "--print=", "--port="},
        {"port before book", "-p=", "-l="},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string book = WriteBook(kPagedKeys, {{"One", Lines("a", 12)}, {"Two", Lines("b", 3)}});
        const std::string out = folder / "start.prn";
        std::remove(out.c_str());
        Start({r.print + book, r.port + out});
        ASSERT_NE(CurrentBook, nullptr);
        ASSERT_EQ(StartScreens.size(), 1u);  // what was printed, and where
        EXPECT_NE(StartScreens[0].find("3 pages printed to " + out + "."), std::string::npos) << StartScreens[0];
        EXPECT_EQ(ReadFile(out), BookBytes());
        EXPECT_EQ(Pages(ReadFile(out)), 3u);
        EXPECT_TRUE(Ui().Contains("Index"));  // and the book stays open
        EXPECT_TRUE(Enabled(cmPrintAll));
    }
}

TEST_F(PrintTest, PrintOptionWithABookThatDoesNotOpenPrintsNothing) {
    const std::string out = folder / "start.prn";
    Start({"/p=" + (folder / "missing.bk"), "/l=" + out});
    EXPECT_EQ(CurrentBook, nullptr);
    ASSERT_EQ(StartScreens.size(), 1u);  // the book's own message, and no print message
    EXPECT_EQ(StartScreens[0].find("print file"), std::string::npos);
    EXPECT_FALSE(PathExists(out));
    EXPECT_FALSE(Enabled(cmPrintAll));
}

// The print file offered: beside a book in a folder that can be written; in the home folder for loose
// texts (often the system's own documentation), unless there is no usable home.
TEST_F(PrintTest, OfferedPrintFileIsBesideTheBookOrAtHome) {
    const std::string bookFile = WriteBook("", {{"One", Lines("a", 3)}});
    std::unique_ptr<TBook> book = TBook::Init(bookFile);
    ASSERT_NE(book, nullptr);
    const std::string home = folder / "home";
    std::filesystem::create_directories(home);
    const char* saved = std::getenv("HOME");
    // The value is copied at once, since the pointer from getenv may no longer be valid after
    // setenv.
    const std::string before = saved ? saved : "";
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(OfferedPrintFile(*book), folder / "book.prn");
    book->Loose = true;
    EXPECT_EQ(OfferedPrintFile(*book), home + "/book.prn");
    // A relative HOME counts as no home, and so does a missing one: both bring the offer back
    // beside the book, even for loose texts.
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ(OfferedPrintFile(*book), folder / "book.prn");
    unsetenv("HOME");
    EXPECT_EQ(OfferedPrintFile(*book), folder / "book.prn");
    if (saved) setenv("HOME", before.c_str(), 1);
}

TEST_F(PrintTest, PortWithoutADeviceAsksOnceWhereToPrint) {
    const std::string victim = folder.Write("victim.prn", "kept");
    const std::string book = WriteBook("Port=LPT2\r\n", {{"One", Lines("a", 70)}});
    Start({"/b=" + book});
    App().Printing.PortMissing = [](std::string_view port) { return port == "LPT2"; };
    OpenChapter(1);

    // Cancel: nothing printed, nothing reported, and the next print asks again.
    int asked = 0;
    Ui().Key(kbAltP);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains(" Print To ")) << Ui().Screen();
        EXPECT_TRUE(Ui().Contains("No printer at LPT2 (/dev/lp1). Where should pages go?")) << Ui().Screen();
        EXPECT_TRUE(Ui().Contains("book.prn")) << Ui().Screen();  // a print file offered beside the book
        ++asked;
        Ui().Key(kbEsc);
    });
    Ui().Run();
    EXPECT_FALSE(Ui().Contains(" Error "));

    // A print file typed in: the job goes there, and says so.
    const std::string out = folder / "asked.prn";
    Ui().Key(kbAltP);
    Ui().Then([&] {
        ++asked;
        Ui().Key(kbAltF);
        Ui().Key(kbAltA);
        for (char c : out) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
        Ui().Key(kbEnter);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("2 pages printed to " + out + ".")) << Ui().Screen();
            Ui().Key(kbEnter);
        });
    });
    Ui().Run();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadFile(out), ChapterBytes(1));

    // Asked once: Print all goes to the same file without a question, appended.
    Ui().Command(cmPrintAll);
    Ui().Then([&] {
        EXPECT_FALSE(Ui().Contains(" Print To ")) << Ui().Screen();
        EXPECT_TRUE(Ui().Contains("2 pages printed to")) << Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(ReadFile(out), ChapterBytes(1) + BookBytes());
    EXPECT_EQ(App().Printing.Destination, out);
    EXPECT_EQ(ReadFile(victim), "kept");
    EXPECT_EQ(ReadFile(book).find("asked.prn"), std::string::npos);  // never written into the book
}

// A print file the run did not write is replaced only when the user says so; once the run has written
// it, later jobs add to it without asking.
TEST_F(PrintTest, FileTheRunDidNotWriteIsReplacedOnlyWhenAsked) {
    const std::string book = WriteBook("", {{"One", Lines("a", 3)}});
    const std::string out = folder.Write("keep.prn", "someone's pages\r\n");
    Start({"/b=" + book, "/l=" + out});
    OpenChapter(1);
    int asked = 0;
    for (TKeyCode answer : {kbEsc, static_cast<TKeyCode>('n'), kbEnter}) {
        Ui().Key(kbAltP);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Confirm ")) << Ui().Screen();
            EXPECT_TRUE(Ui().Contains("Replace " + out + "?")) << Ui().Screen();
            ++asked;
            Ui().Key(answer);
        });
        Ui().Run();
        if (answer != kbEnter) {
            EXPECT_EQ(ReadFile(out), "someone's pages\r\n");
        }
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ReadFile(out), ChapterBytes(1));
    Ui().Key(kbAltP);
    Ui().Then([&] {
        EXPECT_FALSE(Ui().Contains("Replace")) << Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(ReadFile(out), ChapterBytes(1) + ChapterBytes(1));
}

// Printing never overwrites the book, a chapter or the text being read, by any name: the box names the
// file, the file keeps its bytes, and the program goes on.
TEST_F(PrintTest, FileOfTheOpenBookIsNeverPrintedTo) {
    const std::string book = WriteBook("", {{"One", Lines("a", 3)}});
    const std::string chapter = folder / "ch1.txt";
    const std::string link = folder / "link.prn";
    ASSERT_EQ(::symlink(book.c_str(), link.c_str()), 0);
    struct Row {
        const char* name;
        std::string destination;
        std::string message;  // where the box's first line ends
    } rows[] = {
        {"book", book, "Cannot print to " + book + ": it is the book file."},
        {"chapter", chapter, "Cannot print to " + chapter + ": it is a chapter file."},
        {"link to the book", link, "Cannot print to " + link + ": it is the book file"},
    };
    const std::string bookBytes = ReadFile(book), chapterBytes = ReadFile(chapter);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Start({"/b=" + book, "/l=" + r.destination});
        OpenChapter(1);
        int boxes = 0;
        Ui().Key(kbAltP);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Error ")) << Ui().Screen();
            EXPECT_FALSE(Ui().Contains("Replace")) << Ui().Screen();
            EXPECT_TRUE(Ui().Contains(r.message)) << Ui().Screen();
            ++boxes;
            Ui().Key(kbEnter);
        });
        Ui().Run();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(ReadFile(book), bookBytes);
        EXPECT_EQ(ReadFile(chapter), chapterBytes);
        EXPECT_TRUE(Enabled(cmPrint));
    }
}

// Reading report.prn from the home folder, the first print offers ~/report-pages.prn, not the text itself;
// typing the text's own name is refused, and the dialog comes back for another.
TEST_F(PrintTest, OfferedFileThatIsTheOpenTextIsRefused) {
    const std::string home = folder / "home";
    const std::string text = folder.Write("home/report.prn", "a report\r\n");
    const char* saved = std::getenv("HOME");
    const std::string before = saved ? saved : "";
    setenv("HOME", home.c_str(), 1);
    Start({text});
    App().Printing.PortMissing = [](std::string_view) { return true; };
    const std::string other = home + "/other.prn";
    int dialogs = 0;
    Ui().Key(kbAltP);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains(" Print To ")) << Ui().Screen();
        EXPECT_TRUE(Ui().Contains("home/report-pages.prn")) << Ui().Screen();
        ++dialogs;
        Ui().Key(kbAltA);
        for (char c : text) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
        Ui().Key(kbEnter);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("Cannot print to " + text + ": it is an open")) << Ui().Screen();
            Ui().Key(kbEnter);
            Ui().Then([&] {
                EXPECT_TRUE(Ui().Contains(" Print To ")) << Ui().Screen();
                ++dialogs;
                Ui().Key(kbAltA);
                for (char c : other) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
                Ui().Key(kbEnter);
                Ui().Then([&] { Ui().Key(kbEnter); });
            });
        });
    });
    Ui().Run();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(OfferedPrintFile(*CurrentBook), home + "/report-pages.prn");
    EXPECT_EQ(ReadFile(text), "a report\r\n");
    EXPECT_EQ(ReadFile(other), ChapterBytes(1));
    if (saved)
        setenv("HOME", before.c_str(), 1);
    else
        unsetenv("HOME");
}

namespace {

// The page number at the end of each page's footer line (the line that starts with the book's title).
std::vector<std::string> FooterNumbers(const std::string& bytes) {
    // One entry is added for each page, an empty string where the title is not found, so the
    // length of the result is the page count and a page without its footer shows up as a mismatch.
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t ff = bytes.find('\f', start);
        // A last page without a form feed is taken up to the end of the bytes. When the bytes do
        // end in one, start reaches the size and the loop stops without adding an empty page.
        if (ff == std::string::npos) ff = bytes.size();
        const std::string page = bytes.substr(start, ff - start);
        const std::size_t footer = page.find("Guide");
        std::string number;
        if (footer != std::string::npos) {
            std::string line = page.substr(footer, page.find("\r\n", footer) - footer);
            // Trailing blanks go first, then the last word is taken: "Guide     12  " becomes
            // "Guide     12" and then "12". A footer with the title alone would give "Guide",
            // which matches no expected number.
            line.erase(line.find_last_not_of(' ') + 1);
            number = line.substr(line.find_last_of(' ') + 1);
        }
        numbers.push_back(number);
        start = ff + 1;
    }
    return numbers;
}

std::vector<std::string> Numbered(int first, int last) {
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(std::to_string(n));
    return numbers;
}

}  // namespace

// A chapter's first number depends on the page counts of those before it, and these change with
// the margins. The test prints, changes Bottom from 20 to 10 in the dialog and prints again, so a
// start page kept from the first layout would show. The keyword is accepted in small letters and
// with blanks around it.
TEST_F(PrintTest, StartPageNextFollowsTheChapterBeforeAcrossAMarginChange) {
    const std::string numbered = "PageNumbers=TRUE\r\n";
    const std::string book = WriteBook(
        "Title=Guide\r\nMargins=TRUE\r\nMarginRight=60\r\nMarginTop=0\r\n"
        "MarginBottom=20\r\nLinesPerPage=22\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\n",
        {{"One", Lines("a", 40), numbered + "StartPage=1\r\n"},
         {"Two", Lines("b", 30), numbered + "StartPage=next\r\n"},
         {"Three", Lines("c", 10), numbered + "StartPage= NEXT \r\n"}});
    const std::string out = folder / "out.prn";
    Start({"/b=" + book, "/l=" + out});
    // 19 body lines a page: 3, 2 and 1 pages.
    EXPECT_EQ(FooterNumbers(BookBytes()), Numbered(1, 6));
    EXPECT_EQ(FooterNumbers(ChapterBytes(2)), Numbered(4, 5));  // alone, as within the book
    EXPECT_EQ(FooterNumbers(ChapterBytes(3)), Numbered(6, 6));

    // Bottom 10: 9 body lines a page, so 5, 4 and 2 pages, and the numbers follow.
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbAltB);
        for (TKeyCode k : {kbEnd, kbBack, kbBack, TKeyCode('1'), TKeyCode('0'), kbEnter}) Ui().Key(k);
    });
    Ui().Run();
    ASSERT_EQ(CurrentBook->GetString(kBookSection, "MarginBottom"), "10");
    EXPECT_EQ(FooterNumbers(BookBytes()), Numbered(1, 11));
    // 40 lines at 9 a page are five pages, 1 to 5, and 30 lines are four, 6 to 9, so chapter three
    // starts at 10.
    EXPECT_EQ(FooterNumbers(ChapterBytes(3)), Numbered(10, 11));
    // Print range goes by those numbers too: pages 10 and 11 are chapter three's.
    OpenChapter(3);
    Ui().Command(cmPrintRange);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("10")) << Ui().Screen();
        EXPECT_TRUE(Ui().Contains("11")) << Ui().Screen();
        Ui().Key(kbEnter);
        Ui().Then([&] { Ui().Key(kbEnter); });  // what was printed
    });
    Ui().Run();
    EXPECT_EQ(ReadFile(out), ChapterBytes(3));
}

// NEXT goes on from the chapter before even if that one prints no numbers: its two pages count as
// 1 and 2, so 3 follows. An empty chapter uses up no number and hands its 7 on. In a chain the
// counts add up: 10, 11, 12.
TEST_F(PrintTest, StartPageNextEdgesAndRomanNumbers) {
    const std::string numbered = "PageNumbers=TRUE\r\n";
    struct Row {
        const char* name;
        std::vector<TChapterFile> chapters;
        int chapter;  // printed alone
        std::vector<std::string> numbers;
    } rows[] = {
        {"first chapter starts at 1", {{"One", Lines("a", 25), numbered + "StartPage=NEXT\r\n"}}, 1, {"1", "2"}},
        {"after a chapter without numbers, counted from 1",
         {{"One", Lines("a", 25), ""}, {"Two", Lines("b", 5), numbered + "StartPage=NEXT\r\n"}},
         2,
         {"3"}},
        {"after an empty chapter starting at 7",
         {{"One", "", numbered + "StartPage=7\r\n"}, {"Two", Lines("b", 5), numbered + "StartPage=NEXT\r\n"}},
         2,
         {"7"}},
        {"roman numbers go on",
         {{"One", Lines("a", 40), numbered + "StartPage=1\r\nPageNumberStyle=ROMAN\r\n"},
          {"Two", Lines("b", 5), numbered + "StartPage=NEXT\r\nPageNumberStyle=ROMAN\r\n"}},
         2,
         {"iv"}},
        {"a chain of three",
         {{"One", Lines("a", 5), numbered + "StartPage=10\r\n"},
          {"Two", Lines("b", 5), numbered + "StartPage=NEXT\r\n"},
          {"Three", Lines("c", 5), numbered + "StartPage=NEXT\r\n"}},
         3,
         {"12"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string book = WriteBook(
            "Title=Guide\r\nMargins=TRUE\r\nMarginRight=60\r\nMarginBottom=20\r\n"
            "LinesPerPage=22\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\n",
            r.chapters);
        Start({"/b=" + book});
        EXPECT_EQ(FooterNumbers(ChapterBytes(r.chapter)), r.numbers);
        // The book prints the same numbers for that chapter.
        const std::vector<std::string> all = FooterNumbers(BookBytes());
        // Without this stop, the subtraction from all.end() below could go before the start of the
        // vector, which is undefined.
        ASSERT_GE(all.size(), r.numbers.size());
        // The chapter under test is the last of its book in each row, so its numbers are the tail
        // of the book's list. A row with another chapter behind it would need a different
        // comparison.
        EXPECT_TRUE(std::equal(r.numbers.begin(), r.numbers.end(), all.end() - static_cast<long>(r.numbers.size())));
    }
}

}  // namespace lecterna
