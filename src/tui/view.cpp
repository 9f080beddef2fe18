// TView: state, focus, events, modal execution and commands.
#include "tui/view.h"

#include <algorithm>
#include <vector>

#include "tui/drawing.h"
#include "tui/group.h"
#include "tui/program.h"

namespace lecterna {

namespace {

// Everything is enabled but the window commands, which a window enables while it is selected.
TCommandSet InitialCommands() {
    TCommandSet s;
    s.EnableAll();
    s -= TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev};
    return s;
}

// The set is built on the first call, so code that runs during static initialisation can already
// ask for or change commands.
TCommandSet& CurCommands() {
    static TCommandSet set = InitialCommands();
    return set;
}

// Above zero while a TDispatchScope is alive or the doomed list is being deleted. Destroy reads it
// through Active to choose between queueing a view and deleting it at once.
int dispatchDepth = 0;
std::vector<TView*>& Doomed() {
    static std::vector<TView*> views;
    return views;
}

}  // namespace

bool TView::commandSetChanged = false;

TDispatchScope::TDispatchScope() { ++dispatchDepth; }

TDispatchScope::~TDispatchScope() {
    if (--dispatchDepth > 0) return;
    // Deleting may dispatch again (a view's destructor redraws); take the list first.
    while (!Doomed().empty()) {
        std::vector<TView*> views;
        views.swap(Doomed());
        // Raised by hand so that a scope opened by one of these destructors does not fall back to
        // zero and start a nested pass. Views destroyed meanwhile land in the emptied list, and
        // the outer loop takes them on its next round.
        ++dispatchDepth;
        for (TView* v : views) delete v;
        --dispatchDepth;
    }
}

bool TDispatchScope::Active() { return dispatchDepth > 0; }
void TDispatchScope::DeferDelete(TView* view) { Doomed().push_back(view); }

TView::TView(const TRect& bounds) { SetBounds(bounds); }

TView::~TView() {
    // The derived parts are already gone here, so virtual calls made on this view from now on
    // reach TView's own versions.
    if (Owner) Owner->Delete(this);
    // Deleted by hand after Destroy: it must not be deleted twice.
    auto& doomed = Doomed();
    doomed.erase(std::remove(doomed.begin(), doomed.end(), this), doomed.end());
}

void TView::Destroy(TView* view) {
    if (!view) return;
    if (view->Owner) view->Owner->Delete(view);
    // When a handler reached through Message calls this, the depth is at least 1. The view is then
    // only queued, and its HandleEvent can still return through a live object.
    if (TDispatchScope::Active())
        TDispatchScope::DeferDelete(view);
    else
        delete view;
}

// ---- state ----

void TView::SetState(std::uint16_t state, bool enable) {
    // The bit changes before any redraw or message below, so whatever those calls run sees the new
    // state.
    if (enable)
        State |= state;
    else
        State &= static_cast<std::uint16_t>(~state);
    if (!Owner) return;
    // The whole argument is compared, so two flags combined in one call change both bits but run
    // no case. Pass them one at a time when the side effects matter.
    switch (state) {
        case sfVisible:
            if (Owner->State & sfExposed) SetState(sfExposed, enable);
            DrawUnder(ShadowBounds());
            if (Options & ofSelectable) Owner->ResetCurrent();
            break;
        case sfCursorVis:
        case sfCursorIns: UpdateCursor(); break;
        case sfShadow: {
            // The shadow's cells, whether it was just cast or just taken away.
            TRect r = GetBounds();
            // The shadow size is added without a test because ShadowBounds leaves it out once
            // sfShadow is cleared, and the old shadow's cells would then stay on screen.
            r.B += kShadowSize;
            DrawUnder(r);
            break;
        }
        case sfFocused:
            UpdateCursor();
            Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
            break;
        default: break;
    }
}

void TView::Show() {
    if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible) SetState(sfVisible, false);
}

void TView::Select() {
    if (!(Options & ofSelectable) || !Owner) return;
    if (Options & ofTopSelect) MakeFirst();
    // MakeFirst can end in ResetCurrent, which may already have made this view current; the test
    // avoids selecting it a second time.
    if (Owner && Owner->Current != this) Owner->SetCurrent(this, TSelectMode::Normal);
}

bool TView::Focus() {
    if (State & (sfSelected | sfModal)) return true;
    if (!Owner) return true;
    // Owners come first, outermost before inner. A refusal further down can therefore return false
    // after outer groups have already switched their current view.
    if (!Owner->Focus()) return false;
    TView* cur = Owner->Current;
    if (cur && (cur->Options & ofValidate) && !cur->Valid(cmReleasedFocus)) return false;
    Select();
    return true;
}

void TView::MakeFirst() {
    if (Owner) PutInFrontOf(Owner->First());
}

void TView::PutInFrontOf(TView* target) {
    if (!Owner || target == this || (target && target->Owner != Owner)) return;
    // Already directly in front of target, or below already at the back: taking the view out and
    // putting it back would only cause a redraw.
    if (target && target == NextView()) return;
    if (!target && this == Owner->Last) return;
    TGroup* owner = Owner;
    owner->RemoveView(this);
    owner->InsertView(this, target);
    if (State & sfVisible) DrawUnder(ShadowBounds());
    if (Options & ofSelectable) owner->ResetCurrent();
}

std::uint16_t TView::GetHelpCtx() { return (State & sfDragging) ? hcDragging : HelpCtx; }

// ---- events ----

