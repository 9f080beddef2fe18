#pragma once
// Keeps the terminal safe while the program owns it: on every signal whose default action ends the process
// (HUP, INT, QUIT, ILL, TRAP, ABRT, BUS, FPE, USR1, SEGV, USR2, PIPE, ALRM, TERM, XCPU, XFSZ, VTALRM, PROF,
// IO, SYS and the like) and at exit, writes the reset bytes and puts back the terminal modes saved at the
// start, then lets the signal take its course with the disposition it had before (the default one unless
// a tool such as a sanitizer set its own). Signals that were ignored stay ignored.
// SIGTSTP gives the terminal back the same way and stops; on SIGCONT (after it, or after a SIGSTOP) the
// program's modes and the take-back bytes are put back and a flag tells the driver to redraw everything.
// The window-size signal only sets a flag, which the driver takes.
//
// There is one terminal per process, so this is process-wide state: Arm once, Disarm when done. What the
// signal handlers do is async-signal-safe (write(2), tcsetattr and sigaction only).
#include <string_view>

namespace lecterna {

// Saves the modes of the terminal fd and installs the handlers. False (and nothing installed) when fd
// is no terminal or a guard is armed already.
bool ArmTerminalGuard(int fd);
// The bytes that give the terminal back (mouse off, normal screen, cursor shown, attributes reset).
// At most 255 bytes are kept.
void SetTerminalResetBytes(std::string_view bytes);
// The bytes that take the terminal again after a stop (alternate screen, mouse reports on).
void SetTerminalTakeBackBytes(std::string_view bytes);
// Remembers the terminal's present modes as the program's own, put back after a stop.
void SaveProgramModes();
// False while the terminal is lent out (to the shell): then a signal restores nothing.
void SetTerminalGuardActive(bool active);
// What a signal does, for the normal way out: reset bytes and saved modes, once per activation.
void RestoreTerminalNow();
// Output written by another thread than the one taking the signals: true when it may go out now, and
// then until EndOtherThreadOutput a handler giving the terminal back waits for it (up to a moment), so
// that none of it lands after the reset bytes.
bool BeginOtherThreadOutput();
void EndOtherThreadOutput();
// Puts the old dispositions back.
void DisarmTerminalGuard();

// True once after each window-size signal.
bool TakeResizeSignal();
// True once after the program was continued from a stop with the terminal taken back: all of the screen
// is to be drawn again.
bool TakeContinueSignal();
// As if the window-size signal had come (a size change found another way).
void PostResizeSignal();
// Holds the window-size signal back outside of WaitForInput so that it cannot slip in between a check
// of the flag and the wait; ReleaseResizeSignal lets it through again (for the shell).
void HoldResizeSignal();
void ReleaseResizeSignal();
// Waits up to timeoutMs (negative: for ever) until fd is readable; returns poll's result (1 readable or
// hung up, 0 time out or woken, -1 with errno EINTR when a signal came). The window-size signal can come
// only while it waits.
int WaitForInput(int fd, int timeoutMs, bool& hungUp);
// From any thread: ends a WaitForInput now or the next one at once, for something new to show.
void WakeInputWait();
// True once after each WakeInputWait.
bool TakeWake();

}  // namespace lecterna
