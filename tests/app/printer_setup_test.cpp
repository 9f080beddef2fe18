// Printer setup on the memory driver: the Print Options dialog filled from the book, Cancel and OK, the
// book file rewritten and the chapters re-wrapped, missing keys, the printer port, and a book file that
// cannot be saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/printing/print_options_dialog.h"
#include "app/printing/print_settings.h"
#include "print_fixture.h"

namespace lecterna {

namespace {

using testing::ReadFile;

// 30 source lines of 145 characters, words of 10 with their space: one line each at the full width,
// three at 60 columns (60, 60 and 25 characters, the last ending in "end<n>").
std::string LongLines() {
    std::string text;
    for (int i = 10; i < 40; ++i) {
        std::string line;
        // The line numbers run from 10 to 39, two digits each, so "L10aaaaaa " is exactly 10
        // characters and six such words fill 60 columns. A number below 10 would make its words
        // shorter and shift the breaks.
        for (int w = 0; w < 14; ++w) line += "L" + std::to_string(i) + "aaaaaa ";
        text += line + "end" + std::to_string(i) + "\r\n";
    }
    return text;
}

// The width of the longest line of the open book's chapter index.
std::size_t Widest(int index) {
    std::size_t widest = 0;
    PChapter c = CurrentBook->Chapter(index);
    for (std::int32_t i = 0; i < c->Lines->Count; ++i) widest = std::max(widest, c->Line(i).size());
    return widest;
}

// Serves both as the file to open and as the bytes expected when nothing was saved. The comment
// line and the blanks in "[ BOOK ]" and "Title = Guide" do not survive a save, so even a save
// without a changed setting would show. Left 10 and Right 70 give a text width of 60.
const std::string kSetupBook =
    "; the guide, as a person wrote it\r\n"
    "[ BOOK ]\r\n"
    "Title = Guide\r\n"
    "LinesPerPage=66\r\n"
    "Margins = FALSE\r\n"
    "MarginLeft=10\r\n"
    "MarginRight=70\r\n"
    "MarginTop=3\r\n"
    "MarginBottom=60\r\n"
    "PageNumbers=FALSE\r\n"
    "Header=TRUE\r\n"
    "\r\n"
    "[Intro]\r\n"
    "FILE=ch1.txt\r\n"
    "Show=TRUE\r\n";

}  // namespace

// Adds the two steps these tests share: StartSetupBook puts a book with long lines on disk and
// opens it, and Setup takes the dialog from opening to closing. The keys or the step handed to
// Setup have to close the dialog, because the tests look at the file and the book as soon as Setup
// returns.
class PrinterSetupTest : public PrintTest {
protected:
    // Writes kSetupBook (or text) with a chapter of LongLines and starts with it open.
    std::string StartSetupBook(const std::string& text = kSetupBook, std::vector<std::string> more = {}) {
        folder.Write("ch1.txt", LongLines());
        const std::string book = folder.Write("book.bk", text);
        more.insert(more.begin(), "/b=" + book);
        Start(more);
        return book;
    }
    // Runs Printer setup: keys typed into the dialog, then step (if any) while it is still open.
    void Setup(std::vector<TKeyCode> keys, std::function<void()> step = {}) {
        Ui().Command(cmPrinterSetup);
        Ui().Then([this, keys, step] {
            ASSERT_TRUE(Ui().Contains(" Print Options "));
            for (TKeyCode k : keys) Ui().Key(k);
            // Queued after the keys, so the step runs once they have been handled and sees their
            // result, such as a message over the dialog.
            if (step) Ui().Then(step);
        });
        Ui().Run();
    }
};

TEST_F(PrinterSetupTest, DialogScreen) {
    StartSetupBook();
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        ExpectScreen(Ui().Driver(), "app_print_options");
        Ui().Key(kbEsc);
    });
    Ui().Run();
}

