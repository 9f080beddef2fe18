// The program on the memory driver: start-up look, quitting, dialogs and their data records, inserting
// windows, command set broadcasts, the cursor, the shell, screen resizing and tiny screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "objects/heap.h"
#include "support/ui_harness.h"
#include "system/console.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// A window that ends its modal loop on cmOK or cmCancel and carries a four-byte record.
class TRecordWindow : public TWindow {
public:
    TRecordWindow() : TWindow(TRect(0, 0, 30, 8), "Record", wnNoNumber) {}
    void HandleEvent(TEvent& e) override {
        TWindow::HandleEvent(e);
        if (e.What == evCommand && (e.Command == cmOK || e.Command == cmCancel || e.Command == cmYes) &&
            (State & sfModal)) {
            EndModal(e.Command);
            ClearEvent(e);
        }
    }
    std::size_t DataSize() override { return 4; }
    void GetData(void* rec) override { std::memcpy(rec, value, 4); }
    void SetData(const void* rec) override { std::memcpy(value, rec, 4); }
    bool Valid(std::uint16_t command) override { return command != cmValid || valid; }
    char value[4] = {};
    bool valid = true;
};

// Counts the broadcasts of the enabled set and shows one command greyed while disabled.
class TCommandProbe : public TView {
public:
    explicit TCommandProbe(const TRect& r) : TView(r) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.What == evBroadcast && e.Command == cmCommandSetChanged) {
            ++changes;
            DrawView();
        }
    }
    void Draw() override {
        TDrawBuffer b;
        b.MoveStr(0, "Save", CommandEnabled(cmSave) ? 0x70 : 0x78);
        WriteLine(0, 0, 4, 1, b);
    }
    int changes = 0;
};

}  // namespace

TEST(Program, StartsWithTheDesktopPatternBetweenTheTopAndBottomRows) {
    TUiHarness ui(80, 25);
    ASSERT_TRUE(ui.Ok());
    ASSERT_NE(Desktop, nullptr);
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(ui.Char(0, 1), U'░');
    EXPECT_EQ(ui.Attr(0, 1), 0x71);
    EXPECT_EQ(ui.Char(79, 23), U'░');
    // No menu bar and no status line by default: their rows stay blank.
    EXPECT_EQ(ui.Char(0, 0), ' ');
    EXPECT_EQ(ui.Char(0, 24), ' ');
    EXPECT_EQ(ui.Driver().CursorShape(), TCursorShape::Hidden);
    // The window commands start disabled; the rest, of any number, enabled.
    for (TCommand c : {cmClose, cmZoom, cmResize, cmNext, cmPrev}) EXPECT_FALSE(TView::CommandEnabled(c));
    for (TCommand c : {cmQuit, cmOpen, TCommand(1150), TCommand(65535)}) EXPECT_TRUE(TView::CommandEnabled(c));
}

TEST(Program, QuitEndsTheLoop) {
    TUiHarness ui(40, 10);
    EXPECT_FALSE(ui.Run());
    ui.Command(cmQuit);
    EXPECT_TRUE(ui.Run());
    // Run returns too (the input is dry, the loop ends).
    ui.Command(cmQuit);
    ui.Program()->Run();
    EXPECT_EQ(ui.Program()->EndState, cmQuit);
}

// A hung-up terminal ends every modal loop as if cancelled, and then the program's own.
TEST(Program, ALostTerminalEndsEveryLoop) {
    TUiHarness ui(60, 20);
    ui.Then([&] { ui.Driver().HangUp(); });
    EXPECT_EQ(ui.Program()->ExecuteDialog(new TRecordWindow, nullptr), cmCancel);
    ui.Program()->Run();  // returns at once instead of idling for ever
    EXPECT_TRUE(TProgram::InputExhausted());
}

TEST(Program, OnlyOneProgramAtATime) {
    TUiHarness ui(40, 10);
    TMemoryDriver other(40, 10);
    EXPECT_EQ(TApplication::Init(other), nullptr);
    EXPECT_EQ(Application, ui.Program());
}

