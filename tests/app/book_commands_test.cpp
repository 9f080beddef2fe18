// Opening and closing books on the memory driver: the book option in its forms, books that cannot be
// opened and the messages that say why, the Index menu, chapter windows and Close Book.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/help/user_guide.h"
#include "objects/heap.h"
#include "reading_fixture.h"
#include "system/path.h"
#include "system/program_files.h"
#include "tui/button.h"
#include "tui/menu_bar.h"

namespace lecterna {
namespace {

constexpr const char* kBarWithoutBook = "  File  Edit  Window  Help ";
constexpr const char* kBarWithBook = "  File  Index  Edit  Window  Help ";

// The names and commands of the Index submenu's items.
std::vector<std::pair<std::string, TCommand>> IndexItems(TLoggingApp& app) {
    std::vector<std::pair<std::string, TCommand>> items;
    if (!app.IndexMenuItem || !app.IndexMenuItem->SubMenu) return items;
    for (PMenuItem i = app.IndexMenuItem->SubMenu->Items; i; i = i->Next) items.emplace_back(i->Name, i->Command);
    return items;
}

// The chapter window in front, or nullptr.
TChapterWindow* Front() { return dynamic_cast<TChapterWindow*>(Desktop->First()); }

bool BookCommandsEnabled() {
    return TView::CommandEnabled(cmCloseBook) && TView::CommandEnabled(cmSearch) && TView::CommandEnabled(cmSearchNext);
}

TEST_F(ReadingTest, BookOptionFormsOpenTheBook) {
    std::string path = WriteNumberedBook("sub/guide.bk", 2);
    struct Row {
        const char* name;
        std::string arg;
        bool fromFolder;  // the current folder is the temporary folder, so the path may be relative
    } rows[] = {
        {"/b= absolute", "/b=" + path, false},     {"/B= relative", "/B=sub/guide.bk", true},
        {"-b= relative", "-b=sub/guide.bk", true}, {"--book= absolute", "--book=" + path, false},
        {"bare path", "sub/guide.bk", true},       {"dotted relative", "/b=./sub/../sub/guide.bk", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ChDir(r.fromFolder ? folder.Path() : "/");
        Start({r.arg});
        ASSERT_NE(CurrentBook, nullptr);
        EXPECT_TRUE(startScreens.empty());  // no box on the way
        EXPECT_EQ(CurrentBook->FileName, path);  // read from its full path
        EXPECT_EQ(GetCurDir(), folder / "sub");  // its folder is current
        EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, 3);  // relative chapter files found
        EXPECT_EQ(Bar().substr(0, 34), kBarWithBook);
        EXPECT_TRUE(BookCommandsEnabled());
        App().CloseBook();
    }
}

TEST_F(ReadingTest, LaterBookOptionWins) {
    // Were the first one opened, its missing chapter file would show a box.
    std::string a = WriteBook("a.bk", {{"Only", ""}});
    std::remove((folder / "ch1.txt").c_str());
    std::string b = WriteBook("b/b.bk", {{"Only", "text"}});
    Start({"/b=" + a, "/b=" + b});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, b);
    EXPECT_TRUE(startScreens.empty());
}

// Paths are taken whole: a 200-character one opens, and one that merely begins with another book's path
// never opens that book (whose next Printer setup would rewrite the wrong file).
TEST_F(ReadingTest, BookPathsAreTakenWhole) {
    std::string sub = "long";
    while (folder.Path().size() + sub.size() < 130) sub += "/" + std::string(30, 'd');
    const std::string name = std::string(200 - folder.Path().size() - sub.size() - 5, 'n') + ".bk";
    const std::string path = WriteBook(sub + "/" + name, {{"C", "x"}});
    ASSERT_EQ(path.size(), 200u);
    Start({"/b=" + path});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, path);
    EXPECT_EQ(CurrentBook->Chapter(1)->Line(0), "x");
    App().CloseBook();

