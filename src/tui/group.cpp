// TGroup: the subview list, focus, dispatch, modal execution and data records.
#include "tui/group.h"

#include <algorithm>
#include <vector>

#include "tui/drawing.h"
#include "tui/program.h"

namespace lecterna {

namespace {

// The subviews front to back, so that dispatch survives views leaving the list meanwhile.
std::vector<TView*> Snapshot(const TGroup& g) {
    // The list is a ring, so the walk ends where Next is the front view again. Callers that run
    // foreign code between elements test Contains first; that test reads the view's Owner, so a
    // view that left must stay in memory until the loop is over.
    std::vector<TView*> views;
    TView* first = g.First();
    for (TView* p = first; p; p = p->Next) {
        views.push_back(p);
        if (p->Next == first) break;
    }
    return views;
}

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Leave the owner while still a group, so nothing inside is drawn as it goes.
    if (Owner) Owner->Delete(this);
    DeleteSubviews();
}

void TGroup::DeleteSubviews() {
    // Cleared first so that Current does not point at a deleted view while the others go.
    Current = nullptr;
    while (Last) {
        TView* p = First();
        RemoveView(p);
        // With no owner, a subview that is itself a group does not call back into Delete from its
        // destructor.
        p->Owner = nullptr;
        delete p;
    }
}

// ---- the list ----

TView* TGroup::First() const { return Last ? Last->Next : nullptr; }

int TGroup::Count() const {
    int n = 0;
    TView* first = First();
    for (TView* p = first; p; p = p->Next) {
        ++n;
        if (p->Next == first) break;
    }
    return n;
}

bool TGroup::Contains(const TView* view) const { return view && view->Owner == this; }

// Last->Next is the front view, which closes the ring. A view put before the front one lands
// between Last and the old front, so it becomes First without Last changing; only the insert at
// the back moves Last. The caller has checked that view has no owner and that target is a subview.
void TGroup::InsertView(TView* view, TView* target) {
    ++membership_;
    view->Owner = this;
    if (!Last) {
        view->Next = view;
        Last = view;
        return;
    }
    if (!target) {  // at the back
        view->Next = Last->Next;
        Last->Next = view;
        Last = view;
        return;
    }
    TView* before = target->Prev();
    before->Next = view;
    view->Next = target;
}

void TGroup::RemoveView(TView* view) {
    ++membership_;
    if (!Last || view->Owner != this || !view->Next) return;
    // A view that is its own predecessor is the sole one, so the ring becomes empty. Otherwise the
    // predecessor closes the gap, and takes over as Last when the back view goes.
    TView* before = view->Prev();
    if (before == view) {
        Last = nullptr;
    } else {
        before->Next = view->Next;
        if (Last == view) Last = before;
    }
    view->Next = nullptr;
}

void TGroup::Insert(TView* view) { InsertBefore(view, First()); }

void TGroup::InsertBefore(TView* view, TView* target) {
    // A view that already has an owner, or a target from another group, makes the call do nothing;
    // ownership then stays with the caller.
    if (!view || view->Owner || view == this || (target && target->Owner != this)) return;
    // A centred view larger than its owner starts at the owner's edge, so a dialog on a tiny screen
    // shows its title and first fields.
    if (view->Options & ofCenterX) view->Origin.X = std::max(0, (Size.X - view->Size.X) / 2);
    if (view->Options & ofCenterY) view->Origin.Y = std::max(0, (Size.Y - view->Size.Y) / 2);
    std::uint16_t saved = view->State;
    // The view is linked while hidden, and Show turns it on once it has its owner and its place in
    // the list.
    view->State &= static_cast<std::uint16_t>(~sfVisible);
    InsertView(view, target);
    if (saved & sfVisible) view->Show();
    // A view added to an active group catches up with the state its siblings got through SetState.
    if (State & sfActive) view->SetState(sfActive, true);
}

void TGroup::Delete(TView* view) {
    if (!view || view->Owner != this) return;
    std::uint16_t saved = view->State;
    // Hidden while still linked and owned, since afterwards the view has no group to be hidden in.
    view->Hide();
    RemoveView(view);
    view->Owner = nullptr;
    if (Current == view) Current = nullptr;
    // Hide cleared the bit; it is put back so that a later Insert shows the view again.
    if (saved & sfVisible) view->State |= sfVisible;
}

void TGroup::ForEach(TFunctionRef<void(TView*)> action) {
    for (TView* p : Snapshot(*this))
        if (Contains(p)) action(p);
}

TView* TGroup::FirstThat(TFunctionRef<bool(TView*)> test) {
    for (TView* p : Snapshot(*this))
        if (Contains(p) && test(p)) return p;
    return nullptr;
}

TView* TGroup::FirstMatch(std::uint16_t state, std::uint16_t options) {
    return FirstThat([&](TView* p) { return (p->State & state) == state && (p->Options & options) == options; });
}

// ---- drawing ----

void TGroup::Lock() { ++lockFlag_; }

void TGroup::Unlock() {
    // Locks nest, so only the outermost Unlock draws. An Unlock without a Lock is ignored and does
    // not take the count below zero.
    if (lockFlag_ == 0 || --lockFlag_ > 0) return;
    if (drawPending_) {
        drawPending_ = false;
        DrawView();
    }
}

// Front to back: each cell goes to the first view on it; a shadow marks the cells no view before it took.
void TGroup::BuildCover() {
    cover_.width = std::max(Size.X, 0);
    cover_.height = std::max(Size.Y, 0);
    std::size_t cells = static_cast<std::size_t>(cover_.width) * static_cast<std::size_t>(cover_.height);
    cover_.owner.assign(cells, nullptr);
    cover_.shadow.assign(cells, 0);
    std::size_t taken = 0;
    const TView* first = First();
    // Stops early once each cell has an owner, as views further back can then add nothing.
    for (const TView* s = first; s && taken < cells; s = s->Next) {
        if (s->State & sfVisible) {
            int x0 = std::max(s->Origin.X, 0), x1 = std::min(s->Origin.X + s->Size.X, cover_.width);
            int y0 = std::max(s->Origin.Y, 0), y1 = std::min(s->Origin.Y + s->Size.Y, cover_.height);
            if (s->State & sfShadow) {
                int sx0 = std::max(s->Origin.X + kShadowSize.X, 0);
                int sx1 = std::min(s->Origin.X + s->Size.X + kShadowSize.X, cover_.width);
                int sy0 = std::max(s->Origin.Y + kShadowSize.Y, 0);
                int sy1 = std::min(s->Origin.Y + s->Size.Y + kShadowSize.Y, cover_.height);
                for (int y = sy0; y < sy1; ++y)
                    for (int x = sx0; x < sx1; ++x) {
                        std::size_t i = static_cast<std::size_t>(y) * cover_.width + x;
                        // A cell taken by a view in front gets no shadow from this one, and the
                        // view's own cells are left out. A marked cell may still be taken by a
                        // view further back, which is then drawn in shadow there.
                        if (!cover_.owner[i] && !(y >= y0 && y < y1 && x >= x0 && x < x1)) cover_.shadow[i] = 1;
                    }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // Cells are stored row by row: in a group 80 wide, column 3 of row 2 is 2 * 80
                    // + 3 = 163.
                    std::size_t i = static_cast<std::size_t>(y) * cover_.width + x;
                    if (!cover_.owner[i]) {
                        cover_.owner[i] = s;
                        ++taken;
                    }
                }
        }
        if (s->Next == first) break;
    }
}

void TGroup::Redraw() {
    TGroup* top = nullptr;
    TScreenBuffer* screen = TDrawing::ScreenOf(this, &top);
    // Only the subviews that meet the screen's clip rectangle need drawing.
    TRect clip = screen ? screen->Clip() : TRect(-1000000, -1000000, 1000000, 1000000);
    TPoint o = MakeGlobal({0, 0});
    // Turns the clip from screen into own coordinates: with the group at (10,5), a clip starting
    // at (12,6) starts at (2,1) here.
    clip.Move(-o.X, -o.Y);
    std::vector<TView*> views = Snapshot(*this);
    // Redraw can be entered again from a subview's drawing. The inner call works on the same
    // cover_, so the outer state is kept here and the cover is built anew at the end for the outer
    // loop.
    bool wasActive = coverActive_;
    BuildCover();
    coverActive_ = true;
    // Back to front, against the order of the snapshot. ShadowBounds rather than the plain bounds
    // decides whether a view is skipped, so that one whose shadow alone meets the clip is still
    // drawn.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        TView* p = *it;
        if (!Contains(p) || !(p->State & sfVisible)) continue;
        TRect r = p->ShadowBounds();
        r.Intersect(clip);
        if (r.Empty()) continue;
        // A view that changes the group while it draws would leave the cover stale.
        std::uint64_t before = membership_;
        p->DrawView();
        if (membership_ != before) coverActive_ = false;
    }
    coverActive_ = wasActive;
    if (wasActive) BuildCover();
}