// A port is matched in either case, and both a missing key and an unknown value mark LPT1. The
// dialog is opened and cancelled once before the mark is read, so a cancelled opening must not
// disturb the choice.
TEST_F(PrinterSetupTest, PortIsPreselectedFromTheBook) {
    struct Row {
        const char* name;
        std::string portLine;
        const char* marked;
    } rows[] = {
        {"lpt3", "Port=lpt3\r\n", "(•) LPT3"},
        {"LPT2", "Port=LPT2\r\n", "(•) LPT2"},
        {"missing", "", "(•) LPT1"},
        {"other", "Port=PRN\r\n", "(•) LPT1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StartSetupBook("[BOOK]\r\nTitle=T\r\n" + r.portLine + "[Intro]\r\nFILE=ch1.txt\r\n");
        Setup({kbEsc}, {});
        Ui().Command(cmPrinterSetup);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(r.marked)) << Ui().Screen();
            Ui().Key(kbEsc);
        });
        Ui().Run();
    }
}

TEST_F(PrinterSetupTest, FieldsShowTheBookSettingsCut) {
    const std::string title(90, 't');
    // 12345 prints as 255 lines a page, so that is what the field shows (not its first three digits).
    StartSetupBook("[BOOK]\r\nLinesPerPage=12345\r\nMarginTop=4567\r\nTitle=" + title +
                   "\r\nPageNumbers=on\r\n[Intro]\r\nFILE=ch1.txt\r\n");
    const TPrintOptionsData data = ReadPrintOptions(*CurrentBook);
    EXPECT_EQ(data.LinesPerPage.Get(), "255");
    EXPECT_EQ(data.MarginTop.Get(), "255");
    EXPECT_EQ(data.Title.Get(), std::string(80, 't'));
    EXPECT_EQ(data.Flags, kUsePageNumbers);
    EXPECT_EQ(data.MarginLeft.Get(), "");
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        // The dialog's top left corner is at (11, 2); the lines-per-page field's text starts at (32, 7).
        EXPECT_EQ(Ui().Text(32, 7, 4), "255 ");
        EXPECT_TRUE(Ui().Contains("[X] Use Page Numbers"));
        Ui().Key(kbEsc);
    });
    Ui().Run();
}

TEST_F(PrinterSetupTest, CancelLeavesTheBookAsItWas) {
    const std::string book = StartSetupBook();
    const std::size_t lines = CurrentBook->Chapter(1)->Lines->Count;
    // Help and F1 show their boxes over the dialog, which stays until Esc.
    for (TKeyCode close : {kbEsc, kbAltH, kbF1}) {
        SCOPED_TRACE(close == kbEsc ? "Esc" : close == kbAltH ? "Help" : "F1");
        // Use Margins and the title are changed first, so that there is something to discard. With
        // Esc the dialog is already gone when the step runs; with Alt+H or F1 a box lies over it,
        // so the first Esc below closes the box and the second the dialog.
        Setup({kbAltM, kbAltI, 'X', close}, [&] {
            EXPECT_EQ(Ui().Contains("Top: empty lines at the top of a page."), close == kbAltH) << Ui().Screen();
            EXPECT_EQ(Ui().Contains(" Keys "), close == kbF1);
            Ui().Key(kbEsc);
            if (close != kbEsc) {
                Ui().Then([&] {
                    EXPECT_TRUE(Ui().Contains(" Print Options "));
                    Ui().Key(kbEsc);
                });
            }
        });
        EXPECT_FALSE(Ui().Contains(" Print Options "));
        EXPECT_EQ(ReadFile(book), kSetupBook);
        EXPECT_FALSE(CurrentBook->GetBoolean(kBookSection, "Margins"));
        EXPECT_EQ(CurrentBook->GetString(kBookSection, "Title"), "Guide");
        EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, lines);
    }
}

