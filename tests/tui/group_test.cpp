// Groups: the subview list, focus, the three dispatch phases, locking, data records, deleting views while
// events are dispatched.
#include "tui/group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// A view that logs the events it gets and how often it is drawn, and can act on one command.
class TProbe : public TView {
public:
    TProbe(const TRect& r, std::string name, std::vector<std::string>* log, std::uint16_t options = 0)
        : TView(r), name_(std::move(name)), log_(log) {
        Options |= options;
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.What == evNothing) return;
        // Focus and idle broadcasts are the framework's business; the tests send their own from 70 on.
        if (log_ && !(e.What == evBroadcast && e.Command < 70)) log_->push_back(name_);
        if (e.What == evCommand && e.Command == consume) ClearEvent(e);
        if (e.What == evCommand && e.Command == selfDestruct) {
            ClearEvent(e);
            Destroy(this);
        }
    }
    void Draw() override {
        ++draws;
        TView::Draw();
    }
    std::size_t DataSize() override { return data.size(); }
    void GetData(void* rec) override { std::memcpy(rec, data.data(), data.size()); }
    void SetData(const void* rec) override { std::memcpy(data.data(), rec, data.size()); }

    std::string name_;
    std::vector<std::string>* log_;
    TCommand consume = 0;
    TCommand selfDestruct = 0;
    int draws = 0;
    std::string data;
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

std::vector<TView*> Order(TGroup& g) {
    std::vector<TView*> v;
    g.ForEach([&](TView* p) { v.push_back(p); });
    return v;
}

}  // namespace

TEST(Group, InsertPutsInFrontAndTheFrontSelectableViewBecomesCurrent) {
    TGroup g(TRect(0, 0, 20, 10));
    auto* a = new TProbe(TRect(0, 0, 5, 1), "a", nullptr, ofSelectable);
    auto* b = new TProbe(TRect(0, 1, 5, 2), "b", nullptr);
    auto* c = new TProbe(TRect(0, 2, 5, 3), "c", nullptr, ofSelectable);
    g.Insert(a);
    EXPECT_EQ(g.Current, a);
    g.Insert(b);  // not selectable: the current view stays
    EXPECT_EQ(g.Current, a);
    g.Insert(c);
    EXPECT_EQ(g.Current, c);
    EXPECT_EQ(Order(g), (std::vector<TView*>{c, b, a}));
    EXPECT_EQ(g.First(), c);
    EXPECT_EQ(g.Last, a);
    EXPECT_EQ(c->NextView(), b);
    EXPECT_EQ(a->NextView(), nullptr);
    EXPECT_EQ(c->PrevView(), nullptr);
    EXPECT_EQ(a->PrevView(), b);
    EXPECT_TRUE(c->State & sfSelected);
    EXPECT_FALSE(a->State & sfSelected);

    // InsertBefore: in front of a given view, or at the back.
    auto* d = new TProbe(TRect(0, 3, 5, 4), "d", nullptr);
    auto* e = new TProbe(TRect(0, 4, 5, 5), "e", nullptr);
    g.InsertBefore(d, a);
    g.InsertBefore(e, nullptr);
    EXPECT_EQ(Order(g), (std::vector<TView*>{c, b, d, a, e}));
    EXPECT_EQ(g.Count(), 5);

    // Delete: the view leaves the list; deleting the current one moves the focus on.
    g.Delete(c);
    EXPECT_EQ(c->Owner, nullptr);
    EXPECT_EQ(g.Current, a);
    EXPECT_EQ(Order(g), (std::vector<TView*>{b, d, a, e}));
    delete c;
    delete d;  // a view deleted directly leaves its group first
    EXPECT_EQ(Order(g), (std::vector<TView*>{b, a, e}));
    // A view in another group, or already inserted, is refused.
    g.Insert(a);
    EXPECT_EQ(g.Count(), 3);
}

TEST(Group, SelectNextCyclesThroughSelectableViewsInInsertionOrder) {
    TGroup g(TRect(0, 0, 20, 10));
    std::vector<TProbe*> v;
    for (int i = 0; i < 4; ++i) {
        v.push_back(new TProbe(TRect(0, i, 5, i + 1), std::to_string(i), nullptr, i == 2 ? 0 : ofSelectable));
        g.Insert(v.back());
    }
    v[1]->SetState(sfDisabled, true);
    // The last one inserted is current; moving backwards through the list goes forwards in insertion
    // order, skipping the view that cannot be selected and the disabled one.
    EXPECT_EQ(g.Current, v[3]);
    g.SelectNext(false);
    EXPECT_EQ(g.Current, v[0]);
    g.SelectNext(false);
    EXPECT_EQ(g.Current, v[3]);
    g.SelectNext(true);
    EXPECT_EQ(g.Current, v[0]);
    // With a single selectable view there is nowhere to go.
    v[3]->Hide();
    EXPECT_EQ(g.FindNext(false), nullptr);
}