TEST(Program, ExecuteDialogCopiesTheRecordInAndOut) {
    struct Row {
        const char* name;
        TCommand press;
        const char* after;
    } rows[] = {
        {"OK takes the dialog's data", cmOK, "new!"},
        {"another command than cancel too", cmYes, "new!"},
        {"Cancel leaves the record", cmCancel, "old."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TUiHarness ui(60, 20);
        char record[4] = {'o', 'l', 'd', '.'};
        auto* d = new TRecordWindow;
        ui.Then([&] {
            EXPECT_EQ(std::string(d->value, 4), "old.");
            std::memcpy(d->value, "new!", 4);
            ui.Command(r.press);
        });
        EXPECT_EQ(ui.Program()->ExecuteDialog(d, record), r.press);
        EXPECT_EQ(std::string(record, 4), r.after);
    }
}

TEST(Program, InsertWindowRefusesInvalidWindowsAndLowMemory) {
    struct TCountingApp : TApplication {
        using TApplication::TApplication;
        static std::unique_ptr<TProgram> Make(TScreenDriver& d) {
            std::unique_ptr<TCountingApp> app(new TCountingApp(d));
            if (!app->InitProgram()) return nullptr;
            return app;
        }
        void OutOfMemory() override { ++outOfMemory; }
        int outOfMemory = 0;
    };
    TUiHarness ui(60, 20, TCountingApp::Make);
    auto* app = ui.As<TCountingApp>();
    ASSERT_NE(app, nullptr);
    auto* good = new TRecordWindow;
    EXPECT_EQ(app->InsertWindow(good), good);
    EXPECT_EQ(Desktop->First(), good);
    auto* bad = new TRecordWindow;
    bad->valid = false;
    EXPECT_EQ(app->InsertWindow(bad), nullptr);  // deleted; the sanitizer checks it is not leaked
    EXPECT_EQ(app->outOfMemory, 0);
    {
        THeapLimitScope limit(HeapUsed() + 16);
        ASSERT_TRUE(LowMemory());
        EXPECT_EQ(app->InsertWindow(new TRecordWindow), nullptr);
    }
    EXPECT_EQ(app->outOfMemory, 1);
    EXPECT_EQ(app->InsertWindow(nullptr), nullptr);
    EXPECT_EQ(Desktop->First(), good);
}

TEST(Program, CommandSetChangesAreBroadcastFromIdle) {
    TUiHarness ui(40, 10);
    auto* probe = new TCommandProbe(TRect(0, 0, 4, 1));
    Desktop->Insert(probe);
    ui.Run();
    EXPECT_EQ(ui.Attr(0, 1), 0x70);
    TView::DisableCommand(cmSave);
    TView::DisableCommand(cmSave);  // no change: no second broadcast
    EXPECT_EQ(probe->changes, 0);  // not before the program is idle
    ui.Run();
    EXPECT_EQ(probe->changes, 1);
    EXPECT_EQ(ui.Attr(0, 1), 0x78);
    TView::EnableCommands(TCommandSet{cmSave, TCommand(3000)});
    ui.Run();
    EXPECT_EQ(probe->changes, 2);
    EXPECT_EQ(ui.Attr(0, 1), 0x70);
    EXPECT_TRUE(TView::CommandEnabled(3000));
}

TEST(Program, TheCursorFollowsTheFocusedViewAndHidesWhenCovered) {
    TUiHarness ui(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "W", 1);
    auto* v = new TView(TRect(1, 1, 10, 2));
    v->Options |= ofSelectable;
    w->Insert(v);
    Desktop->Insert(w);
    v->SetCursor(3, 0);
    v->ShowCursor();
    ui.Run();
    EXPECT_EQ(ui.Driver().CursorShape(), TCursorShape::Underline);
    EXPECT_EQ(ui.Driver().CursorX(), 4);
    EXPECT_EQ(ui.Driver().CursorY(), 2);
    v->BlockCursor();
    ui.Run();
    EXPECT_EQ(ui.Driver().CursorShape(), TCursorShape::Block);
    // A window in front takes the focus: no cursor.
    Desktop->Insert(new TWindow(TRect(2, 0, 22, 8), "Front", 2));
    ui.Run();
    EXPECT_EQ(ui.Driver().CursorShape(), TCursorShape::Hidden);
}

TEST(Program, TheShellGivesTheTerminalAwayAndRedraws) {
    static TMemoryDriver* driver = nullptr;
    static bool suspendedDuringShell = false;
    TUiHarness ui(40, 10);
    driver = &ui.Driver();
    auto* app = ui.As<TApplication>();
    ASSERT_NE(app, nullptr);
    app->RunShellHook = [] {
        suspendedDuringShell = driver->Suspended();
        return 0;
    };
    // The notice goes to standard output; send it into a pipe for the check.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int flushes = ui.Driver().Flushes();
    {
        TConsoleRedirect to(fds[1]);
        ui.Command(cmDosShell);
        ui.Run();
    }
    close(fds[1]);
    char buf[64] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), kShellNotice);
    EXPECT_TRUE(suspendedDuringShell);
    EXPECT_FALSE(ui.Driver().Suspended());
    EXPECT_GT(ui.Driver().Flushes(), flushes);  // everything sent again
    EXPECT_EQ(ui.Char(0, 1), U'░');
}