// Follows a change of margins to the places it must reach: the file, the lines in memory and the
// open window. Wrapping at 70 - 10 = 60 columns turns each of the 30 source lines into three,
// which makes 90, and switching margins off again must bring back 30.
TEST_F(PrinterSetupTest, OkWritesTheFileAndReWrapsTheOpenChapters) {
    const std::string book = StartSetupBook();
    OpenChapter(1);
    EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, 30);
    EXPECT_EQ(Widest(1), 145u);
    EXPECT_FALSE(Ui().Contains("end10"));  // past the window's right edge
    Setup({kbAltM, kbEnter});  // Use Margins on, left 10, right 70
    // A save writes the file anew in a plain form: the comment line is gone, so are the blanks
    // around names and "=", and an empty line follows each section. The keys keep their order, and
    // the chapter's FILE and Show are carried over.
    EXPECT_EQ(ReadFile(book),
              "[BOOK]\r\nTitle=Guide\r\nLinesPerPage=66\r\nMargins=TRUE\r\nMarginLeft=10\r\n"
              "MarginRight=70\r\n"
              "MarginTop=3\r\nMarginBottom=60\r\nPageNumbers=FALSE\r\nHeader=TRUE\r\n\r\n"
              "[Intro]\r\nFILE=ch1.txt\r\nShow=TRUE\r\n\r\n");
    EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, 90);
    EXPECT_EQ(Widest(1), 60u);
    EXPECT_TRUE(Ui().Contains("end10"));  // on the third line of the first source line
    EXPECT_FALSE(Ui().Contains("end39"));
    Ui().Key(kbCtrlPgDn);
    Ui().Run();
    EXPECT_TRUE(Ui().Contains("end39"));  // the window scrolls to the new last line

    Setup({kbAltM, kbEnter});  // and off again: the full width, the window still on the text
    EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, 30);
    EXPECT_TRUE(Ui().Contains("L39aaaaaa L39aaaaaa"));
    EXPECT_NE(ReadFile(book).find("Margins=FALSE\r\n"), std::string::npos);
}

// New keys go behind the last key of the BOOK section and not to the end of the file, where they
// would belong to the chapter.
TEST_F(PrinterSetupTest, MissingKeysAreAddedWhenTheyHoldASetting) {
    const std::string book = StartSetupBook("[BOOK]\r\nTitle=T\r\n[Intro]\r\nFILE=ch1.txt\r\n");
    Setup({kbAltM, kbAltL, '1', '0', kbAltR, '7', '0', kbEnter});
    // The page numbers stay off and the other fields empty: no key is added for them.
    EXPECT_EQ(ReadFile(book),
              "[BOOK]\r\nTitle=T\r\nMargins=TRUE\r\nMarginLeft=10\r\nMarginRight=70\r\n\r\n"
              "[Intro]\r\nFILE=ch1.txt\r\n\r\n");
    EXPECT_EQ(CurrentBook->WrapWidth(), 60);
    EXPECT_EQ(Widest(1), 60u);
}

TEST_F(PrinterSetupTest, LabelHotKeysWinOverTheStatusKeys) {
    // Alt+P is also the hidden status key of Print, enabled while a chapter window is open.
    const std::string book = StartSetupBook("[BOOK]\r\nTitle=T\r\n[Intro]\r\nFILE=ch1.txt\r\nShow=TRUE\r\n");
    OpenChapter(1);
    // If the status key won, Alt+P would ask for a print and "60" would be typed into the Right
    // field, so both settings are looked up in the saved file.
    Setup({kbAltR, '8', '0', kbAltP, '6', '0', kbEnter});
    const std::string saved = ReadFile(book);
    EXPECT_NE(saved.find("MarginRight=80\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LinesPerPage=60\r\n"), std::string::npos) << saved;
}

TEST_F(PrinterSetupTest, FocusStartsOnTheCheckBoxes) {
    const std::string book = StartSetupBook("[BOOK]\r\nPageNumbers=FALSE\r\n[Intro]\r\nFILE=ch1.txt\r\n");
    // No key moves the focus first, so the space bar reaches the control that has it when the
    // dialog opens, and the box it ticks is Use Page Numbers.
    Setup({' ', kbEnter});
    EXPECT_EQ(ReadFile(book), "[BOOK]\r\nPageNumbers=TRUE\r\n\r\n[Intro]\r\nFILE=ch1.txt\r\n\r\n");
}