TEST(Group, FocusFollowsSelectionDownFromTheProgram) {
    TUiHarness ui(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "W", 1);
    auto* a = new TProbe(TRect(1, 1, 5, 2), "a", nullptr, ofSelectable);
    auto* b = new TProbe(TRect(1, 2, 5, 3), "b", nullptr, ofSelectable);
    w->Insert(a);
    w->Insert(b);
    Desktop->Insert(w);
    EXPECT_TRUE(b->State & sfFocused);
    EXPECT_FALSE(a->State & sfFocused);
    a->Focus();
    EXPECT_TRUE(a->State & sfFocused);
    EXPECT_FALSE(b->State & sfFocused);
    EXPECT_TRUE(b->State & sfActive);  // active: its window is the selected one
    // Tab moves the focus within the window.
    ui.Key(kbTab);
    ui.Run();
    EXPECT_TRUE(b->State & sfFocused);
}

TEST(Group, FocusedEventsGoThroughThreePhases) {
    struct Row {
        const char* name;
        TCommand consumedBy;  // which probe clears the event: 1 pre, 2 focused, 3 post, 0 none
        const char* expected;
    } rows[] = {
        {"nobody handles it", 0, "pre focused post1 post2"},
        {"the pre-processor takes it", 1, "pre"},
        {"the focused view takes it", 2, "pre focused"},
        {"the first post-processor takes it", 3, "pre focused post1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> log;
        TGroup g(TRect(0, 0, 20, 10));
        // Inserted back to front: post2 ends up at the back.
        auto* post2 = new TProbe(TRect(0, 0, 1, 1), "post2", &log, ofPostProcess);
        auto* focused = new TProbe(TRect(0, 1, 1, 2), "focused", &log, ofSelectable);
        auto* post1 = new TProbe(TRect(0, 2, 1, 3), "post1", &log, ofPostProcess);
        auto* other = new TProbe(TRect(0, 3, 1, 4), "other", &log);
        auto* pre = new TProbe(TRect(0, 4, 1, 5), "pre", &log, ofPreProcess);
        for (TView* p : std::vector<TView*>{post2, focused, post1, other, pre}) g.Insert(p);
        pre->consume = r.consumedBy == 1 ? 99 : 0;
        focused->consume = r.consumedBy == 2 ? 99 : 0;
        post1->consume = r.consumedBy == 3 ? 99 : 0;
        TEvent e;
        e.SetCommand(evCommand, 99);
        g.HandleEvent(e);
        EXPECT_EQ(Join(log), r.expected);
        EXPECT_EQ(e.What == evNothing, r.consumedBy != 0);
    }
}

TEST(Group, BroadcastsReachEveryViewAndMouseEventsTheFrontOneUnderTheMouse) {
    TUiHarness ui(40, 12);
    std::vector<std::string> log;
    auto* g = new TGroup(TRect(0, 0, 20, 10));
    g->Insert(new TProbe(TRect(0, 0, 10, 5), "back", &log));
    g->Insert(new TProbe(TRect(5, 0, 15, 5), "front", &log));
    Desktop->Insert(g);
    Message(g, evBroadcast, 77, nullptr);
    EXPECT_EQ(Join(log), "front back");
    log.clear();
    ui.Click(7, 2);  // both views are there: the front one gets it
    ui.Click(2, 2);  // only the back one
    ui.Click(17, 2);  // none
    ui.Run();
    EXPECT_EQ(Join(log), "front back");
}

TEST(Group, LockDrawsOnceAtTheLastUnlock) {
    TUiHarness ui(40, 12);
    auto* g = new TGroup(TRect(0, 0, 30, 10));
    auto* a = new TProbe(TRect(0, 0, 10, 5), "a", nullptr);
    g->Insert(a);
    Desktop->Insert(g);
    int flushes = ui.Driver().Flushes();
    a->draws = 0;
    g->Lock();
    g->Lock();
    for (int i = 0; i < 3; ++i) a->DrawView();
    a->MoveTo(2, 2);
    g->Unlock();
    EXPECT_EQ(a->draws, 0);
    EXPECT_EQ(ui.Driver().Flushes(), flushes);
    g->Unlock();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(ui.Driver().Flushes(), flushes + 1);
    // Nothing asked to draw: unlocking draws nothing.
    g->Lock();
    g->Unlock();
    EXPECT_EQ(a->draws, 1);
}

TEST(Group, DataRecordsFollowInsertionOrder) {
    TGroup g(TRect(0, 0, 20, 10));
    auto* a = new TProbe(TRect(0, 0, 1, 1), "a", nullptr);
    auto* none = new TProbe(TRect(0, 1, 1, 2), "none", nullptr);
    auto* b = new TProbe(TRect(0, 2, 1, 3), "b", nullptr);
    a->data = "AAA";
    b->data = "BB";
    g.Insert(a);
    g.Insert(none);
    g.Insert(b);
    ASSERT_EQ(g.DataSize(), 5u);
    char rec[5];
    g.GetData(rec);
    EXPECT_EQ(std::string(rec, 5), "AAABB");
    g.SetData("xyzuv");
    EXPECT_EQ(a->data, "xyz");
    EXPECT_EQ(b->data, "uv");
}

TEST(Group, AViewMayDeleteItselfWhileItIsDispatchedTo) {
    TUiHarness ui(40, 12);
    std::vector<std::string> log;
    auto* g = new TGroup(TRect(0, 0, 20, 10));
    auto* post = new TProbe(TRect(0, 0, 1, 1), "post", &log, ofPostProcess);
    auto* cur = new TProbe(TRect(0, 1, 1, 2), "cur", &log, ofSelectable);
    auto* pre = new TProbe(TRect(0, 2, 1, 3), "pre", &log, ofPreProcess);
    g->Insert(post);
    g->Insert(cur);
    g->Insert(pre);
    Desktop->Insert(g);
    cur->selfDestruct = 40;
    pre->selfDestruct = 41;
    // The current view goes while it is handling the command; the others see nothing of it after.
    ui.Command(40);
    ui.Command(41);
    ui.Command(42);
    ui.Run();
    EXPECT_EQ(Join(log), "pre cur pre post");
    EXPECT_EQ(g->Current, nullptr);
    EXPECT_EQ(g->Count(), 1);
}

TEST(Group, ExecViewRunsModallyAndRestoresTheFocus) {
    TUiHarness ui(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "W", 1);
    Desktop->Insert(w);
    auto* d = new TWindow(TRect(5, 2, 30, 9), "Modal", wnNoNumber);
    ui.Then([&] {
        EXPECT_TRUE(d->State & sfModal);
        EXPECT_EQ(Desktop->Current, d);
        EXPECT_TRUE(w->State & sfSelected);  // the window behind keeps its selection
        EXPECT_FALSE(w->State & sfFocused);
        d->EndModal(cmYes);
    });
    EXPECT_EQ(Desktop->ExecView(d), cmYes);
    EXPECT_EQ(d->Owner, nullptr);
    EXPECT_FALSE(d->State & sfModal);
    EXPECT_EQ(Desktop->Current, w);
    EXPECT_TRUE(w->State & sfFocused);
    delete d;
    // A modal loop that runs out of input ends with cmCancel.
    auto* e = new TWindow(TRect(5, 2, 30, 9), "Modal", wnNoNumber);
    EXPECT_EQ(Desktop->ExecView(e), cmCancel);
    delete e;
}

TEST(Group, ClosingAModalWindowCancelsIt) {
    // Like a dialog: cmCancel ends its modal loop.
    struct TCancelable : TWindow {
        using TWindow::TWindow;
        void HandleEvent(TEvent& e) override {
            TWindow::HandleEvent(e);
            if (e.What == evCommand && e.Command == cmCancel && (State & sfModal)) {
                EndModal(cmCancel);
                ClearEvent(e);
            }
        }
    };
    TUiHarness ui(40, 12);
    auto* d = new TCancelable(TRect(5, 2, 30, 9), "Modal", wnNoNumber);
    ui.Then([&] { ui.Command(cmClose); });
    ui.Then([&] { ADD_FAILURE() << "still running"; });
    EXPECT_EQ(Desktop->ExecView(d), cmCancel);
    delete d;
}

}  // namespace lecterna