// Suspend lends the terminal out while the program is stopped and redraws all of it on fg; where the
// shell cannot stop it, a box says so and the program goes on.
TEST(Program, SuspendGivesTheTerminalAwayWhileStopped) {
    static TMemoryDriver* driver = nullptr;
    static bool suspendedWhileStopped = false;
    static bool canStop = true;
    TUiHarness ui(70, 10);
    driver = &ui.Driver();
    auto* app = ui.As<TApplication>();
    ASSERT_NE(app, nullptr);
    app->StopHook = [] {
        suspendedWhileStopped = driver->Suspended();
        return canStop;
    };
    int flushes = ui.Driver().Flushes();
    ui.Command(cmSuspend);
    ui.Run();
    EXPECT_TRUE(suspendedWhileStopped);
    EXPECT_FALSE(ui.Driver().Suspended());
    EXPECT_GT(ui.Driver().Flushes(), flushes);
    EXPECT_EQ(ui.Char(0, 1), U'░');

    canStop = false;
    std::string box;
    ui.Command(cmSuspend);
    ui.Then([&] { box = ui.Screen(); });
    ui.Run();
    EXPECT_NE(box.find("cannot suspend it."), std::string::npos) << box;
}

TEST(Program, ScreenResizeReLaysTheDesktopAndKeepsWindowsOnScreen) {
    TUiHarness ui(80, 25);
    auto* w = new TWindow(TRect(50, 10, 78, 22), "Far", 1);
    auto* big = new TWindow(TRect(0, 0, 80, 23), "Big", 2);
    Desktop->Insert(w);
    Desktop->Insert(big);
    ui.Resize(40, 12);
    ui.Run();
    EXPECT_EQ(ui.Program()->GetBounds(), TRect(0, 0, 40, 12));
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 40, 11));
    EXPECT_EQ(Desktop->Background->Size, (TPoint{40, 10}));
    for (TWindow* x : {w, big}) {
        TRect b = x->GetBounds();
        EXPECT_GE(b.A.X, 0);
        EXPECT_GE(b.A.Y, 0);
        EXPECT_LE(b.B.X, 40);
        EXPECT_LE(b.B.Y, 10);
    }
    EXPECT_EQ(ui.Text(0, 1, 1), "╔");  // the big window still fills the desktop
    ui.Resize(100, 30);
    ui.Run();
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 100, 29));
    // Windows scale with the desktop: the big one fills it again.
    EXPECT_EQ(big->GetBounds(), TRect(0, 0, 100, 28));
    EXPECT_EQ(ui.Text(99, 28, 1), "┘");
}

TEST(Program, AScreenShrunkToNothingGetsItsLayoutBack) {
    TUiHarness ui(80, 25);
    auto* w = new TWindow(TRect(10, 5, 50, 15), "W", 1);
    Desktop->Insert(w);
    ui.Resize(1, 1);
    ui.Run();
    ui.Resize(80, 25);
    ui.Run();
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(Desktop->Background->GetBounds(), TRect(0, 0, 80, 23));
    TRect b = w->GetBounds();
    EXPECT_GE(b.A.X, 0);
    EXPECT_LE(b.B.Y, 23);
    EXPECT_EQ(ui.Char(0, 24), ' ');
}

TEST(Program, TinyScreensDoNotBreak) {
    for (auto [w, h] : {std::pair{20, 6}, std::pair{1, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TUiHarness ui(w, h);
        ASSERT_TRUE(ui.Ok());
        auto* win = new TWindow(TRect(0, 0, 30, 10), "A window far larger than the screen", 1);
        auto* bar = win->StandardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = win->GetExtent();
        r.Grow(-1, -1);
        auto* s = new TScroller(r, nullptr, bar);
        win->Insert(s);
        Desktop->Insert(win);
        s->SetLimit(0, 1000);
        for (TCommand c : {cmZoom, cmTile, cmCascade, cmNext, cmZoom}) ui.Command(c);
        ui.Key(kbPgDn);
        ui.Click(w - 1, h - 1);
        ui.Click(0, 0);
        ui.Resize(w + 1, h);
        ui.Resize(1, 1);
        ui.Run();
        // Commands go before the driver's input: one at a time.
        ui.Command(cmResize);
        ui.Key(kbDown, kbShift);
        ui.Key(kbEnter);
        ui.Run();
        ui.Command(cmClose);
        ui.Run();
        EXPECT_EQ(Desktop->First(), Desktop->Background);
    }
}

}  // namespace lecterna