TEST_F(PrinterSetupTest, PickedDestinationIsWhereJobsGoAndOnlyPortsAndQueuesAreWrittenBack) {
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        std::string portLine;  // in the saved file
        std::string destination;  // where Print all goes then; "out" for the /l= file, "other" for other.prn
    } rows[] = {
        {"another port", {kbAltE, '3', kbEnter}, "Port=LPT3\r\n", "LPT3"},
        {"left as shown", {kbAltE, kbEnter}, "Port=lpt2\r\n", "out"},
        {"away and back", {kbAltE, '1', 'f', kbEnter}, "Port=lpt2\r\n", "out"},
        {"the default queue", {kbAltS, kbEnter}, "Port=lp\r\n", "lp"},
        {"a queue typed", {kbAltS, kbAltQ, 'o', 'f', 'f', 'i', 'c', 'e', kbEnter}, "Port=lp:office\r\n", "lp:office"},
        {"another print file",
         {kbAltA, 'o', 't', 'h', 'e', 'r', '.', 'p', 'r', 'n', kbEnter},
         "Port=lpt2\r\n",
         "other"},
        {"a PDF file, its ending added",
         {kbAltD, kbAltA, 'o', 't', 'h', 'e', 'r', kbEnter},
         "Port=lpt2\r\n",
         "other.pdf"},
        {"a PDF file named as the print file", {kbAltD, kbEnter}, "Port=lpt2\r\n", "out.pdf"},
        {"a print file named .pdf",
         {kbAltA, 'o', 't', 'h', 'e', 'r', '.', 'p', 'd', 'f', kbEnter},
         "Port=lpt2\r\n",
         "other.pdf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string out = folder / "out.prn";
        const std::string book = StartSetupBook("[BOOK]\r\nPort=lpt2\r\n[Intro]\r\nFILE=ch1.txt\r\n", {"/l=" + out});
        Setup(r.keys);
        EXPECT_FALSE(Ui().Contains(" Error ")) << Ui().Screen();
        EXPECT_NE(ReadFile(book).find(r.portLine), std::string::npos) << ReadFile(book);
        const std::string expected = r.destination == "out"         ? out
                                     : r.destination == "other"     ? folder / "other.prn"
                                     : r.destination == "other.pdf" ? folder / "other.pdf"
                                     : r.destination == "out.pdf"   ? folder / "out.pdf"
                                                                    : r.destination;
        EXPECT_EQ(PrintAllDestinations(), std::vector<std::string>{expected});
    }
}

TEST_F(PrinterSetupTest, RadioShowsWherePagesReallyGo) {
    struct Row {
        const char* name;
        std::string portKey;
        std::vector<std::string> more;
        const char* marked;
        const char* field;  // the queue or path shown, "" for none
    } rows[] = {
        {"the book's port", "Port=LPT3\r\n", {}, "(\xE2\x80\xA2) LPT3", ""},
        {"/l= file over the book's port", "Port=LPT3\r\n", {"/l=out.prn"}, "(\xE2\x80\xA2) File", "out.prn"},
        {"/l= PDF file", "", {"--port=out.pdf"}, "(\xE2\x80\xA2) PDF file", "out.pdf"},
        {"/l= port", "", {"/l=lpt2"}, "(\xE2\x80\xA2) LPT2", ""},
        {"/l= queue", "", {"--port=lp:office"}, "(\xE2\x80\xA2) Spooler", "office"},
        {"the book's queue", "Port=lp:lab\r\n", {}, "(\xE2\x80\xA2) Spooler", "lab"},
        {"a book naming a file", "Port=" + (folder / "victim.prn") + "\r\n", {}, "(\xE2\x80\xA2) LPT1", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StartSetupBook("[BOOK]\r\n" + r.portKey + "[Intro]\r\nFILE=ch1.txt\r\n", r.more);
        Ui().Command(cmPrinterSetup);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(r.marked)) << Ui().Screen();
            if (*r.field) {
                EXPECT_TRUE(Ui().Contains(r.field)) << Ui().Screen();
            }
            Ui().Key(kbEsc);
        });
        Ui().Run();
    }
}

