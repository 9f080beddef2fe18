// Loose texts on the memory driver: files and folders named on the command line open as a book held in
// memory, one chapter per text file, with the first chapter's window open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/app_commands.h"
#include "book/loose_book.h"
#include "reading_fixture.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

std::vector<std::string> ChapterNames() {
    std::vector<std::string> names;
    for (int i = 1; i < CurrentBook->Count(); ++i) names.push_back(CurrentBook->Chapter(i)->Name);
    return names;
}

TEST_F(ReadingTest, AFolderOpensAsABookOfItsTextFiles) {
    folder.Write("texts/b.txt", "bee\n");
    folder.Write("texts/a", "ay\r\n");
    folder.Write("texts/data.bin", std::string("MZ\0\x01", 4));
    folder.Write("texts/sub/inner.txt", "not entered\n");
    const std::string dir = folder.Path() + "/texts";
    Start({dir});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_TRUE(startScreens.empty());
    EXPECT_TRUE(CurrentBook->Loose);
    EXPECT_EQ(ChapterNames(), (std::vector<std::string>{"a", "b.txt"}));
    EXPECT_EQ(CurrentBook->GetString(kBookSection, "Title"), "texts");
    EXPECT_EQ(CurrentBook->GetString(kBookSection, "TabSize"), "8");
    EXPECT_EQ(CurrentBook->WrapWidth(), 80);
    EXPECT_EQ(CurrentBook->Chapter(1)->GetString("FILE"), "a");  // beside the book it would be saved as
    EXPECT_TRUE(CurrentBook->Chapter(1)->GetBoolean("Show"));
    EXPECT_EQ(CurrentBook->FileName, dir + "/a.bk");
    EXPECT_EQ(CurrentBook->Chapter(2)->Line(0), "bee");
    auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Title, "a");
    EXPECT_NE(Bar().find("Index"), std::string::npos);
}

TEST_F(ReadingTest, FilesOpenInTheOrderGiven) {
    const std::string two = folder.Write("one/two.txt", "second\n");
    const std::string one = folder.Write("other/notes", "first\n");
    Start({one, two});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(ChapterNames(), (std::vector<std::string>{"notes", "two.txt"}));
    EXPECT_EQ(CurrentBook->GetString(kBookSection, "Title"), "notes");
    EXPECT_EQ(CurrentBook->Chapter(1)->GetString("FILE"), "notes");
    EXPECT_EQ(CurrentBook->Chapter(2)->GetString("FILE"), two);  // another folder: its full path
    EXPECT_EQ(CurrentBook->Chapter(2)->Line(0), "second");
    EXPECT_EQ(GetCurDir(), folder.Path() + "/other");

    // A text whose full path a FILE key cannot hold, or whose name ends in a space, is read all the same.
    std::string deep = "far";
    while (deep.size() < 260) deep += "/" + std::string(50, 'd');
    const std::string far = folder.Write(deep + "/far.txt", "far\n");
    const std::string spaced = folder.Write("other/spaced ", "spaced\n");
    Start({one, far, spaced, two});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(ChapterNames(), (std::vector<std::string>{"notes", "far.txt", "spaced ", "two.txt"}));
    EXPECT_EQ(CurrentBook->Chapter(2)->Line(0), "far");
    EXPECT_EQ(CurrentBook->Chapter(3)->Line(0), "spaced");
}

TEST_F(ReadingTest, AFileWhoseFirstSectionIsBookOpensAsABook) {
    folder.Write("ch.txt", "chapter text\n");
    const std::string book = folder.Write("manual", "[Book]\r\nTitle=M\r\n[One]\r\nFILE=ch.txt\r\n");
    Start({book});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_FALSE(CurrentBook->Loose);
    EXPECT_EQ(CurrentBook->FileName, book);
    EXPECT_EQ(ChapterNames(), (std::vector<std::string>{"One"}));
}

