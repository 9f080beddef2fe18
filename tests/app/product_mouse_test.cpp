// The mouse through the whole application with the user guide open: menus, status keys, the frame's
// icons, moving and sizing windows, scroll bars, the wheel in a chapter, the Search dialog's input
// line, radio buttons and buttons, and the Open dialog's file list.
#include <gtest/gtest.h>

#include "reading_fixture.h"
#include "tui/scroll_bar.h"

namespace lecterna {
namespace {

const std::string kGuide = std::string(LECTERNA_SOURCE_DIR) + "/samples/guide/guide.bk";
constexpr int kKeysAndMenus = 3;  // book item of the chapter "Keys and menus"
constexpr int kReading = 4;  // "Reading and searching"

class ProductMouseTest : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        Start({"/b=" + kGuide});
        ASSERT_NE(CurrentBook, nullptr);
    }
    TChapterWindow* Front() { return dynamic_cast<TChapterWindow*>(Desktop->First()); }
    // Opens a chapter's window (over the whole desktop) and gives it.
    TChapterWindow* Open(int chapter) {
        Ui().Command(cmChapterBase + chapter);
        Ui().Run();
        return Front();
    }
    // The screen place of text; fails the test when it is not there.
    TPoint Where(const std::string& text) {
        int x = -1, y = -1;
        EXPECT_TRUE(Ui().Driver().Find(text, x, y)) << text << " not on screen:\n" << Ui().Screen();
        return {x, y};
    }
    std::int32_t TopLine() { return Front() && Front()->Viewer ? Front()->Viewer->Delta.Y : -1; }
};

TEST_F(ProductMouseTest, MenuBarAndItemsByClicks) {
    Open(kKeysAndMenus);
    TPoint window = Where(" Window ");
    Ui().Click(window.X + 2, 0);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("Cascade"));
        TPoint close = Where("Close all");
        Ui().Click(close.X + 1, close.Y);
    });
    Ui().Run();
    EXPECT_EQ(App().WindowCount, 0);
    // The Index menu: a click opens it, a click on a chapter opens that chapter.
    Ui().Click(Where(" Index ").X + 2, 0);
    Ui().Then([&] {
        TPoint item = Where("Reading and searching");
        Ui().Click(item.X + 3, item.Y);
    });
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Reading and searching");
    // A click outside an open menu closes it and does nothing else.
    Ui().Click(Where(" File ").X + 2, 0);
    Ui().Then([&] { Ui().Click(60, 20); });
    EXPECT_FALSE(Ui().Run());
    EXPECT_FALSE(Ui().Contains("Printer setup"));
}

TEST_F(ProductMouseTest, StatusKeysByClicks) {
    Open(kKeysAndMenus);
    Open(kReading);
    ASSERT_EQ(App().WindowCount, 2);
    TPoint close = Where("Alt+F3 Close");
    Ui().Click(close.X + 2, close.Y);
    Ui().Run();
    EXPECT_EQ(App().WindowCount, 1);
    TPoint book = Where("Ctrl+F3 Close Book");
    Ui().Click(book.X + 2, book.Y);
    Ui().Run();
    EXPECT_EQ(CurrentBook, nullptr);
    EXPECT_EQ(Desktop->First(), Desktop->Background);
    Ui().Click(Where("Exit").X, 24);
    EXPECT_TRUE(Ui().Run());
}

TEST_F(ProductMouseTest, FrameIconsMoveAndSize) {
    TChapterWindow* w = Open(kKeysAndMenus);
    ASSERT_NE(w, nullptr);
    // Opened over the whole desktop; made smaller by the keyboard first so it can be moved.
    TRect full = w->GetBounds();
    Ui().Key(kbCtrlF5);
    for (int i = 0; i < 10; ++i) Ui().Key(kbLeft, kbShift);
    for (int i = 0; i < 5; ++i) Ui().Key(kbUp, kbShift);
    Ui().Key(kbEnter);
    Ui().Run();
    TRect unzoomed = w->GetBounds();
    ASSERT_LT(unzoomed.Width(), full.Width());
    // Move: press on the title bar, drag, release.
    TPoint at{w->Origin.X + 8, w->Origin.Y + 1};
    Ui().Press(at.X, at.Y);
    Ui().Move(at.X + 3, at.Y + 2);
    Ui().Release(at.X + 3, at.Y + 2);
    Ui().Run();
    EXPECT_EQ(w->GetBounds().A.X, unzoomed.A.X + 3);
    EXPECT_EQ(w->GetBounds().A.Y, unzoomed.A.Y + 2);
    // Size: drag the bottom right corner up and left.
    TRect moved = w->GetBounds();
    TPoint grip{moved.B.X - 1, moved.B.Y};  // screen row = desktop row + 1
    Ui().Press(grip.X, grip.Y);
    Ui().Move(grip.X - 4, grip.Y - 3);
    Ui().Release(grip.X - 4, grip.Y - 3);
    Ui().Run();
    EXPECT_EQ(w->GetBounds(), TRect(moved.A.X, moved.A.Y, moved.B.X - 4, moved.B.Y - 3));
    // Zoom icon: the window fills the desktop, and a second click gives its bounds back.
    TRect sized = w->GetBounds();
    TPoint zoom = Where("[↑]");
    Ui().Click(zoom.X + 1, zoom.Y);
    Ui().Run();
    EXPECT_EQ(w->GetBounds(), Desktop->GetExtent());
    zoom = Where("[↕]");
    Ui().Click(zoom.X + 1, zoom.Y);
    Ui().Run();
    EXPECT_EQ(w->GetBounds(), sized);
    // A double click on the title bar zooms as well.
    Ui().Click(sized.A.X + 8, sized.A.Y + 1, true);
    Ui().Run();
    EXPECT_EQ(w->GetBounds(), Desktop->GetExtent());
    // Close icon.
    TPoint icon = Where("[■]");
    Ui().Click(icon.X + 1, icon.Y);
    Ui().Run();
    EXPECT_EQ(App().WindowCount, 0);
    EXPECT_EQ(Desktop->First(), Desktop->Background);
}