TEST_F(PrinterSetupTest, DestinationThatNamesNothingIsRefused) {
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        const char* message;
    } rows[] = {
        {"file without a path", {kbAltF, kbEnter}, "Path must name the print file."},
        {"PDF file without a path", {kbAltD, kbEnter}, "Path must name the PDF file."},
        {"paper nobody makes",
         {kbAltZ, 'n', 'a', 'p', 'k', 'i', 'n', kbEnter},
         "Paper size must be empty or A3, A4, A5, B5, Letter or Legal."},
        {"queue name with a slash",
         {kbAltS, kbAltQ, 'a', '/', 'b', kbEnter},
         "Queue must be a name of letters, digits, \"-\", \"_\" and \".\"."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string book = StartSetupBook();
        int boxes = 0;
        Setup(r.keys, [&] {
            EXPECT_TRUE(Ui().Contains(r.message)) << Ui().Screen();
            ++boxes;
            Ui().Key(kbEnter);
            Ui().Then([&] {
                EXPECT_TRUE(Ui().Contains(" Print Options "));
                Ui().Key(kbEsc);
            });
        });
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(ReadFile(book), kSetupBook);
        EXPECT_EQ(App().Printing.Destination, "");
    }
}

TEST_F(PrinterSetupTest, PaperSizeIsTheBooksPaperKey) {
    const std::string book = StartSetupBook("[BOOK]\r\nTitle=T\r\n[Intro]\r\nFILE=ch1.txt\r\n");
    Setup({kbAltZ, 'L', 'e', 't', 't', 'e', 'r', kbEnter});
    EXPECT_EQ(ReadFile(book), "[BOOK]\r\nTitle=T\r\nPaper=Letter\r\n\r\n[Intro]\r\nFILE=ch1.txt\r\n\r\n");
    // Shown again, and emptied it goes back to the system's paper.
    Setup({kbAltZ, kbEnd, kbBack, kbBack, kbBack, kbBack, kbBack, kbBack, kbEnter}, {});
    EXPECT_EQ(ReadFile(book), "[BOOK]\r\nTitle=T\r\nPaper=\r\n\r\n[Intro]\r\nFILE=ch1.txt\r\n\r\n");
}

TEST_F(PrinterSetupTest, PortPickedWithoutAKeyIsAdded) {
    const std::string book = StartSetupBook("[BOOK]\r\nTitle=T\r\n[Intro]\r\nFILE=ch1.txt\r\n");
    Setup({kbAltE, '2', kbEnter});
    EXPECT_EQ(ReadFile(book), "[BOOK]\r\nTitle=T\r\nPort=LPT2\r\n\r\n[Intro]\r\nFILE=ch1.txt\r\n\r\n");
    EXPECT_EQ(App().Printing.Destination, "LPT2");
}