// The box names the folder, and says its sub-folders were not read when it has any.
TEST_F(ReadingTest, AFolderWithoutTextSaysSo) {
    folder.Write("empty/data.bin", std::string("\0\0", 2));
    folder.Write("deep/inner/notes.txt", "notes\n");
    struct TCase {
        const char* name;
        bool subFolders;
    } cases[] = {{"empty", false}, {"deep", true}};
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        Start({folder.Path() + "/" + row.name});
        EXPECT_EQ(CurrentBook, nullptr);
        ASSERT_EQ(startScreens.size(), 1u);
        EXPECT_NE(startScreens[0].find("No text file to show in"), std::string::npos) << startScreens[0];
        EXPECT_NE(startScreens[0].find(std::string(row.name) + "."), std::string::npos) << startScreens[0];
        EXPECT_EQ(startScreens[0].find("Sub-folders are not read.") != std::string::npos, row.subFolders)
            << startScreens[0];
    }
}

// A chapter read with margins off keeps lines wider than the window; Right, the bar's arrow and End show
// the rest, and the limit is the longest line, so End stops at its last column.
TEST_F(ReadingTest, WideLinesScrollSideways) {
    std::string wide;
    for (int i = 0; i < 15; ++i) wide += "<" + std::to_string(i % 10) + std::string(7, '-') + ">";
    ASSERT_EQ(wide.size(), 150u);
    const std::string path = WriteBook("wide.bk", {{"Wide", wide + "\r\nshort\r\n"}}, "Title=W\r\nMargins=FALSE\r\n");
    Start({"/b=" + path});
    Ui().Command(cmChapterBase + 1);
    Ui().Run();
    auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Viewer->Limit.X, 150);
    ASSERT_NE(w->Viewer->HScrollBar, nullptr);
    EXPECT_EQ(w->Viewer->HScrollBar->Max, 150 - 78)
        << w->Viewer->HScrollBar->GetState(sfVisible) << " size " << w->Viewer->Size.X;
    // The window fills the 80x23 desktop: its text starts at screen column 1 of row 2.
    EXPECT_EQ(Ui().Text(1, 2, 12), "<0-------><1");
    Ui().Key(kbRight);
    Ui().Key(kbRight);
    Ui().Run();
    EXPECT_EQ(Ui().Text(1, 2, 10), "-------><1");
    EXPECT_EQ(w->Viewer->Delta.X, 2);
    Ui().Click(77, 23);  // the bar's right arrow, on the frame's bottom row
    Ui().Run();
    EXPECT_EQ(w->Viewer->Delta.X, 3);
    Ui().Key(kbCtrlRight);  // pages sideways to the end; Home and End go to the first and last line
    Ui().Run();
    EXPECT_EQ(w->Viewer->Delta.X, 150 - 78);
    EXPECT_EQ(Ui().Text(1, 2, 78), wide.substr(150 - 78));
    Ui().Key(kbCtrlLeft);
    Ui().Run();
    EXPECT_EQ(Ui().Text(1, 2, 12), "<0-------><1");
}

