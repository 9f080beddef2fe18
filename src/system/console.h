#pragma once
// Raw console output: bytes go to standard output exactly as given, with no translation, so a lone CR
// (the usage screen's first byte) reaches the terminal as written. Used before the screen is taken over
// and after it is given back.
#include <string_view>

namespace lecterna {

// Writes every byte to the console handle (standard output unless redirected). Goes on after partial
// writes, interrupted calls and a full non-blocking pipe. False when the handle refuses (closed, EIO).
bool ConsoleWrite(std::string_view bytes);

// True when the process has a terminal to show a screen on: its controlling terminal can be opened.
bool TerminalAvailable();

// The same loop for any open file descriptor.
bool WriteAll(int fd, std::string_view bytes);

// Writes one message line to fd (standard error, mostly): its bytes as ShownSafely shows them, since it
// may hold a file name or another program's words, then a line end. Every message the program writes
// outside the screen goes through here.
bool WriteMessageLine(int fd, std::string_view message);

// Sends ConsoleWrite to fd for a scope, for tests. The caller keeps fd open and closes it.
class TConsoleRedirect {
public:
    explicit TConsoleRedirect(int fd);
    ~TConsoleRedirect();
    TConsoleRedirect(const TConsoleRedirect&) = delete;
    TConsoleRedirect& operator=(const TConsoleRedirect&) = delete;

private:
    int saved_;
};

}  // namespace lecterna