// A failed save must leave the old file complete, whether it fails while the new text is written
// or while it is put in place. The new settings still hold in memory, so the open book and its
// file differ once the box is closed.
TEST_F(PrinterSetupTest, BookFileThatCannotBeSavedIsToldAndKeptWhole) {
    struct Row {
        const char* name;
        std::function<void(const std::string&)> spoil;
        const char* reason;  // the system's, on the line below the message
    } rows[] = {
        {"read-only file", [](const std::string& path) { ::chmod(path.c_str(), 0444); }, "permission denied."},
        {"replacing the file fails", [](const std::string&) { SetSaveFault(TSaveFault::Rename); },
         "input/output error."},
        {"the disk is full", [](const std::string&) { SetSaveFault(TSaveFault::Write); }, "no space left on device."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string book = StartSetupBook();
        r.spoil(book);
        int boxes = 0;
        Setup({kbAltM, kbEnter}, [&] {
            EXPECT_TRUE(Ui().Contains("Error saving book file.")) << Ui().Screen();
            EXPECT_TRUE(Ui().Contains(std::string("book.bk: ") + r.reason)) << Ui().Screen();
            ++boxes;
            Ui().Key(kbEnter);
        });
        EXPECT_EQ(boxes, 1);
        EXPECT_FALSE(Ui().Contains("Error saving book file."));
        EXPECT_EQ(ReadFile(book), kSetupBook);
        // In memory the settings are taken, and the chapters wrapped to them.
        EXPECT_TRUE(CurrentBook->GetBoolean(kBookSection, "Margins"));
        EXPECT_EQ(Widest(1), 60u);
        // Both are undone for the next row: the save fault stays set until it is cleared and would
        // hit that row's save too, and that row writes its book over this file, which may be
        // read-only.
        SetSaveFault(TSaveFault::None);
        ::chmod(book.c_str(), 0644);
    }
}

TEST_F(PrinterSetupTest, BracketThatWouldStartASectionIsRefused) {
    const std::string book = StartSetupBook();
    // The refusal keeps the bracket out of both the file and memory, where the title stays
    // "Guide", while the field keeps the typed text so that it can be corrected.
    Setup({kbAltI, '[', 'd', 'r', 'a', 'f', 't', ']', kbEnter}, [&] {
        EXPECT_TRUE(Ui().Contains("A setting cannot hold the character \"[\"."));
        Ui().Key(kbEnter);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Print Options "));
            EXPECT_TRUE(Ui().Contains("Title  [draft]"));  // what was typed is still there
            Ui().Key(kbEsc);
        });
    });
    EXPECT_EQ(ReadFile(book), kSetupBook);
    EXPECT_EQ(CurrentBook->GetString(kBookSection, "Title"), "Guide");
}

TEST_F(PrinterSetupTest, TitleTakesAtMostEightyCharacters) {
    const std::string book = StartSetupBook();
    // Typing replaces the old title, and five of the 85 letters find no room in the field.
    std::vector<TKeyCode> keys = {kbAltI};
    for (int i = 0; i < 85; ++i) keys.push_back('a' + i % 26);
    keys.push_back(kbEnter);
    Setup(keys);
    const std::string title = CurrentBook->GetString(kBookSection, "Title");
    EXPECT_EQ(title.size(), 80u);
    EXPECT_NE(ReadFile(book).find("Title=" + title + "\r\n"), std::string::npos);
}