    const std::string book = WriteBook(std::string(79 - folder.Path().size() - 4, 'b') + ".bk", {{"C", "x"}});
    ASSERT_EQ(book.size(), 79u);  // the length paths used to be cut to
    Start({"/b=" + book + ".orig"});
    EXPECT_EQ(CurrentBook, nullptr);
    ASSERT_EQ(startScreens.size(), 1u);
    EXPECT_NE(startScreens[0].find("Error opening book file."), std::string::npos);
}

TEST_F(ReadingTest, BookThatCannotBeOpenedSaysWhyAndLeavesNoBook) {
    // The message, then on a line of its own the file and why.
    struct Row {
        const char* name;
        std::string path;
        const char* message;
        std::string detail;
    } rows[] = {
        {"missing file", folder / "missing.bk", "Error opening book file.", ": not found."},
        {"missing folder", folder / "nowhere/guide.bk", "Error opening book file.", ": not found."},
        {"a folder", folder.Path(), "Error opening book file.", ": a folder."},
        {"a device", "/dev/null", "Error opening book file.", ": not a regular file."},
        {"syntax error", folder.Write("bad.bk", "[BOOK]\r\nTitle=x\r\nno equals here\r\n"),
         "Error in book file, line 3.", ": a line without \"=\"."},
        {"no BOOK section", folder.Write("nobook.bk", "[Chapter]\r\nFILE=x.txt\r\n"),
         "Not a book file: no BOOK section.", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ChDir("/");
        Start({"/b=" + r.path});
        ASSERT_TRUE(Ui().Ok());  // the program goes on
        ASSERT_EQ(startScreens.size(), 1u);
        const std::string& box = startScreens[0];
        EXPECT_NE(box.find(r.message), std::string::npos) << box;
        // The path may wrap in the box: its last part and the reason stand on the line below the message.
        const std::string tail = r.path.substr(r.path.rfind('/') + 1) + r.detail;
        EXPECT_NE(box.find(tail), std::string::npos) << tail << "\n" << box;
        EXPECT_GT(box.find(tail), box.find(r.message));
        EXPECT_NE(box.find(" Error "), std::string::npos);
        EXPECT_NE(box.find("OK"), std::string::npos);
        EXPECT_EQ(box.find("Loading documentation files."), std::string::npos);  // the notice went first
        EXPECT_EQ(CurrentBook, nullptr);
        EXPECT_EQ(Bar().substr(0, 27), kBarWithoutBook);
        EXPECT_FALSE(TView::CommandEnabled(cmCloseBook));
        EXPECT_FALSE(TView::CommandEnabled(cmSearch));
    }
}

// A book that fails to open, chosen through Open (F3) or given to LoadBook, leaves the open one as it
// was: its windows, its Index, its folder current.
TEST_F(ReadingTest, FailedOpenKeepsTheOpenBook) {
    std::string good = WriteNumberedBook("good/good.bk", 2);
    std::string bad = folder.Write("bad/bad.bk", "not a book\r\n");
    Start({"/b=" + good});
    Ui().Command(1102);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    PBook open = CurrentBook;
    for (const std::string& path : {bad, folder / "missing.bk"}) {
        SCOPED_TRACE(path);
        std::string shown;
        Ui().Then([&] { shown = Ui().Screen(); });
        App().LoadBook(path);
        EXPECT_TRUE(shown.find("Error in book file, line 1.") != std::string::npos ||
                    shown.find("Error opening book file.") != std::string::npos)
            << shown;
        EXPECT_EQ(CurrentBook, open);
        ASSERT_NE(Front(), nullptr);
        EXPECT_EQ(Front()->Title, "Chapter 2");
        EXPECT_EQ(App().WindowCount, 1);
        EXPECT_EQ(Bar().substr(0, 34), kBarWithBook);
        EXPECT_TRUE(BookCommandsEnabled());
        EXPECT_EQ(GetCurDir(), folder / "good");
    }
    // And a good one still replaces it.
    App().LoadBook(WriteNumberedBook("other.bk", 1));
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->Count(), 2);
    EXPECT_EQ(Front(), nullptr);
}