void TGroup::Draw() { Redraw(); }

void TGroup::DrawRect(const TRect& rect) {
    TDrawing::TChain chain;
    if (TDrawing::Prepare(this, chain) != TDrawing::TAccess::Ok) return;
    TRect r = rect;
    // The clip stack works in screen coordinates, hence the shift by the group's origin there.
    // PushClip and PopClip must stay paired around DrawView.
    r.Move(chain.origin.X, chain.origin.Y);
    TDrawScope scope(chain.top, chain.screen);
    chain.screen->PushClip(r);
    DrawView();
    chain.screen->PopClip();
}

// ---- focus ----

void TGroup::SetCurrent(TView* view, TSelectMode mode) {
    if (Current == view) return;
    Lock();
    TView* old = Current;
    // Focus goes before selection on the old view, and selection comes before focus on the new
    // one. Enter leaves the old view selected and Leave does not select the new one again;
    // ExecView uses the pair so that the view behind a modal one keeps its selection. Current
    // changes last, so the SetState calls still find the old value in it.
    if (old && (State & sfFocused)) old->SetState(sfFocused, false);
    if (mode != TSelectMode::Enter && old) old->SetState(sfSelected, false);
    if (mode != TSelectMode::Leave && view) view->SetState(sfSelected, true);
    if (view && (State & sfFocused)) view->SetState(sfFocused, true);
    Current = view;
    Unlock();
}