TEST_F(PrinterSetupTest, SettingsThatCannotPrintAreRefusedWithTheValueThatWould) {
    struct Row {
        const char* name;
        std::string keys;  // Header and Footer of the book
        bool margins, numbers;
        const char *lines, *left, *right, *top, *bottom;
        const char* message;  // "" when accepted
        int field;
    } rows[] = {
        // Refused.
        {"not a number", "", true, false, "6x", "0", "80", "0", "60",
         "Lines Per Page must be a whole number from 0 to 255.", 0},
        {"over 255", "", false, false, "66", "0", "256", "0", "60", "Right must be a whole number from 0 to 255.", 2},
        {"right below left", "", true, false, "66", "72", "8", "0", "60",
         "Right must be greater than Left: 73 or more.", 2},
        {"right equal to left", "", true, false, "66", "10", "10", "0", "60",
         "Right must be greater than Left: 11 or more.", 2},
        {"left 255", "", true, false, "0", "255", "255", "0", "60",
         "Left must be less than 255, so Right can be greater.", 1},
        {"bottom above top and header", "Header=TRUE\r\nFooter=TRUE\r\n", true, false, "66", "0", "80", "50", "10",
         "A page has no room for text: Bottom must be 53 or more with Top 50.", 4},
        {"bottom on the first body line", "Header=TRUE\r\nFooter=TRUE\r\n", true, false, "66", "0", "80", "50", "52",
         "A page has no room for text: Bottom must be 53 or more with Top 50.", 4},
        {"empty bottom", "", true, false, "66", "10", "70", "3", "",
         "A page has no room for text: Bottom must be 3 or more with Top 3.", 4},
        {"a chapter's page number line counts", "", true, false, "66", "0", "80", "10", "10",
         "A page has no room for text: Bottom must be 12 or more with Top 10.", 4},
        {"top leaves no page", "Header=TRUE\r\nFooter=TRUE\r\n", true, true, "66", "0", "80", "255", "255",
         "A page has no room for text: Top must be 252 or less.", 3},
        {"top below the bottom of a full page", "Header=TRUE\r\nFooter=TRUE\r\n", true, true, "66", "5", "75", "70",
         "60", "A page has no room for text: Top must be 57 or less with Bottom 60.", 3},
        // Accepted edges.
        {"the guide's settings", "Header=TRUE\r\nFooter=TRUE\r\n", true, true, "66", "10", "70", "3", "60", "", -1},
        {"one body line", "Header=TRUE\r\nFooter=TRUE\r\n", true, false, "66", "0", "80", "50", "53", "", -1},
        {"page exactly full", "Footer=TRUE\r\n", true, true, "66", "0", "80", "3", "64", "", -1},
        // Pages longer than Lines Per Page print as they stand.
        {"bottom beyond the page", "", true, false, "30", "0", "80", "0", "60", "", -1},
        {"the footer's number line makes the page long", "Footer=TRUE\r\n", true, true, "66", "0", "80", "3", "65", "",
         -1},
        {"bottom at the page length", "", true, false, "66", "0", "80", "0", "66", "", -1},
        {"top past the page length", "Header=TRUE\r\n", true, false, "20", "0", "80", "30", "40", "", -1},
        {"right one past left", "", true, false, "66", "72", "73", "0", "60", "", -1},
        {"no page length fills nothing", "", true, false, "", "0", "80", "0", "200", "", -1},
        {"margins off: their values do not print", "Header=TRUE\r\n", false, false, "1", "72", "8", "50", "0", "", -1},
        {"blanks around a number", "", true, false, " 66", "0", "80 ", "0", "60", "", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Chapter 2 numbers its pages when printed alone.
        folder.Write("ch1.txt", "text\r\n");
        const std::string numbered =
            std::string(r.name).find("chapter") != std::string::npos ? "PageNumbers=TRUE\r\n" : "";
        const std::string path = folder.Write(
            "check.bk", "[BOOK]\r\n" + r.keys + "[One]\r\nFILE=ch1.txt\r\n[Two]\r\nFILE=ch1.txt\r\n" + numbered);
        std::unique_ptr<TBook> book = TBook::Init(path);
        ASSERT_TRUE(book);
        TPrintOptionsData data;
        data.Flags = (r.margins ? kUseMargins : 0) | (r.numbers ? kUsePageNumbers : 0);
        data.LinesPerPage.Set(r.lines);
        data.MarginLeft.Set(r.left);
        data.MarginRight.Set(r.right);
        data.MarginTop.Set(r.top);
        data.MarginBottom.Set(r.bottom);
        const TPrintOptionsProblem problem = CheckPrintOptions(data, *book);
        EXPECT_EQ(problem.Message, r.message);
        EXPECT_EQ(problem.Field, r.field);
    }
}

// Numbers the book file holds in the other forms it reads are offered in the form the dialog writes, and
// pass its check; a text that is no number stays as it is, to be refused.
TEST_F(PrinterSetupTest, StoredNumberFormsAreShownAsTheDialogWritesThem) {
    struct Row {
        const char* stored;
        const char* shown;
        bool accepted;
    } rows[] = {{"$42", "66", true}, {"+5", "5", true},  {"$46", "70", true}, {"300", "255", true},
                {"-3", "0", true},   {" 7 ", "7", true}, {"", "", true},      {"6x", "6x", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        folder.Write("ch1.txt", "text\r\n");
        const std::string path = folder.Write("stored.bk", std::string("[BOOK]\r\nMargins=TRUE\r\nMarginRight=80\r\n") +
                                                               "MarginBottom=60\r\nLinesPerPage=" + r.stored +
                                                               "\r\n[One]\r\nFILE=ch1.txt\r\n");
        std::unique_ptr<TBook> book = TBook::Init(path);
        ASSERT_TRUE(book);
        TPrintOptionsData data = ReadPrintOptions(*book);
        EXPECT_EQ(data.LinesPerPage.Get(), std::string(r.shown).substr(0, 3));
        EXPECT_EQ(CheckPrintOptions(data, *book).Message.empty(), r.accepted);
    }
}

TEST_F(PrinterSetupTest, RefusedSettingsKeepTheDialogOpenOnTheFieldToFix) {
    const std::string book = StartSetupBook();
    // Use Margins on, Bottom cut to 1 below Top 3 and the header.
    Setup({kbAltM, kbAltB, kbEnd, kbBack, kbBack, '1', kbEnter}, [&] {
        EXPECT_TRUE(Ui().Contains("A page has no room for text: Bottom must be 4 or more with Top 3."))
            << Ui().Screen();
        Ui().Key(kbEnter);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains(" Print Options "));
            EXPECT_TRUE(Ui().Contains("[X] Use Margins"));
            EXPECT_EQ(Ui().Text(47, 8, 4), "1   ");  // the bottom field as typed
            // The focus is on Bottom: what is typed now replaces its text.
            Ui().Key('6');
            Ui().Key('0');
            Ui().Key(kbEnter);
        });
    });
    // Bottom was 60 before as well, so this line alone would not show that the second Enter was
    // accepted. Margins being on, in memory and in the file, does.
    EXPECT_EQ(CurrentBook->GetString(kBookSection, "MarginBottom"), "60");
    EXPECT_TRUE(CurrentBook->GetBoolean(kBookSection, "Margins"));
    EXPECT_NE(ReadFile(book).find("Margins=TRUE"), std::string::npos);
}

