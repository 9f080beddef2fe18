#pragma once
// The driver of the real terminal on standard input and output, with the terminal's capabilities from
// the terminfo database (through ncurses' terminfo library).
//
// Output: each cell's code page 437 byte as its Unicode glyph on a UTF-8 locale, else as the terminal's
// line-drawing characters or an ASCII stand-in; the attribute byte in 16 or 8 colours, or as reverse
// video and bold on terminals without colour. Only cells that changed since the last update are sent,
// each update in one write.
// Input: the raw bytes of the terminal (the keypad in its normal mode) through TInputDecoder, with
// the ESC delay of ESCDELAY when set; mouse reports are switched on while the driver owns the terminal.
// A window-size change becomes a Resize event (the screen is blank afterwards, to be drawn again).
// The terminal is given back as it was on destruction, on Suspend, at exit and on a fatal signal.
#include <memory>
#include <string>

#include "terminal/driver.h"

namespace lecterna {

class TNcursesDriver {
public:
    // Opens the terminal: standard input and output, or the controlling terminal (/dev/tty) when either
    // is redirected. An empty pointer when there is no terminal, the terminal type is unknown or cannot
    // address the cursor, or a driver is open already; why then says which in a few words ("no terminal",
    // "unknown terminal type 'foo'"). Never exits the process. Sets the locale from the environment
    // (numbers keep the C form). keepScreen draws on the terminal's own screen instead of the alternate one,
    // so that the last screen stays there at the end, the cursor on a line of its own below it (a pager's -X).
    static std::unique_ptr<TScreenDriver> Init(std::string& why, bool keepScreen = false);
    static std::unique_ptr<TScreenDriver> Init();
};

}  // namespace lecterna
