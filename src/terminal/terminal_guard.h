#pragma once
// Keeps the terminal safe while the program owns it: on a fatal or ending signal (SIGINT, SIGTERM,
// SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE) and at exit, writes the reset bytes and puts back the terminal
// modes saved at the start, then lets the signal take its course with the disposition it had before
// (the default one unless a tool such as a sanitizer set its own). Signals that were ignored stay ignored.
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
// False while the terminal is lent out (to the shell): then a signal restores nothing.
void SetTerminalGuardActive(bool active);
// What a signal does, for the normal way out: reset bytes and saved modes, once per activation.
void RestoreTerminalNow();
// Puts the old dispositions back.
void DisarmTerminalGuard();

// True once after each window-size signal.
bool TakeResizeSignal();
// As if the window-size signal had come (a size change found another way).
void PostResizeSignal();
// Holds the window-size signal back outside of WaitForInput so that it cannot slip in between a check
// of the flag and the wait; ReleaseResizeSignal lets it through again (for the shell).
void HoldResizeSignal();
void ReleaseResizeSignal();
// Waits up to timeoutMs (negative: for ever) until fd is readable; returns poll's result (1 readable or
// hung up, 0 time out, -1 with errno EINTR when a signal came). The window-size signal can come only
// while it waits.
int WaitForInput(int fd, int timeoutMs, bool& hungUp);

}  // namespace lecterna