// Top 50 and Bottom 10 with Header and Footer are figures the dialog refuses, yet a book file can
// hold them. The book still has to load with its chapter's lines, and printing has to report the
// lack of room once, before a print file is created.
TEST_F(PrinterSetupTest, BookAlreadyHoldingSettingsWithoutRoomLoadsButPrintsNothing) {
    const std::string out = folder / "out.prn";
    StartSetupBook(
        "[BOOK]\r\nMargins=TRUE\r\nHeader=TRUE\r\nFooter=TRUE\r\nMarginTop=50\r\n"
        "MarginBottom=10\r\nMarginRight=80\r\nLinesPerPage=66\r\n[Intro]\r\nFILE=ch1.txt\r\n",
        {"/l=" + out});
    ASSERT_TRUE(CurrentBook);
    EXPECT_GT(CurrentBook->Chapter(1)->Lines->Count, 0);
    int boxes = 0;
    Ui().Command(cmPrintAll);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("Nothing was printed: a page has no room for text (Top 50, Bottom 10)."))
            << Ui().Screen();
        ++boxes;
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(::access(out.c_str(), F_OK), 0);
}

// SetData and GetData carry the whole dialog as one record, so TPrintOptionsData has to match the
// controls in size and order. The fields get different values and one is left empty, so a field
// that is shifted or has the wrong length would come back changed.
TEST(PrintOptionsDialog, RecordMatchesTheControls) {
    TPrintOptionsDialog dialog;
    EXPECT_EQ(dialog.DataSize(), kPrintOptionsDataSize);
    TPrintOptionsData in;
    in.Flags = kUseMargins;
    in.MarginRight.Set("70");
    in.Destination.Port = 4;
    in.Destination.Queue.Set("office");
    in.Destination.Path.Set("/tmp/out.prn");
    in.Title.Set("Guide");
    dialog.SetData(&in);
    TPrintOptionsData out;
    dialog.GetData(&out);
    EXPECT_EQ(out.Flags, kUseMargins);
    EXPECT_EQ(out.MarginRight.Get(), "70");
    EXPECT_EQ(out.Destination.Port, 4);
    EXPECT_EQ(out.Destination.Queue.Get(), "office");
    EXPECT_EQ(out.Destination.Path.Get(), "/tmp/out.prn");
    EXPECT_EQ(out.Title.Get(), "Guide");
    EXPECT_EQ(out.LinesPerPage.Get(), "");
}

}  // namespace lecterna