TEST_F(ReadingTest, MissingChapterFileIsReportedAfterTheLoadAndTheBookOpens) {
    std::string path = WriteBook("book.bk", {{"Here", "text\r\n"}, {"Gone", ""}, {"Also here", "more\r\n"}});
    std::remove((folder / "ch2.txt").c_str());
    Start({"/b=" + path});
    ASSERT_EQ(startScreens.size(), 1u);
    const std::string& box = startScreens[0];
    EXPECT_NE(box.find("Error opening chapter file."), std::string::npos) << box;
    EXPECT_NE(box.find("ch2.txt: not found."), std::string::npos) << box;
    EXPECT_NE(box.find("Cancel"), std::string::npos);
    EXPECT_EQ(box.find("OK"), std::string::npos);
    EXPECT_EQ(box.find("Loading documentation files."), std::string::npos) << box;  // the notice went first
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->Chapter(2)->Lines->Count, 0);
    EXPECT_EQ(CurrentBook->Chapter(3)->Lines->Count, 1);
    EXPECT_FALSE(Ui().Contains("Loading"));  // gone once the book is open
    // The empty chapter's window opens and shows nothing.
    Ui().Command(1102);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Gone");
}

// A compressed chapter file cut short is named with its reason, and keeps the lines before the cut: the
// box tells a reading error and has OK, as the chapter opens.
TEST_F(ReadingTest, DamagedCompressedChapterIsReportedWithItsReason) {
    std::string path = WriteBook("book.bk", {{"Packed", ""}});
    std::string text = testing::ReadFile(path);
    text.replace(text.find("FILE=ch1.txt"), 12, "FILE=ch1.txt.gz");
    folder.Write("book.bk", text);
    folder.Write("ch1.txt.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10));
    Start({"/b=" + path});
    ASSERT_EQ(startScreens.size(), 1u);
    EXPECT_NE(startScreens[0].find("ch1.txt.gz: the compressed data is cut short."), std::string::npos)
        << startScreens[0];
    EXPECT_NE(startScreens[0].find("Error reading chapter file."), std::string::npos) << startScreens[0];
    EXPECT_NE(startScreens[0].find("OK"), std::string::npos) << startScreens[0];
    EXPECT_EQ(startScreens[0].find("Cancel"), std::string::npos) << startScreens[0];
    ASSERT_NE(CurrentBook, nullptr);
}

// Every chapter file that cannot be opened is named, with why, in one box after the load; past a few the
// rest are counted.
TEST_F(ReadingTest, ChapterFailuresAreListedInOneBox) {
    std::vector<TChapterSpec> chapters;
    for (int i = 1; i <= 12; ++i) chapters.push_back({"Chapter " + std::to_string(i), "text\r\n"});
    std::string path = WriteBook("book.bk", chapters);
    std::string text = testing::ReadFile(path);
    // ch2: missing; ch3: a folder; ch4: a device; ch5 .. ch12: missing.
    std::remove((folder / "ch2.txt").c_str());
    std::remove((folder / "ch3.txt").c_str());
    ASSERT_EQ(::mkdir((folder / "ch3.txt").c_str(), 0755), 0);
    text.replace(text.find("FILE=ch4.txt"), 12, "FILE=/dev/null");
    for (int i = 5; i <= 12; ++i) std::remove((folder / ("ch" + std::to_string(i) + ".txt")).c_str());
    folder.Write("book.bk", text);
    Start({"/b=" + path});
    ASSERT_EQ(startScreens.size(), 1u) << "one box for them all";
    const std::string& box = startScreens[0];
    std::size_t at = box.find("Error opening chapter file.");
    ASSERT_NE(at, std::string::npos) << box;
    for (const char* line : {"ch2.txt: not found.", "ch3.txt: a folder.", "/dev/null: not a regular file.",
                             "ch5.txt: not found.", "ch9.txt: not found.", "And 3 more."}) {
        std::size_t next = box.find(line, at);
        EXPECT_NE(next, std::string::npos) << line << "\n" << box;
        at = next == std::string::npos ? at : next;
    }
    EXPECT_EQ(box.find("ch10.txt"), std::string::npos) << box;
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->Chapter(1)->Lines->Count, 1);
}