void TGroup::ResetCurrent() {
    SetCurrent(FirstThat([](TView* p) {
                   return (p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable);
               }),
               TSelectMode::Normal);
}

TView* TGroup::FindNext(bool forwards) {
    std::vector<TView*> views = Snapshot(*this);
    int n = static_cast<int>(views.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (views[i] == Current) start = i;
    // With no current view, the search starts just before the front (or just behind the back).
    if (start < 0) start = forwards ? n - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        // Adding n keeps the index from going negative: with 4 views and start 0, one step
        // backwards is (-1 + 4) % 4 = 3. The last step, k == n, comes back to start, which matters
        // when there is no current view and that slot has not been tested yet.
        int i = forwards ? (start + k) % n : ((start - k) % n + n) % n;
        TView* p = views[i];
        if (p == Current) break;
        if ((p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable)) return p;
    }
    return nullptr;
}

void TGroup::SelectNext(bool forwards) {
    if (TView* p = FindNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
    TView* p = FindNext(forwards);
    // Having nowhere to go counts as success; false means that the next view's Focus failed.
    return p ? p->Focus() : true;
}

// ---- events ----

void TGroup::DispatchTo(TView* view, TEvent& event) {
    // Callers may pass nullptr or a view that has just left. An event that a handler has cleared
    // is evNothing, so the remaining calls of a ForEach fall through here.
    if (!view || !Contains(view) || event.What == evNothing) return;
    if ((view->State & sfDisabled) && (event.What & (positionalEvents | focusedEvents))) return;
    if (Phase == phPreProcess && !(view->Options & ofPreProcess)) return;
    if (Phase == phPostProcess && !(view->Options & ofPostProcess)) return;
    if (event.What & view->EventMask) view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TDispatchScope scope;
    TView::HandleEvent(event);
    if (event.What & focusedEvents) {
        Phase = phPreProcess;
        ForEach([&](TView* p) { DispatchTo(p, event); });
        Phase = phFocused;
        DispatchTo(Current, event);
        Phase = phPostProcess;
        ForEach([&](TView* p) { DispatchTo(p, event); });
    } else {
        Phase = phFocused;
        // The search does not look at sfDisabled, so a disabled view under the mouse swallows the
        // event in DispatchTo instead of letting it through to the view behind.
        if (event.What & positionalEvents)
            DispatchTo(FirstThat([&](TView* p) { return p->ContainsMouse(event); }), event);
        else
            ForEach([&](TView* p) { DispatchTo(p, event); });
    }
    Phase = phFocused;
}

bool TGroup::HasHotKey(TKeyCode keyCode) const {
    for (TView* p : Snapshot(*this))
        if ((p->State & (sfVisible | sfDisabled)) == sfVisible && p->HasHotKey(keyCode)) return true;
    return false;
}

// ---- modal execution ----

std::uint16_t TGroup::ExecView(TView* view) {
    if (!view) return cmCancel;
    std::uint16_t savedOptions = view->Options;
    TGroup* savedOwner = view->Owner;
    TView* savedCurrent = Current;
    TCommandSet savedCommands;
    GetCommands(savedCommands);
    view->Options &= static_cast<std::uint16_t>(~ofSelectable);
    view->SetState(sfModal, true);
    // From here savedOwner is set only if the view was already in this group. A view inserted just
    // for the run is taken out again below, but not destroyed, so the caller can still read its
    // data.
    if (savedOwner && savedOwner != this) savedOwner = nullptr;  // only our own subviews stay put
    if (!view->Owner) Insert(view);
    SetCurrent(view, TSelectMode::Enter);
    std::uint16_t result = view->Execute();
    if (!savedOwner && view->Owner == this) Delete(view);
    if (Current == view) Current = nullptr;
    // The former current view may have left the group during the run, so it is checked before it
    // is made current again.
    SetCurrent(Contains(savedCurrent) ? savedCurrent : nullptr, TSelectMode::Leave);
    view->SetState(sfModal, false);
    // Without an owner, no SetCurrent will take these states away later.
    if (!view->Owner) {
        view->SetState(sfFocused, false);
        view->SetState(sfSelected, false);
    }
    view->Options = savedOptions;
    SetCommands(savedCommands);
    return result;
}

std::uint16_t TGroup::Execute() {
    // The inner loop runs until a command sets EndState, the outer one until Valid accepts it. If
    // a subview refuses the command, EndState goes back to 0 and events are read again.
    do {
        EndState = 0;
        do {
            TEvent e;
            GetEvent(e);
            if (e.What == evNothing && TProgram::InputExhausted()) {
                EndState = cmCancel;  // a test ran out of input: leave the loop rather than wait for ever
                return EndState;
            }
            {
                TDispatchScope dispatching;  // views destroyed while handling it go when it is done
                HandleEvent(e);
            }
            // HandleEvent leaves What set when nobody cleared the event, and that is how an
            // unhandled one is known.
            if (e.What != evNothing) EventError(e);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
    // Only sets the result; Execute sees it after the current event has been handled. A group that
    // is not modal itself hands the command to the base class.
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (Owner) Owner->EventError(event);
}

// ---- state, bounds, validation, data ----

void TGroup::ChangeBounds(const TRect& bounds) {
    TPoint d{(bounds.B.X - bounds.A.X) - Size.X, (bounds.B.Y - bounds.A.Y) - Size.Y};
    // The size is unchanged, so this is a pure move; subviews hold owner-relative positions and
    // need no new bounds.
    if (d == TPoint{0, 0}) {
        SetBounds(bounds);
        DrawView();
        return;
    }
    SetBounds(bounds);
    Lock();
    // Each subview works out its new bounds from the change in size: going from 80x25 to 100x30
    // gives d = (20,5). SetBounds has to come first so that they find the owner at its new size,
    // and the lock gathers their drawing into one pass.
    ForEach([&](TView* p) {
        TRect r;
        p->CalcBounds(r, d);
        p->ChangeBounds(r);
    });
    DrawAtUnlock();
    Unlock();
}

void TGroup::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfDragging)) {
        Lock();
        ForEach([&](TView* p) { p->SetState(state & (sfActive | sfDragging), enable); });
        Unlock();
    }
    if ((state & sfFocused) && Current) Current->SetState(sfFocused, enable);
    if (state & sfExposed) {
        ForEach([&](TView* p) {
            // Exposure is passed on to visible subviews alone, but taken away from hidden ones
            // too.
            if (!enable || (p->State & sfVisible)) p->SetState(sfExposed, enable);
        });
    }
}