void TView::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !(State & (sfSelected | sfDisabled)) && (Options & ofSelectable)) {
        // The click survives for the derived handler only when the focus was granted and
        // ofFirstClick is set.
        if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
    }
}

void TView::GetEvent(TEvent& event) {
    if (Owner)
        Owner->GetEvent(event);
    else
        event = TEvent{};
}

void TView::PutEvent(TEvent& event) {
    if (Owner) Owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
    event.What = evNothing;
    // Message hands this pointer back to its sender, so clearing an event is also how a handler
    // answers it.
    event.InfoPtr = this;
}

bool TView::EventAvail() {
    TEvent e;
    // Peeks by taking an event and putting it back. Without an owner GetEvent yields an empty
    // event, and the answer is false.
    GetEvent(e);
    if (e.What != evNothing) PutEvent(e);
    return e.What != evNothing;
}

void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
        // Events other than keys are dropped while waiting. Once the input has run out an Esc is
        // made up, as the loop would otherwise never end.
        if (event.What == evNothing && TProgram::InputExhausted()) event.SetKey(kbEsc);
    } while (event.What != evKeyDown);
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    for (;;) {
        TPoint last = event.Where;
        GetEvent(event);
        // A release returns false even when mask includes evMouseUp. Events outside the mask, such
        // as keys during a drag, are read and dropped.
        if (event.What & (mask | evMouseUp)) return event.What != evMouseUp;
        if (event.What == evNothing && TProgram::InputExhausted()) {
            // No more input will come (a test ran dry): the button counts as released where it was.
            event = TEvent{};
            event.What = evMouseUp;
            event.Where = last;
            return false;
        }
    }
}

TPoint TView::MakeGlobal(TPoint source) const {
    // For a view at (3, 2) in a window at (10, 5) in a program at (0, 0), the point (1, 1) becomes
    // (14, 8). MakeLocal subtracts the same origins.
    for (const TView* v = this; v; v = v->Owner) source += v->Origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    for (const TView* v = this; v; v = v->Owner) source -= v->Origin;
    return source;
}

bool TView::MouseInView(TPoint mouse) const { return GetExtent().Contains(MakeLocal(mouse)); }

bool TView::ContainsMouse(const TEvent& event) const { return (State & sfVisible) && MouseInView(event.Where); }

// ---- modal execution, validation, data ----

std::uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(std::uint16_t command) {
    TView* top = TopView();
    // Passes the command to the modal view above. When this view is itself the top one nothing
    // happens, which also keeps the call from recursing.
    if (top && top != this) top->EndModal(command);
}

bool TView::Valid(std::uint16_t) { return true; }

bool TView::HasHotKey(TKeyCode) const { return false; }

TView* TView::TopView() {
    TView* v = this;
    while (v->Owner && !(v->State & sfModal)) v = v->Owner;
    // Not null: a modal view returns itself, and with no modal view on the way up the result is
    // the view that has no owner.
    return v;
}

std::size_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

// ---- neighbours ----

TView* TView::NextView() const { return (Owner && this != Owner->Last) ? Next : nullptr; }

TView* TView::PrevView() const { return (Owner && this != Owner->First()) ? Prev() : nullptr; }

TView* TView::Prev() const {
    if (!Next) return nullptr;
    const TView* p = this;
    // Walks the whole ring to find the view that points here, so a view alone in its list gets
    // itself back.
    while (p->Next != this) {
        p = p->Next;
        if (!p) return nullptr;
    }
    return const_cast<TView*>(p);
}

// ---- commands ----

bool TView::CommandEnabled(TCommand command) { return CurCommands().Has(command); }

void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet before = CurCommands();
    CurCommands() += commands;
    // Only a real change raises the flag. It is not lowered here, so a change that is undone later
    // still counts as one.
    if (!(before == CurCommands())) commandSetChanged = true;
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet before = CurCommands();
    CurCommands() -= commands;
    if (!(before == CurCommands())) commandSetChanged = true;
}

void TView::EnableCommand(TCommand command) {
    if (!CurCommands().Has(command)) {
        CurCommands() += command;
        commandSetChanged = true;
    }
}

void TView::DisableCommand(TCommand command) {
    if (CurCommands().Has(command)) {
        CurCommands() -= command;
        commandSetChanged = true;
    }
}

void TView::GetCommands(TCommandSet& commands) { commands = CurCommands(); }

void TView::SetCommands(const TCommandSet& commands) {
    // The comparison has to come before the assignment, or the two sets would always be equal.
    if (!(CurCommands() == commands)) commandSetChanged = true;
    CurCommands() = commands;
}

void TView::ResetCommands() {
    CurCommands() = InitialCommands();
    commandSetChanged = false;
}

// ---- messages ----

void* Message(TView* receiver, std::uint16_t what, TCommand command, void* infoPtr) {
    if (!receiver) return nullptr;
    TDispatchScope scope;
    TEvent e;
    e.SetCommand(what, command, infoPtr);
    receiver->HandleEvent(e);
    // Without the test on What, an event nobody handled would return the sender's own infoPtr as
    // if it were an answer.
    return e.What == evNothing ? e.InfoPtr : nullptr;
}

void* Message(TView* receiver, std::uint16_t what, TCommand command, std::int32_t infoInt) {
    if (!receiver) return nullptr;
    TDispatchScope scope;
    TEvent e;
    e.SetCommand(what, command, nullptr, infoInt);
    receiver->HandleEvent(e);
    return e.What == evNothing ? e.InfoPtr : nullptr;
}

}  // namespace lecterna