// On a 40x12 terminal the dialogs made for 80x25 are cut to the desktop with their default and Cancel
// buttons whole on screen: Tab reaches Cancel, Enter on it cancels, and Esc cancels.
TEST_F(ReadingTest, DialogsOnASmallScreenKeepTheirButtons) {
    struct Row {
        const char* name;
        TKeyCode key;
        const char* title;
        const char* defaultButton;
    } rows[] = {
        {"Search", kbAltS, " Search ", "Ok"},
        {"Open", kbF3, " Open Book ", "Open"},
    };
    std::function<void(int)> tab;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Start({"/b=" + WriteNumberedBook("book.bk", 2)}, 40, 12);
        for (TKeyCode end : {kbEsc, kbTab}) {
            bool shown = false;
            Ui().Key(r.key);
            Ui().Then([&] {
                shown = true;
                ASSERT_TRUE(Ui().Contains(r.title)) << Ui().Screen();
                auto* dialog = dynamic_cast<TGroup*>(Desktop->First());
                ASSERT_NE(dialog, nullptr);
                EXPECT_LE(dialog->Origin.X + dialog->Size.X, 40);
                EXPECT_LE(dialog->Origin.Y + dialog->Size.Y, Desktop->Size.Y);
                for (const char* button : {r.defaultButton, "Cancel"}) {
                    int x = -1, y = -1;
                    ASSERT_TRUE(Ui().Driver().Find(std::string(button) + " ", x, y)) << button << "\n" << Ui().Screen();
                    EXPECT_LT(x + 9, 40) << button;
                    EXPECT_LT(y + 1, 11) << button;  // its shadow row above the status line
                }
                if (end == kbEsc) {
                    Ui().Key(kbEsc);
                } else {
                    // Tab, one key at a time, until Cancel has the focus.
                    tab = [&, dialog](int left) {
                        auto* focused = dynamic_cast<TButton*>(dialog->Current);
                        if (focused && focused->Command == cmCancel) {
                            Ui().Key(kbEnter);
                        } else if (left == 0) {
                            ADD_FAILURE() << "Tab does not reach Cancel";
                            Ui().Key(kbEsc);
                        } else {
                            Ui().Key(kbTab);
                            Ui().Then([&, left] { tab(left - 1); });
                        }
                    };
                    tab(8);
                }
            });
            Ui().Run();
            EXPECT_TRUE(shown);
            EXPECT_FALSE(Ui().Contains(r.title)) << Ui().Screen();
            EXPECT_EQ(CurrentBook->Count(), 3);  // nothing opened or searched
            EXPECT_TRUE(App().Search.Text.empty());
        }
    }
}

TEST_F(ReadingTest, IndexListsShownChaptersWithTheirCommands) {
    std::string forty = "A chapter name of exactly forty letters.";
    std::string thirtyOne = "Thirty-one characters, exactly.";
    ASSERT_EQ(forty.size(), 40u);
    ASSERT_EQ(thirtyOne.size(), 31u);
    std::string path =
        WriteBook("book.bk", {{"~P~reface", "p"}, {"Hidden", "h", false}, {forty, "f"}, {thirtyOne, "t"}});
    Start({"/b=" + path});
    auto items = IndexItems(App());
    std::vector<std::pair<std::string, TCommand>> expected = {
        {"~P~reface", 1101}, {"A chapter name of exactly f...", 1103}, {thirtyOne, 1104}};
    EXPECT_EQ(items, expected);
    // The hidden chapter is still a chapter: its command opens it.
    Ui().Command(1102);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Hidden");
}

TEST_F(ReadingTest, BookWithIndexMenuScreen) {
    std::string path = WriteBook("book.bk", {{"~P~reface", "p"},
                                             {"~G~etting started", "g"},
                                             {"Hidden notes", "h", false},
                                             {"~R~eading, searching and printing a book", "r"}});
    Start({"/b=" + path});
    Ui().Key(kbAltI);
    Ui().Then([&] { ExpectScreen(Ui().Driver(), "app_index_menu"); });
    Ui().Run();
}