// Printer setup on loose texts offers to save them as a new book file beside them.
TEST_F(ReadingTest, PrinterSetupSavesLooseTextsAsANewBook) {
    const std::string text = folder.Write("texts/notes.txt", "hello\n");
    const std::string taken = folder.Write("texts/notes.bk", "keep me");
    Start({text});
    ASSERT_NE(CurrentBook, nullptr);
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbEnter);  // Print Options as they are
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("Save As Book")) << Ui().Screen();
            Ui().Key(kbEnter);  // the name offered: notes.bk, which exists
            Ui().Then([&] {
                EXPECT_TRUE(Ui().Contains("Replace it?")) << Ui().Screen();
                Ui().Key('n');
                Ui().Then([&] {
                    Ui().Text("mine.bk");
                    Ui().Key(kbEnter);
                });
            });
        });
    });
    Ui().Run();
    EXPECT_EQ(testing::ReadFile(taken), "keep me");
    const std::string saved = folder.Path() + "/texts/mine.bk";
    EXPECT_EQ(CurrentBook->FileName, saved);
    EXPECT_FALSE(CurrentBook->Loose);
    const std::string bytes = testing::ReadFile(saved);
    EXPECT_NE(bytes.find("[notes.txt]\r\nFILE=notes.txt\r\nShow=TRUE\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("TabSize=8\r\n"), std::string::npos);
    App().CloseBook();
    Start({saved});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_FALSE(CurrentBook->Loose);
    EXPECT_EQ(CurrentBook->Chapter(1)->Line(0), "hello");
}

// A text no FILE value can name (its name ends in a space) would be lost from a saved book: printer setup
// says so and keeps the texts loose, writing nothing.
TEST_F(ReadingTest, LooseTextsANameCannotHoldAreNotSavedAsABook) {
    const std::string text = folder.Write("texts/notes ", "hello\n");
    Start({text});
    ASSERT_NE(CurrentBook, nullptr);
    std::string box;
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbEnter);  // Print Options as they are
        Ui().Then([&] {
            box = Ui().Screen();
            Ui().Key(kbEnter);
        });
    });
    Ui().Run();
    EXPECT_NE(box.find("\"notes \" cannot be named in a book file:"), std::string::npos) << box;
    EXPECT_EQ(box.find("Save As Book"), std::string::npos) << box;
    EXPECT_TRUE(CurrentBook->Loose);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/texts/notes.bk"));
    EXPECT_EQ(CurrentBook->Chapter(1)->Line(0), "hello");
}

// Saving the texts as a book never takes the name of a text being read: it says so and asks again.
TEST_F(ReadingTest, SaveAsBookRefusesTheNameOfAText) {
    const std::string text = folder.Write("texts/notes.txt", "hello\n");
    Start({text});
    ASSERT_NE(CurrentBook, nullptr);
    std::string told, again;
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbEnter);  // Print Options as they are
        Ui().Then([&] {
            Ui().Key(CtrlKey('y'));
            Ui().Text("notes.txt");
            Ui().Key(kbEnter);
            Ui().Then([&] {
                told = Ui().Screen();
                Ui().Key(kbEnter);
                Ui().Then([&] {
                    again = Ui().Screen();
                    Ui().Key(kbEsc);
                });
            });
        });
    });
    Ui().Run();
    EXPECT_NE(told.find("is one of the texts being read."), std::string::npos) << told;
    EXPECT_NE(again.find("Save As Book"), std::string::npos) << again;
    EXPECT_EQ(testing::ReadFile(text), "hello\n");
    EXPECT_TRUE(CurrentBook->Loose);
}

// Saved in another folder, a text's name must become its full path; one too long for a FILE value is said
// so, and nothing is written.
TEST_F(ReadingTest, LooseTextsWhosePathsGrowTooLongAreNotSavedElsewhere) {
    std::string deep = "texts";
    while (deep.size() < 260) deep += "/" + std::string(60, 'p');
    const std::string text = folder.Write(deep + "/notes.txt", "hello\n");
    folder.Write("elsewhere/keep", "");
    Start({text});
    ASSERT_NE(CurrentBook, nullptr);
    const std::string target = folder.Path() + "/elsewhere/mine.bk";
    std::string box;
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbEnter);  // Print Options as they are
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("Save As Book")) << Ui().Screen();
            Ui().Text(target);
            Ui().Key(kbEnter);
            Ui().Then([&] {
                box = Ui().Screen();
                Ui().Key(kbEnter);
            });
        });
    });
    Ui().Run();
    EXPECT_NE(box.find("\"notes.txt\" cannot be named in a book file:"), std::string::npos) << box;
    EXPECT_TRUE(CurrentBook->Loose);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(CurrentBook->Chapter(1)->GetString("FILE"), "notes.txt");
}