bool TGroup::Valid(std::uint16_t command) {
    if (command == cmReleasedFocus) {
        // Losing focus concerns the current view alone, and only if it asked to be validated.
        // Other commands go to the subviews from the front until one refuses; an empty group
        // accepts.
        if (Current && (Current->Options & ofValidate)) return Current->Valid(command);
        return true;
    }
    return FirstThat([&](TView* p) { return !p->Valid(command); }) == nullptr;
}

std::uint16_t TGroup::GetHelpCtx() {
    std::uint16_t h = Current ? Current->GetHelpCtx() : hcNoContext;
    // The group's own context serves as the fallback when the current view has none.
    return h == hcNoContext ? TView::GetHelpCtx() : h;
}

std::size_t TGroup::DataSize() {
    std::size_t n = 0;
    ForEach([&](TView* p) { n += p->DataSize(); });
    return n;
}

void TGroup::GetData(void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    std::vector<TView*> views = Snapshot(*this);
    // Walks from the back, where the first inserted view lies. With DataSize 4 and then 2, the
    // second view writes at offset 4 and the record needs 6 bytes; the caller provides at least
    // DataSize() of them.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        (*it)->GetData(bytes);
        bytes += (*it)->DataSize();
    }
}

void TGroup::SetData(const void* record) {
    auto* bytes = static_cast<const unsigned char*>(record);
    std::vector<TView*> views = Snapshot(*this);
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        (*it)->SetData(bytes);
        // Must step exactly as GetData does, or the views after this one would read the wrong
        // bytes.
        bytes += (*it)->DataSize();
    }
}

}  // namespace lecterna