TEST_F(ReadingTest, EmptyIndexStillHasItsMenu) {
    std::string path = WriteBook("book.bk", {{"One", "1", false}, {"Two", "2", false}});
    Start({"/b=" + path});
    EXPECT_EQ(Bar().substr(0, 34), kBarWithBook);
    ASSERT_NE(App().IndexMenuItem, nullptr);
    EXPECT_TRUE(IndexItems(App()).empty());
    Ui().Key(kbAltI);
    Ui().Key(kbEnter);
    Ui().Key(kbEsc);
    Ui().Run();
    EXPECT_EQ(Front(), nullptr);
}

TEST_F(ReadingTest, EveryChapterOpensFromTheIndex) {
    Start({"/b=" + WriteNumberedBook("big.bk", 150, 1)});
    auto items = IndexItems(App());
    ASSERT_EQ(items.size(), 150u);
    EXPECT_EQ(items[99].second, 1200);
    // Past the 100th chapter the commands lie above every other range, each its own.
    EXPECT_EQ(items[100].second, ChapterCommand(101));
    EXPECT_GT(items[100].second, cmAbout);
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_GT(items[i].second, items[i - 1].second);
    // The last item, chosen in the menu.
    Ui().Key(kbAltI);
    Ui().Key(kbEnd);
    Ui().Key(kbEnter);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Chapter 150");
    for (int chapter : {100, 101, 120}) {
        SCOPED_TRACE(chapter);
        Ui().Command(items[static_cast<std::size_t>(chapter - 1)].second);
        Ui().Run();
        ASSERT_NE(Front(), nullptr);
        EXPECT_EQ(Front()->Title, "Chapter " + std::to_string(chapter));
    }
    // Commands between the two ranges, and past the book's last chapter, name none.
    for (TCommand none : {TCommand(1201), TCommand(1220), TCommand(cmFarChapterBase + 100), ChapterCommand(151)}) {
        Ui().Command(none);
        Ui().Run();
    }
    EXPECT_EQ(App().WindowCount, 4);
}

TEST_F(ReadingTest, ChapterCommandsOutsideTheBookDoNothing) {
    Start({"/b=" + WriteNumberedBook("book.bk", 3)});
    for (int index : {0, 4, 5, 100}) {
        SCOPED_TRACE(index);
        App().ShowChapter(static_cast<std::uint16_t>(cmChapterBase + index));
        EXPECT_EQ(Front(), nullptr);
        EXPECT_EQ(App().WindowCount, 0);
    }
    App().CloseBook();
    App().ShowChapter(1101);  // no book at all
    EXPECT_EQ(Front(), nullptr);
}

TEST_F(ReadingTest, ChapterWindowsStepInAndComeForward) {
    Start({"/b=" + WriteNumberedBook("book.bk", 3)});
    EXPECT_FALSE(TView::CommandEnabled(cmCloseAll));
    Ui().Key(kbAltI);
    Ui().Key(kbEnter);  // the first item: Chapter 1
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    TChapterWindow* first = Front();
    EXPECT_EQ(first->Title, "Chapter 1");
    EXPECT_EQ(first->GetBounds(), Desktop->GetExtent());
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    EXPECT_TRUE(TView::CommandEnabled(cmCloseAll));
    Ui().Command(1102);
    Ui().Command(1103);
    Ui().Run();
    TChapterWindow* third = Front();
    EXPECT_EQ(third->Title, "Chapter 3");
    EXPECT_EQ(third->Origin, TPoint(2, 2));  // two windows before it
    EXPECT_EQ(third->Size, Desktop->Size - TPoint(2, 2));
    EXPECT_EQ(App().WindowCount, 3);
    // Chapter 1 again: its window comes forward, no new one opens.
    Ui().Command(1101);
    Ui().Run();
    EXPECT_EQ(Front(), first);
    EXPECT_EQ(App().WindowCount, 3);
    EXPECT_EQ(Desktop->Count(), 4);  // three windows and the background
}

