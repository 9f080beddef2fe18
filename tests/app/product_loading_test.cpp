// The loading notice: its two lines at once, and the chapter being read with a bar of the chapters done
// once loading takes longer than a moment; gone afterwards with the desktop drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/loading/loading_notice.h"
#include "reading_fixture.h"
#include "support/gzip.h"

namespace lecterna {
namespace {

// The count of full blocks on row y.
int FullBlocks(TMemoryDriver& d, int y) {
    int n = 0;
    for (int x = 0; x < d.Width(); ++x) n += d.Cell(x, y).ch == U'█';
    return n;
}

TEST(LoadingNotice, ShowsTheChapterAndABarAfterAMoment) {
    TAppHarness ui;
    std::uint64_t now = 1000;
    ui.Program()->SetClock([&] { return now; });
    auto chapter = TChapter::Init("~K~eys and menus");
    ASSERT_NE(chapter, nullptr);
    std::string before = ui.Screen();
    {
        TLoadingNotice notice(*ui.Program());
        int x, y;
        ASSERT_TRUE(ui.Driver().Find("Loading documentation files.", x, y));
        EXPECT_EQ(y, 11);  // a box of 40x6 centred on the desktop (screen rows 9 to 14): its rows 2 and 3
        EXPECT_TRUE(ui.Driver().RowContains(12, "Please wait."));
        notice.Step(*chapter, 1, 5);
        now += TLoadingNotice::kMomentMs - 1;
        notice.Step(*chapter, 2, 5);
        EXPECT_FALSE(notice.ShowsProgress());
        EXPECT_FALSE(ui.Contains("Keys and menus"));

        now += 1;
        notice.Step(*chapter, 2, 5);
        ASSERT_TRUE(notice.ShowsProgress());
        ASSERT_TRUE(ui.Driver().Find("Keys and menus", x, y));  // without its hot key marks
        EXPECT_TRUE(ui.Driver().RowContains(y - 3, "Loading documentation files."));
        EXPECT_EQ(FullBlocks(ui.Driver(), y + 1), 30 * 1 / 4);  // one of four chapters read
        EXPECT_TRUE(ui.Driver().RowContains(y + 1, "░"));
        EXPECT_TRUE(ui.Driver().RowContains(y + 2, "╚"));  // the frame right below the bar
        notice.Step(*chapter, 4, 5);
        EXPECT_EQ(FullBlocks(ui.Driver(), y + 1), 30 * 3 / 4);
    }
    EXPECT_EQ(ui.Screen(), before);  // the notice gone, what it covered drawn again
}

// Through LoadBook, slow or quick: the notice is up while the chapters are read (as the load reads the
// clock), a chapter file that cannot be opened is told in a box once the notice has gone, and the
// notice is gone when the book is open.
class LoadBookNotice : public ReadingTest {};

TEST_F(LoadBookNotice, SlowLoadsGrowTheNoticeAndItGoesAfterwards) {
    struct Row {
        const char* name;
        std::uint64_t msPerRead;  // how far the clock moves each time it is read
    } rows[] = {{"slow", 200}, {"quick", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = WriteNumberedBook("book.bk", 4);
        std::remove((folder / "ch4.txt").c_str());
        TReadingHarness& ui = Start();
        std::uint64_t now = 0;
        // The notice as the load last read the clock.
        std::string notice;
        int x = -1, y = -1;
        ui.Program()->SetClock([&] {
            if (ui.Contains("Loading documentation files.")) {
                notice = ui.Screen();
                ui.Driver().Find("╔", x, y);
            }
            return now += r.msPerRead;
        });
        std::string box;
        ui.Then([&] { box = ui.Screen(); });
        App().LoadBook(path);
        ui.Run();
        ASSERT_NE(CurrentBook, nullptr);
        EXPECT_EQ(x, 20) << notice;
        EXPECT_TRUE(y == 8 || y == 9) << notice;  // grown by two rows or not yet
        // The missing chapter is told once the notice has gone.
        EXPECT_NE(box.find("Error opening chapter file."), std::string::npos) << box;
        EXPECT_EQ(box.find("Loading documentation files."), std::string::npos) << box;
        EXPECT_FALSE(ui.Contains("Loading documentation files."));
        EXPECT_FALSE(ui.Contains("╔"));
        App().CloseBook();
    }
}

// Esc or Ctrl+C while the grown notice shows stops the load: no new book, the one open before stays, and
// a short message says so. Keys typed ahead of a load too quick to grow the notice keep their meaning.
TEST_F(LoadBookNotice, EscOrCtrlCCancelsASlowLoad) {
    struct Row {
        const char* name;
        std::uint64_t msPerRead;
        TKeyCode key;
        bool cancelled;
    } rows[] = {
        {"Esc during a slow load", 200, kbEsc, true},
        {"Ctrl+C during a slow load", 200, CtrlKey('C'), true},
        {"Esc typed ahead of a quick load", 0, kbEsc, false},
        {"another key during a slow load", 200, kbDown, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string first = WriteNumberedBook("first.bk", 1);
        std::string path = WriteNumberedBook("book.bk", 4);
        TReadingHarness& ui = Start();
        App().LoadBook(first);
        ASSERT_NE(CurrentBook, nullptr);
        PBook before = CurrentBook;
        std::uint64_t now = 0;
        ui.Program()->SetClock([&] { return now += r.msPerRead; });
        ui.Driver().PushKey(r.key);
        std::string box;
        ui.Then([&] { box = ui.Screen(); });
        App().LoadBook(path);
        if (r.cancelled) {
            EXPECT_EQ(CurrentBook, before);
            EXPECT_NE(box.find("Loading cancelled."), std::string::npos) << box;
            EXPECT_FALSE(ui.Contains("Loading cancelled."));
        } else {
            ASSERT_NE(CurrentBook, before);
            EXPECT_EQ(CurrentBook->Count(), 5);
            if (r.msPerRead == 0) {
                EXPECT_EQ(ui.Driver().InputSize(), 1u);  // not looked at
            }
            ui.Run();
        }
        EXPECT_FALSE(ui.Contains("Loading documentation files."));
        App().CloseBook();
    }
}

// Each kind of long load is stopped by Esc, looked at by time while one chapter is read or a folder's files
// are looked at: no book, "Loading cancelled.". Before it stops, the notice has grown with its bar.
TEST_F(LoadBookNotice, EscStopsEveryKindOfLongLoadByTime) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of a long text\n";
    folder.Write("long.txt", text);
    folder.Write("long.txt.gz", testing::Gzip(text));
    const std::string book = folder.Write("long.bk", "[BOOK]\r\n[Long]\r\nFILE=long.txt\r\n");
    for (int i = 0; i < 200; ++i) folder.Write("many/f" + std::to_string(1000 + i) + ".txt", "a line\n");
    struct Row {
        const char* name;
        std::function<void(TBookViewerApp&)> open;
    } rows[] = {
        {"a book of one long chapter", [&](TBookViewerApp& app) { app.LoadBook(book); }},
        {"a loose text", [&](TBookViewerApp& app) { app.OpenTexts({folder / "long.txt"}); }},
        {"a gzip text", [&](TBookViewerApp& app) { app.OpenTexts({folder / "long.txt.gz"}); }},
        {"a folder", [&](TBookViewerApp& app) { app.OpenTexts({folder / "many"}); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TReadingHarness& ui = Start();
        std::uint64_t now = 0;
        bool grown = false;
        ui.Program()->SetClock([&] {
            int x = -1, y = -1;  // the grown notice: eight rows, frame to frame
            if (ui.Driver().Find("╔", x, y) && ui.Driver().RowContains(y + 7, "╚")) grown = true;
            return now += 100;
        });
        ui.Driver().PushKey(kbEsc);
        std::string box;
        ui.Then([&] { box = ui.Screen(); });
        r.open(App());
        EXPECT_EQ(CurrentBook, nullptr);
        EXPECT_TRUE(grown);
        EXPECT_NE(box.find("Loading cancelled."), std::string::npos) << box;
        ui.Run();
        EXPECT_FALSE(ui.Contains("Loading documentation files."));
    }
}

}  // namespace
}  // namespace lecterna