TEST_F(ProductMouseTest, ScrollBarAndWheelScrollTheChapter) {
    TChapterWindow* w = Open(kKeysAndMenus);
    ASSERT_NE(w, nullptr);
    TRect b = w->GetBounds();
    int barX = b.B.X - 1, top = b.A.Y + 2, bottom = b.B.Y - 1;  // screen rows of the arrows: desktop + 1
    int page = w->Viewer->Size.Y;
    struct Row {
        const char* name;
        std::function<void()> act;
        std::int32_t expected;  // the top line afterwards
    } rows[] = {
        {"down arrow", [&] { Ui().Click(barX, bottom); }, 1},
        {"wheel down", [&] { Ui().Wheel(30, 10, 1); }, 1 + 3},
        {"page area", [&] { Ui().Click(barX, bottom - 2); }, 1 + 3 + page - 1},
        {"wheel up", [&] { Ui().Wheel(30, 10, -1); }, 1 + page - 1},
        {"up arrow", [&] { Ui().Click(barX, top); }, page - 1},
        {"wheel far up stops at the top",
         [&] {
             for (int i = 0; i < 20; ++i) Ui().Wheel(30, 10, -1);
         },
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.act();
        Ui().Run();
        EXPECT_EQ(TopLine(), r.expected);
    }
    // Dragging the thumb to the bottom of the bar shows the chapter's end.
    TPoint thumb{barX, top + 1};
    Ui().Press(thumb.X, thumb.Y);
    Ui().Move(thumb.X, bottom - 1);
    Ui().Release(thumb.X, bottom - 1);
    Ui().Run();
    EXPECT_EQ(TopLine(), w->Viewer->Limit.Y - page);
}

// With two windows side by side, the wheel scrolls the one under the mouse, front or not.
TEST_F(ProductMouseTest, WheelScrollsTheWindowUnderTheMouse) {
    TChapterWindow* keys = Open(kKeysAndMenus);
    TChapterWindow* reading = Open(kReading);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(reading, nullptr);
    Ui().Command(cmTile);
    Ui().Run();
    ASSERT_EQ(Desktop->First(), reading);
    TRect back = keys->GetBounds(), front = reading->GetBounds();
    ASSERT_GE(back.A.X, front.B.X);  // side by side, the front one on the left
    Ui().Wheel(back.A.X + 5, back.A.Y + 6, 1);
    Ui().Run();
    EXPECT_EQ(keys->Viewer->Delta.Y, 3);
    EXPECT_EQ(reading->Viewer->Delta.Y, 0);
    Ui().Wheel(front.A.X + 5, front.A.Y + 6, 1);
    Ui().Run();
    EXPECT_EQ(keys->Viewer->Delta.Y, 3);
    EXPECT_EQ(reading->Viewer->Delta.Y, 3);
}

TEST_F(ProductMouseTest, SearchDialogByMouse) {
    Open(kKeysAndMenus);
    // Cancel by its button: nothing is searched.
    Ui().Key(kbAltS);
    Ui().Then([&] {
        TPoint cancel = Where("Cancel");
        Ui().Click(cancel.X + 1, cancel.Y);
    });
    Ui().Run();
    EXPECT_FALSE(Ui().Contains("Text to find"));
    EXPECT_EQ(App().Search.Text, "");
    // Type into the input line after a click into it, choose the Chapter scope by a click, and press Ok.
    Ui().Key(kbAltS);
    Ui().Then([&] {
        TPoint label = Where("Text to find");
        Ui().Click(label.X + 20, label.Y);  // the input line right of its label
        Ui().Text("status line");
        TPoint chapter = Where("( ) Chapter");
        Ui().Click(chapter.X + 1, chapter.Y);
    });
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("(•) Chapter"));
        EXPECT_TRUE(Ui().Contains("( ) Book"));
        TPoint ok = Where("Ok");
        Ui().Click(ok.X, ok.Y);
    });
    Ui().Run();
    EXPECT_EQ(App().Search.Text, "status line");
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Keys and menus");
    EXPECT_GT(TopLine(), 0);  // the match scrolled to the top
}

TEST_F(ProductMouseTest, OpenDialogListByMouse) {
    // The guide's folder is current since it was opened, so the list shows its book file.
    PBook before = CurrentBook;
    Ui().Key(kbF3);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("Open Book"));
        TPoint file = Where("guide.bk");
        Ui().Click(file.X + 1, file.Y);  // a click selects it into the input line
        Ui().Click(file.X + 1, file.Y, true);  // a double click opens it
    });
    Ui().Run();
    EXPECT_FALSE(Ui().Contains("Open Book"));
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_NE(CurrentBook, before);  // opened anew
    EXPECT_EQ(Bar().substr(0, 34), "  File  Index  Edit  Window  Help ");
}

}  // namespace
}  // namespace lecterna