// A chapter window that memory cannot take: the out-of-memory box, no window, the count and the window
// commands as they were; once memory is back the chapter opens.
TEST_F(ReadingTest, ChapterWindowRefusedForLackOfMemoryShowsTheBox) {
    Start({"/b=" + WriteNumberedBook("book.bk", 2)});
    std::string box;
    {
        THeapLimitScope cap(HeapUsed() + kSafetyPoolSize / 2);  // inside the safety pool: memory is low
        ASSERT_TRUE(LowMemory());
        Ui().Command(1101);
        Ui().Then([&] {
            box = Ui().Screen();
            Ui().Key(kbEnter);
        });
        Ui().Run();
    }
    EXPECT_NE(box.find("Out of memory."), std::string::npos) << box;
    EXPECT_NE(box.find("Try closing some windows."), std::string::npos) << box;
    EXPECT_EQ(Front(), nullptr);
    EXPECT_EQ(App().WindowCount, 0);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmCloseAll));
    EXPECT_FALSE(Ui().Contains("Out of memory."));
    Ui().Command(1101);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(App().WindowCount, 1);
}

// A chapter with characters that do not show as themselves says how many at its first opening, and only
// then: on a UTF-8 terminal the bytes that are no UTF-8 (every character shows), elsewhere the characters
// code page 437 lacks.
TEST_F(ReadingTest, FirstOpeningTellsOfCharactersThatCannotBeShown) {
    struct TRow {
        const char* name;
        bool utf8;
        const char* bookKeys;
        const char* text;
        const char* box;  // nullptr: none
    };
    const TRow rows[] = {
        {"UTF-8 terminal", true, "", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\r\n", nullptr},
        {"UTF-8 terminal, bytes no UTF-8", true, "Encoding=UTF-8\r\n", "caf\xC3\xA9 \xE4\xB8\xAD \xFF\xFE\r\n",
         "2 characters of this chapter cannot be shown: they are not UTF-8."},
        {"LANG=C", false, "", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\r\n",
         "2 characters of this chapter cannot be shown and read as \"?\"."},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        Start({"/b=" + WriteBook("book.bk", {{"Wide", row.text}, {"Plain", "x\r\n"}}, row.bookKeys)});
        ASSERT_NE(CurrentBook, nullptr);
        Ui().Driver().SetUtf8(row.utf8);
        std::string box;
        Ui().Command(1101);
        Ui().Then([&] {
            box = Ui().Screen();
            if (row.box) Ui().Key(kbEnter);
        });
        Ui().Run();
        if (!row.box) {
            EXPECT_EQ(box.find("cannot be shown"), std::string::npos) << box;
            continue;
        }
        EXPECT_NE(box.find(row.box), std::string::npos) << box;
        ASSERT_NE(Front(), nullptr);
        EXPECT_NE(Ui().Screen().find("caf"), std::string::npos);
        Ui().Command(cmClose);
        Ui().Command(1101);  // again: no box
        Ui().Command(1102);  // nothing to tell
        Ui().Run();
        EXPECT_EQ(App().WindowCount, 2);
        EXPECT_EQ(Ui().Screen().find("cannot be shown"), std::string::npos);
    }
}

// A book file's chapter names are code page 437: the Index menu and the window title show their letters.
TEST_F(ReadingTest, ChapterNamesOfABookFileShowTheirLetters) {
    Start({"/b=" + WriteBook("book.bk", {{"\x9A"
                                          "ber K\x94ln",
                                          "x\r\n"}})});
    ASSERT_NE(CurrentBook, nullptr);
    Ui().Command(1101);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_TRUE(Ui().Row(1).find("\u00dcber K\u00f6ln") != std::string::npos) << Ui().Row(1);
    Ui().Key(kbAltI);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("\u00dcber K\u00f6ln"));
        Ui().Key(kbEsc);
    });
    Ui().Run();
}