// Print Options shows Use Page Numbers ticked for loose texts, so their pages carry numbers, each text
// from 1.
TEST_F(ReadingTest, LooseTextsPrintPageNumbers) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    const std::string one = folder.Write("one.txt", text);
    const std::string two = folder.Write("two.txt", "short\n");
    const std::string out = folder / "out.prn";
    Start({one, two, "/l=" + out});
    ASSERT_NE(CurrentBook, nullptr);
    Ui().Command(cmPrintAll);
    Ui().Run();
    std::vector<std::string> pages;
    std::string bytes = testing::ReadFile(out);
    for (std::size_t at = 0, ff; (ff = bytes.find('\f', at)) != std::string::npos; at = ff + 1)
        pages.push_back(bytes.substr(at, ff - at));
    ASSERT_EQ(pages.size(), 3u) << bytes;
    const char* numbers[] = {"1", "2", "1"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(pages[i].find(std::string(76, ' ').substr(0, 10) + numbers[i] + " \r\n"), std::string::npos)
            << pages[i];
    }
}

TEST(LooseBook, TextFilesAreToldFromBinaryOnesByANulByte) {
    testing::TTempDir dir;
    struct Row {
        const char* name;
        std::string bytes;
        bool text;
    } rows[] = {
        {"plain", "hello\n", true},
        {"empty", "", true},
        {"high bytes", "caf\xC3\xA9\n", true},
        {"a NUL", std::string("ab\0cd", 5), false},
        {"a NUL after 64 KB", std::string(70000, 'a') + std::string(1, '\0'), true},
        {"compressed.gz", std::string("\x1F\x8B\x08\0", 4), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsTextFile(dir.Write(r.name, r.bytes)), r.text);
    }
    EXPECT_FALSE(IsTextFile(dir.Path()));
    EXPECT_FALSE(IsTextFile(dir / "missing"));
}

}  // namespace
}  // namespace lecterna

namespace lecterna {
namespace {

// A loose text is wrapped at its window's width and wrapped again when that changes, the file line on top
// staying on top; its positions and Go to count the file's own lines; printing wraps it at the print
// width for the while; -S keeps long lines whole.
TEST_F(ReadingTest, LooseTextsWrapToTheWindowAndAgainOnResize) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "line " + std::to_string(i);
        for (int w = 0; w < 20; ++w) text += " word" + std::to_string(w);
        text += "\n";
    }
    const std::string path = folder.Write("long.txt", text);
    Start({path});
    ASSERT_NE(CurrentBook, nullptr);
    auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(w, nullptr);
    PChapter chapter = w->Viewer->Chapter;
    EXPECT_EQ(chapter->Width(), 78);
    EXPECT_EQ(chapter->FileLines(), 300);
    EXPECT_GT(chapter->Lines->Count, 300);
    w->Viewer->ScrollTo(0, chapter->RowOfFileLine(100));
    Ui().Run();
    const std::string where = w->Viewer->PositionText();  // "line 101/300  p. 4": the page it prints on
    EXPECT_EQ(where.rfind("line 101/300  p. ", 0), 0u) << where;
    EXPECT_EQ(Ui().Text(1, 2, 9), "line 100 ");

    Ui().Resize(60, 25);
    Ui().Run();
    EXPECT_EQ(chapter->Width(), w->Viewer->Size.X);
    EXPECT_LT(chapter->Width(), 78);
    EXPECT_EQ(chapter->FileLineOf(w->Viewer->Delta.Y), 100);
    EXPECT_EQ(Ui().Text(1, 2, 9), "line 100 ");
    EXPECT_EQ(w->Viewer->PositionText(), where);
    for (std::int32_t i = 0; i < chapter->Lines->Count; ++i) ASSERT_LE(chapter->Line(i).size(), chapter->Width());

    // For a print job the text is wrapped at the print width, and for the window again after.
    const std::uint8_t shown = chapter->Width();
    {
        TPrintWidthScope print(CurrentBook);
        EXPECT_EQ(chapter->Width(), CurrentBook->WrapWidth());
    }
    EXPECT_EQ(chapter->Width(), shown);

    // -S: long lines kept whole, never wrapped again for the window.
    Start({"-S", path});
    ASSERT_NE(CurrentBook, nullptr);
    chapter = CurrentBook->Chapter(1);
    EXPECT_EQ(chapter->Width(), 255);
    EXPECT_EQ(chapter->Lines->Count, 300);
    Ui().Resize(50, 25);
    Ui().Run();
    EXPECT_EQ(chapter->Width(), 255);
}

}  // namespace
}  // namespace lecterna
