#include "tui/program.h"

#include <algorithm>
#include <chrono>

#include "objects/heap.h"
#include "tui/desktop.h"
#include "tui/dialog_fit.h"
#include "tui/drawing.h"
#include "tui/window.h"

namespace lecterna {

TProgram* Application = nullptr;
TDesktop* Desktop = nullptr;
TView* MenuBar = nullptr;
TView* StatusLine = nullptr;

namespace {

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    // A steady clock never runs backwards, so the unsigned subtraction in ReadInput cannot wrap.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TProgram::TProgram(TScreenDriver& driver)
    : TGroup(TRect(0, 0, driver.Width(), driver.Height())), driver_(driver), screen_buffer_(driver), clock_(SteadyMs) {
    Options = 0;
}

TProgram::~TProgram() {
    screen_ = nullptr;
    DeleteSubviews();
    // A second program that InitProgram refused is destroyed while the first still runs, so only
    // the registered one may clear the globals.
    if (Application == this) {
        Application = nullptr;
        Desktop = nullptr;
        MenuBar = nullptr;
        StatusLine = nullptr;
    }
}

// Set-up is a separate step because virtual calls made in the base constructor would not reach a
// descendant's InitStatusLine, InitMenuBar or InitDesktop.
std::unique_ptr<TProgram> TProgram::Init(TScreenDriver& driver) {
    std::unique_ptr<TProgram> p(new TProgram(driver));
    if (!p->InitProgram()) return nullptr;
    return p;
}

bool TProgram::InitProgram() {
    // This test comes before any global is written, so a refusal leaves the running program's
    // state alone.
    if (Application || driver_.Width() < 1 || driver_.Height() < 1) return false;
    screen_buffer_.Resize();
    SetBounds(TRect(0, 0, driver_.Width(), driver_.Height()));
    ResetCommands();
    Application = this;
    Desktop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
    screen_ = &screen_buffer_;
    Monochrome = !driver_.HasColours();
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    InitStatusLine();
    InitMenuBar();
    InitDesktop();
    if (MenuBar) menuRows_ = MenuBar->Size.Y;
    if (StatusLine) statusRows_ = StatusLine->Size.Y;
    if (Desktop) {
        // With 25 rows and the default desktop at rows 1 to 23, this keeps a top of 1 and a gap of
        // 25 - (1 + 23) = 1, from which ScreenResized works out the desktop again.
        deskTop_ = Desktop->Origin.Y;
        deskBottomGap_ = Size.Y - (Desktop->Origin.Y + Desktop->Size.Y);
    }
    Lock();
    if (Desktop) Insert(Desktop);
    if (StatusLine) Insert(StatusLine);
    if (MenuBar) Insert(MenuBar);
    DrawAtUnlock();
    Unlock();
    return true;
}

void TProgram::InitStatusLine() {}
void TProgram::InitMenuBar() {}

void TProgram::InitDesktop() {
    TRect r = GetExtent();
    r.A.Y += 1;
    r.B.Y -= 1;
    // On a one-row screen the two steps above give a top of 1 and a bottom of 0; the clamp makes
    // that an empty rectangle rather than an inverted one.
    if (r.B.Y < r.A.Y) r.B.Y = r.A.Y;
    Desktop = new TDesktop(r);
}

void TProgram::Draw() {
    // Cells no part covers (a missing menu bar or status line) show blank.
    TDrawBuffer b;
    b.MoveChar(0, U' ', 0x07, Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
    TGroup::Draw();
}

TPalette TProgram::GetPalette() const { return Monochrome ? AppMonoPalette() : AppColorPalette(); }

// ---- events ----

void TProgram::Translate(const TInputEvent& in, TEvent& e) {
    e = TEvent{};
    switch (in.kind) {
        case TInputKind::Key:
            e.SetKey(in.keyCode, in.shiftState);
            if (in.text != 0) e.Char = in.text;
            return;
        case TInputKind::MouseDown:
            e.What = evMouseDown;
            mouseButtons_ |= in.buttons;
            autoCount_ = 0;
            break;
        case TInputKind::MouseUp:
            e.What = evMouseUp;
            mouseButtons_ = in.buttons;
            break;
        case TInputKind::MouseMove:
            e.What = evMouseMove;
            mouseButtons_ = in.buttons;
            break;
        case TInputKind::MouseWheel:
            e.What = evMouseWheel;
            e.Wheel = in.wheel;
            break;
        case TInputKind::Resize: ScreenResized(); return;
        case TInputKind::None: return;
    }
    e.Where = TPoint{in.x, in.y};
    e.Buttons = in.buttons;
    e.Double = in.doubleClick;
    e.ShiftState = in.shiftState;
    mouseWhere_ = e.Where;
    mouseTime_ = clock_();
}

bool TProgram::ReadInput(TEvent& e) {
    TInputEvent in;
    // Right after an event, Idle runs as soon as no more input waits, so that the status line and the
    // commands are current at once (at start and after every key) rather than a timeout later.
    int timeout = Draining() || idleDue_ ? 0 : (mouseButtons_ ? static_cast<int>(kAutoRepeatMs) : kIdleTimeoutMs);
    if (driver_.GetEvent(in, timeout)) {
        Translate(in, e);
        return true;
    }
    if (mouseButtons_) {
        std::uint64_t now = clock_();
        // Held from 1000 ms without moving, the button repeats at the first poll from 1400 on; if
        // that is 1400, the next is due from 1460.
        if (now - mouseTime_ >= (autoCount_ == 0 ? kAutoDelayMs : kAutoRepeatMs)) {
            e = TEvent{};
            e.What = evMouseAuto;
            e.Where = mouseWhere_;
            e.Buttons = mouseButtons_;
            mouseTime_ = now;
            ++autoCount_;
            return true;
        }
    }
    return false;
}

void TProgram::GetEvent(TEvent& event) {
    // The flag describes only the latest call, so loops must ask InputExhausted before they fetch
    // another event.
    exhausted_ = false;
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
    } else {
        { TDrawScope flush(this, &screen_buffer_); }  // the screen and cursor are current before waiting
        if (ReadInput(event)) {
            idleDue_ = true;
        } else {
            event = TEvent{};
            if (driver_.Lost()) {
                exhausted_ = true;  // every modal loop, Run's too, ends as if cancelled
                return;
            }
            idleDue_ = false;
            Idle();
            // Idle may itself have queued events, so the queue is checked after it, and the hook
            // is asked only when nothing is left. A hook that returns true keeps the loop going.
            if (Draining() && pending_.empty()) exhausted_ = !(drainHook_ && drainHook_());
        }
    }
    // The status line works on the caller's event in place, so what it changes is what the caller
    // receives. It gets a mouse press only when it is the first view found under the mouse.
    if (StatusLine &&
        ((event.What == evKeyDown && !ModalClaimsKey(event.KeyCode)) ||
         (event.What == evMouseDown && FirstThat([&](TView* p) { return p->ContainsMouse(event); }) == StatusLine)))
        StatusLine->HandleEvent(event);
}

bool TProgram::ModalClaimsKey(TKeyCode keyCode) {
    if (!GetAltChar(keyCode)) return false;
    // The innermost modal view along the focus chain: a dialog in use, or the program itself.
    TView* modal = this;
    for (TView* v = Current; v; v = dynamic_cast<TGroup*>(v) ? static_cast<TGroup*>(v)->Current : nullptr)
        if (v->State & sfModal) modal = v;
    // The walk keeps the last modal view it meets, which is the innermost. When that is the
    // program itself, nothing is claimed and the status line may have the key.
    return modal != this && modal->HasHotKey(keyCode);
}

void TProgram::PutEvent(TEvent& event) { pending_.push_back(event); }

bool TProgram::CancelKeyWaiting() {
    TInputEvent in;
    while (driver_.GetEvent(in, 0)) {
        TEvent e;
        Translate(in, e);
        if (e.What == evKeyDown && (e.KeyCode == kbEsc || e.KeyCode == CtrlKey('C'))) return true;
        // A resize has already been handled by Translate and left nothing to queue.
        if (e.What != evNothing) pending_.push_back(e);
    }
    return false;
}

bool TProgram::InputExhausted() { return Application && Application->exhausted_; }

void TProgram::Idle() {
    if (StatusLine) Message(StatusLine, evBroadcast, cmIdle, nullptr);
    if (commandSetChanged) {
        // Cleared before the broadcast, so a command change made by a receiver is kept for the
        // next Idle.
        commandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        char c = GetAltChar(event.KeyCode);
        // Alt+3 broadcasts 3; the key is used up only if some view answers, and otherwise goes on
        // to the group as usual.
        if (c >= '1' && c <= '9' &&
            Message(Desktop, evBroadcast, cmSelectWindowNum, static_cast<std::int32_t>(c - '0')))
            ClearEvent(event);
    }
    TGroup::HandleEvent(event);
    // Tested after the group has handled the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.What == evCommand && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Run() {
    State |= sfModal;
    Execute();
}

bool TProgram::RunUntilIdle() {
    // A count rather than a flag, so a nested call does not end the outer one's draining.
    ++draining_;
    EndState = 0;
    for (;;) {
        TEvent e;
        GetEvent(e);
        // An empty event alone does not end the loop: a resize, or an Idle that queued something,
        // also gives one. Only the exhausted flag does.
        if (e.What == evNothing) {
            if (exhausted_) break;
            continue;
        }
        {
            TDispatchScope dispatching;
            HandleEvent(e);
        }
        if (e.What != evNothing) EventError(e);
        if (EndState != 0) {
            // Valid may refuse the end, in which case EndState is reset and the events go on.
            if (Valid(EndState)) break;
            EndState = 0;
        }
    }
    --draining_;
    exhausted_ = false;
    return EndState != 0;
}

// ---- windows and dialogs ----

TView* TProgram::ValidView(TView* view) {
    if (!view) return nullptr;
    if (LowMemory()) {
        delete view;
        OutOfMemory();
        return nullptr;
    }
    if (!view->Valid(cmValid)) {
        delete view;
        return nullptr;
    }
    return view;
}

bool TProgram::CanMoveFocus() { return !Desktop || Desktop->Valid(cmReleasedFocus); }

TWindow* TProgram::InsertWindow(TWindow* window) {
    // ValidView has already deleted a refused window, so it must not be deleted again here; the
    // refusal below has to do it itself.
    if (!ValidView(window)) return nullptr;
    if (!CanMoveFocus() || !Desktop) {
        delete window;
        return nullptr;
    }
    Desktop->Insert(window);
    return window;
}

std::uint16_t TProgram::ExecuteDialog(TView* dialog, void* data) {
    if (!ValidView(dialog)) return cmCancel;
    if (data) dialog->SetData(data);
    TGroup* host = Desktop ? static_cast<TGroup*>(Desktop) : this;
    // One made for a larger screen is cut to this one, its buttons kept in view.
    if (auto* group = dynamic_cast<TGroup*>(dialog)) FitDialog(*group, host->Size);
    // A dialog placed for a larger screen is moved in as far as it goes, never past the top left, so
    // its title and first fields show on a small one.
    dialog->Origin.X = std::max(0, std::min(dialog->Origin.X, host->Size.X - dialog->Size.X));
    // On 23 rows, a 12-row dialog at row 15 moves up to 11; a 30-row one would give -7 and starts
    // at 0.
    dialog->Origin.Y = std::max(0, std::min(dialog->Origin.Y, host->Size.Y - dialog->Size.Y));
    std::uint16_t result = host->ExecView(dialog);
    // The fields are read back before the dialog is deleted, and a cancelled dialog leaves the
    // caller's record as it was.
    if (result != cmCancel && data) dialog->GetData(data);
    delete dialog;
    return result;
}

void TProgram::OutOfMemory() {}

// ---- the screen ----

void TProgram::ScreenResized() {
    screen_buffer_.Resize();
    int w = driver_.Width(), h = driver_.Height();
    // The lock holds drawing back until all parts have their new bounds. With 10 rows and one-row
    // bars, the menu gets row 0, the status line row 9 and the desktop rows 1 to 8.
    Lock();
    ChangeBounds(TRect(0, 0, w, h));
    // The three parts are laid out afresh rather than grown, so nothing is lost on a tiny screen.
    if (MenuBar) MenuBar->ChangeBounds(TRect(0, 0, w, menuRows_));
    if (StatusLine) StatusLine->ChangeBounds(TRect(0, std::max(h - statusRows_, 0), w, h));
    if (Desktop) Desktop->ChangeBounds(TRect(0, deskTop_, w, std::max(h - deskBottomGap_, deskTop_)));
    DrawAtUnlock();
    Unlock();
}

void TProgram::RedrawScreen() {
    screen_buffer_.Invalidate();
    DrawView();
}

}  // namespace lecterna
