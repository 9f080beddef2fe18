#pragma once
// TProgram: the top group, owning the screen. It is built on a borrowed TScreenDriver (the ncurses driver
// in main, the memory driver in tests), holds the menu bar, desktop and status line, reads events (the
// PutEvent queue first, then the driver, then Idle) and runs the event loop until cmQuit.
//
// Make one with the static Init; a descendant constructs itself and then calls the protected InitProgram,
// which fails (false) when the screen cannot be set up. One program exists at a time: it is the global
// Application while it lives.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "terminal/driver.h"
#include "tui/group.h"
#include "tui/screen_buffer.h"

namespace lecterna {

class TDesktop;
class TWindow;

class TProgram : public TGroup {
public:
    ~TProgram() override;

    // A program with the default desktop; an empty pointer when the screen cannot be set up.
    static std::unique_ptr<TProgram> Init(TScreenDriver& driver);

    // The parts, made by InitProgram in this order; each sets its global (StatusLine, MenuBar, Desktop).
    // The defaults make no status line and no menu bar, and a desktop between the top and bottom rows.
    virtual void InitStatusLine();
    virtual void InitMenuBar();
    virtual void InitDesktop();

    // Runs the event loop until cmQuit (or an EndModal of the program).
    void Run();
    void GetEvent(TEvent& event) override;
    void PutEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    // Called whenever no input is waiting: lets the status line update and broadcasts cmCommandSetChanged
    // when the enabled commands changed.
    virtual void Idle();
    // Called from Idle when it has more to do: the next Idle comes as soon as no input waits.
    void IdleAgain() { idleDue_ = true; }
    virtual void OutOfMemory();  // default: nothing
    void Draw() override;
    TPalette GetPalette() const override;

    // Runs dialog modally on the desktop and deletes it. A non-null data record is given to SetData first
    // and filled by GetData afterwards unless the result is cmCancel. Takes ownership of dialog; returns
    // cmCancel when it was refused (ValidView).
    std::uint16_t ExecuteDialog(TView* dialog, void* data);
    // Inserts window into the desktop when it is valid and the focus may move; deletes it and returns
    // nullptr otherwise. Takes ownership.
    TWindow* InsertWindow(TWindow* window);
    // view when it may be used; otherwise deletes it (calling OutOfMemory when memory is low) and returns
    // nullptr.
    TView* ValidView(TView* view);
    bool CanMoveFocus();

    // The black and white palette instead of the colour one; set at start when the driver has no colours.
    bool Monochrome = false;

    TScreenDriver& Driver() { return driver_; }
    TScreenBuffer& Screen() { return screen_buffer_; }
    // Re-lays the program for the driver's current size and redraws (done on a Resize input event): the
    // menu bar keeps the top rows, the status line the bottom ones, the desktop what lies between, and the
    // windows stay on the desktop.
    void ScreenResized();
    // Sends every cell again (after the terminal was given away).
    void RedrawScreen();

    // For tests: handles every event waiting, without blocking, until the input runs dry. True when the
    // program was asked to end (cmQuit).
    //
    // While it runs, and always once a drain hook is set, the program never waits for input: a loop that
    // runs dry (a modal view, a drag, a menu) first calls the drain hook, which may push more input and
    // return true; when it returns false (or there is none) the loop gives up: a modal loop ends with
    // cmCancel, a mouse drag ends as if released, a keyboard drag as if Esc was pressed.
    bool RunUntilIdle();
    void SetDrainHook(std::function<bool()> hook) { drainHook_ = std::move(hook); }
    // The clock for mouse auto-repeat, in milliseconds.
    void SetClock(std::function<std::uint64_t()> nowMs) { clock_ = std::move(nowMs); }
    // That clock's time now, in milliseconds.
    std::uint64_t Now() const { return clock_(); }
    // True while draining and no input is left, or once the terminal is lost: loops that wait for input
    // must give up.
    static bool InputExhausted();
    // For long work the user may stop: reads the input waiting now, without waiting for more. True when
    // Esc or Ctrl+C is among it (that key is taken); the events before it stay queued for GetEvent, in
    // order, and those after it are left unread.
    bool CancelKeyWaiting();

    // Mouse auto-repeat: the first evMouseAuto after this long with a button held, then at this interval.
    static constexpr std::uint64_t kAutoDelayMs = 400;
    static constexpr std::uint64_t kAutoRepeatMs = 60;
    // How long GetEvent waits for the driver before calling Idle again once it is idle.
    static constexpr int kIdleTimeoutMs = 100;

protected:
    explicit TProgram(TScreenDriver& driver);  // borrows driver
    bool InitProgram();

private:
    bool Draining() const { return draining_ > 0 || drainHook_ != nullptr; }
    void Translate(const TInputEvent& in, TEvent& event);
    bool ReadInput(TEvent& event);
    // An Alt+letter that the modal dialog in use has as a hot key, which the status line must not take.
    bool ModalClaimsKey(TKeyCode keyCode);

    TScreenDriver& driver_;
    TScreenBuffer screen_buffer_;
    std::deque<TEvent> pending_;
    std::function<bool()> drainHook_;
    std::function<std::uint64_t()> clock_;
    int draining_ = 0;
    bool exhausted_ = false;
    bool idleDue_ = true;  // an event came since the last Idle
    std::uint8_t mouseButtons_ = 0;
    TPoint mouseWhere_;
    std::uint64_t mouseTime_ = 0;
    int autoCount_ = 0;
    // The rows the menu bar, desktop and status line take, kept from start-up so that a screen shrunk to
    // nothing and grown again gets the same layout back.
    int menuRows_ = 0, statusRows_ = 0, deskTop_ = 0, deskBottomGap_ = 0;
};
using PProgram = TProgram*;

// The running program and its parts; nullptr when absent. Borrowed: the program owns them.
extern TProgram* Application;
extern TDesktop* Desktop;
extern TView* MenuBar;
extern TView* StatusLine;

}  // namespace lecterna