// On a terminal that cannot show every character (LANG=C) the box counts what it cannot show, once a run;
// on one that can, there is none.
TEST_F(ReadingTest, ATerminalThatCannotShowCharactersTellsOnceARun) {
    const std::string book = WriteBook("book.bk", {{"Accents",
                                                    "caf\x82 na\x8B"
                                                    "ve\r\n"},
                                                   {"More",
                                                    "\x81"
                                                    "ber\r\n"},
                                                   {"Plain", "x\r\n"}});
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8 terminal" : "LANG=C");
        Start({"/b=" + book});
        ASSERT_NE(CurrentBook, nullptr);
        Ui().Driver().SetUtf8(utf8);
        std::string box;
        Ui().Command(1103);  // plain: nothing to tell
        Ui().Command(1101);
        Ui().Then([&] {
            box = Ui().Screen();
            Ui().Key(kbEnter);
        });
        Ui().Run();
        if (utf8)
            EXPECT_EQ(box.find("cannot be shown"), std::string::npos) << box;
        else
            EXPECT_NE(box.find("2 characters of this chapter cannot be shown on this terminal."), std::string::npos)
                << box;
        Ui().Command(1102);  // once a run: no box for the next chapter
        Ui().Run();
        EXPECT_EQ(App().WindowCount, 3);
        EXPECT_EQ(Ui().Screen().find("cannot be shown"), std::string::npos);
    }
}

// Opened by a search hit, the box is still drawn in front of the chapter it speaks of.
TEST_F(ReadingTest, ASearchHitTellsOfCharactersThatCannotBeShownInSight) {
    Start({"/b=" + WriteBook("book.bk", {{"Plain", "x\r\n"}, {"Wide", "caf\xC3\xA9 \xE4\xB8\xAD \xFF\xFE\r\n"}},
                             "Encoding=UTF-8\r\n")});
    std::string box;
    Ui().Key(kbAltS);
    Ui().Text("caf");
    Ui().Key(kbEnter);
    Ui().Then([&] {
        box = Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_NE(box.find("2 characters of this chapter cannot be shown"), std::string::npos) << box;
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Viewer->Chapter, CurrentBook->Chapter(2));
}

// Without an installed guide the box says where one belongs. Then, with the guide beside the program and
// open (as make run leaves it), Help > User guide has nothing to close, so no question; its first listed
// chapter is shown. The guide lives in this test's own folder, seen by this process alone.
TEST_F(ReadingTest, UserGuideNotInstalledSaysWhereItBelongsAndOpenIsShownWithoutAsking) {
    if (!FindUserGuide().empty()) GTEST_SKIP() << "a user guide is installed: " << FindUserGuide();
    Start();
    Ui().Command(cmUserGuide);
    std::string box;
    Ui().Then([&] { box = Ui().Screen(); });
    Ui().Run();
    EXPECT_NE(box.find("The user guide is not installed."), std::string::npos) << box;
    EXPECT_NE(box.find("It belongs in"), std::string::npos) << box;

    const std::filesystem::path dir = folder / "guide";
    std::filesystem::create_directories(dir);
    SetFirstUserGuideFolder(dir.string());
    struct TForget {
        ~TForget() { SetFirstUserGuideFolder(""); }
    } forget;
    std::ofstream(dir / "ch1.txt") << "First words\r\n";
    std::ofstream(dir / "guide.bk") << "[BOOK]\r\nTitle=Guide\r\n[Hidden]\r\nFILE=ch1.txt\r\n"
                                       "[Start]\r\nFILE=ch1.txt\r\nShow=TRUE\r\n";
    ASSERT_EQ(FindUserGuide(), (dir / "guide.bk").string());
    Start({"/b=" + FindUserGuide()});
    ASSERT_NE(CurrentBook, nullptr);
    Ui().Command(cmUserGuide);
    std::string screen;
    Ui().Then([&] { screen = Ui().Screen(); });
    Ui().Run();
    EXPECT_EQ(screen.find("Go on?"), std::string::npos) << screen;
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Start");
}

// Shift+F1 is the menu item's key: it opens the guide, or says it is not installed (an installed guide
// may exist on this machine), so either outcome shows the key reached the command.
TEST_F(ReadingTest, ShiftF1OpensTheUserGuide) {
    Start();
    Ui().Key(kbShiftF1);
    std::string box;
    Ui().Then([&] { box = Ui().Screen(); });
    Ui().Run();
    EXPECT_TRUE(box.find("The user guide is not installed.") != std::string::npos || CurrentBook != nullptr) << box;
}

TEST_F(ReadingTest, ManyWindowsKeepAUsableSize) {
    Start({"/b=" + WriteNumberedBook("book.bk", 40, 1)}, 40, 20);
    for (int i = 1; i <= 40; ++i) Ui().Command(static_cast<TCommand>(cmChapterBase + i));
    Ui().Run();
    ASSERT_EQ(App().WindowCount, 40);
    EXPECT_GE(Front()->Size.X, minWinSize.X);
    EXPECT_GE(Front()->Size.Y, minWinSize.Y);
    EXPECT_TRUE(Desktop->GetExtent().Contains(Front()->Origin));
}

TEST_F(ReadingTest, CloseBookRestoresTheMenuBarAndGreysTheBookCommands) {
    Start({"/b=" + WriteNumberedBook("book.bk", 3)});
    Ui().Command(1101);
    Ui().Command(1102);
    Ui().Run();
    Ui().Key(kbCtrlF3);
    Ui().Run();
    EXPECT_EQ(CurrentBook, nullptr);
    EXPECT_EQ(App().IndexMenuItem, nullptr);
    EXPECT_EQ(App().WindowCount, 0);
    EXPECT_EQ(Desktop->Count(), 1);  // the background only
    EXPECT_EQ(Bar().substr(0, 27), kBarWithoutBook);
    for (TCommand c : {cmClose, cmCloseAll, cmCloseBook, cmSearch, cmSearchNext}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(TView::CommandEnabled(c));
    }
    Ui().Key(kbCtrlF3);  // greyed now: nothing happens
    Ui().Run();
    EXPECT_EQ(CurrentBook, nullptr);
}

TEST_F(ReadingTest, OpeningASecondBookReplacesTheFirst) {
    std::string second = WriteBook("two/two.bk", {{"Second only", "s"}});
    Start({"/b=" + WriteNumberedBook("one.bk", 3)});
    Ui().Command(1101);
    Ui().Command(1102);
    Ui().Run();
    App().LoadBook(second);
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, second);
    EXPECT_EQ(Front(), nullptr);
    EXPECT_EQ(App().WindowCount, 0);
    auto items = IndexItems(App());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, "Second only");
    EXPECT_EQ(Bar().substr(0, 34), kBarWithBook);
}

TEST_F(ReadingTest, OpenDialogListsBooksAndOpensTheChosenOne) {
    std::string guide = WriteNumberedBook("guide.bk", 2);
    WriteNumberedBook("other/OTHER.BK", 1);
    folder.Write("notes.txt", "not a book");
    ChDir(folder.Path());
    Start();
    Ui().Key(kbF3);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains(" Open Book "));
        EXPECT_TRUE(Ui().Contains("Books"));
        EXPECT_TRUE(Ui().Contains("guide.bk"));
        EXPECT_FALSE(Ui().Contains("notes.txt"));  // only what *.BK matches, in any case
        Ui().Text("guide.bk");
        Ui().Key(kbEnter);
    });
    Ui().Run();
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, guide);
    EXPECT_EQ(Bar().substr(0, 34), kBarWithBook);
}

TEST_F(ReadingTest, CancelledOpenDialogKeepsTheBook) {
    std::string guide = WriteNumberedBook("guide.bk", 2);
    Start({"/b=" + guide});
    Ui().Command(1101);
    Ui().Run();
    Ui().Key(kbF3);
    Ui().Then([&] {
        ASSERT_TRUE(Ui().Contains(" Open Book "));
        Ui().Key(kbEsc);
    });
    Ui().Run();
    EXPECT_FALSE(Ui().Contains(" Open Book "));
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, guide);
    EXPECT_EQ(App().WindowCount, 1);
    std::string chosen = "*.BK";
    Ui().Then([&] { Ui().Key(kbEsc); });
    EXPECT_FALSE(App().AskBookFileName(chosen));
    EXPECT_EQ(chosen, "*.BK");
}

}  // namespace
}  // namespace lecterna
