#pragma once
// The screen and input driver interface. The framework draws rows of cells and reads input events through
// it and knows nothing else of the terminal. Two drivers exist: the ncurses driver for the real terminal
// and the memory driver for tests.
#include <bit>
#include <cstdint>

#include "terminal/keys.h"

namespace lecterna {

// One screen cell: a character and a classic attribute byte (foreground in the low nibble, background in
// the high nibble). A wide character takes two cells: the left one (width 2) holds it, the right one
// (width 0, ch 0) continues it. ch is always a visible character (see ShownChar), never a control.
// Combining marks joined to ch are kept in the mark table (terminal/cell_text.h) under marks.
struct TCell {
    char32_t ch = ' ';
    std::uint8_t attr = 0x07;
    std::uint8_t width = 1;
    std::uint16_t marks = 0;  // 0: none
    // One compare of the whole cell: screens are compared cell by cell at every flush.
    bool operator==(const TCell& other) const {
        return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
    }
    bool Continues() const { return width == 0; }
};
static_assert(sizeof(TCell) == 8, "a cell is one word of eight bytes, without padding");

enum class TCursorShape : std::uint8_t { Hidden, Underline, Block };

// Mouse buttons, as bits.
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

enum class TInputKind : std::uint8_t {
    None,
    Key,  // keyCode, shiftState
    MouseDown,  // x, y, buttons (the pressed button), doubleClick
    MouseUp,  // x, y, buttons (those still held)
    MouseMove,  // x, y, buttons (held while moving: a drag)
    MouseWheel,  // x, y, wheel (-1 up, +1 down)
    Resize,  // the driver's Width and Height are the new size (x and y hold it too)
};

struct TInputEvent {
    TInputKind kind = TInputKind::None;
    TKeyCode keyCode = 0;
    std::uint8_t shiftState = 0;
    char32_t text = 0;  // Key: the character typed beyond ASCII (any script), else 0
    int x = 0;
    int y = 0;
    std::uint8_t buttons = 0;
    bool doubleClick = false;
    int wheel = 0;
};

class TScreenDriver {
public:
    virtual ~TScreenDriver() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Writes count cells at (x, y); cells beyond the screen are dropped. Shown at the next Flush.
    virtual void WriteRow(int x, int y, const TCell* cells, int count) = 0;
    virtual void SetCursor(int x, int y) = 0;
    virtual void SetCursorShape(TCursorShape shape) = 0;
    // Brings the terminal up to date with what was written. A driver may hold the output back until it
    // next waits for input, or until the work since the last input has gone on for kHoldMs, so that a
    // screen replaced before anyone could see it is not sent.
    virtual void Flush() = 0;
    static constexpr int kHoldMs = 60;
    // For long work that cannot wait for that: sends output held back for kHoldMs or more now.
    virtual void KeepCurrent() {}

    // The next input event, waiting at most timeoutMs (0: do not wait, negative: wait for ever).
    // False when none came in that time, and at once while the terminal is lent out or gone.
    virtual bool GetEvent(TInputEvent& event, int timeoutMs) = 0;

    // Gives the terminal back to the shell (Suspend) and takes it again, redrawing everything (Resume).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    virtual void Beep() = 0;

    // From any thread: a GetEvent waiting now, or the next one, returns false at once (something new is to
    // be shown: a text that grows).
    virtual void Wake() {}

    // True once the terminal is gone (hung up): no more input comes and nothing more is written.
    virtual bool Lost() const { return false; }

    // True when the terminal shows cp as itself, false when it shows a look-alike or a stand-in.
    virtual bool CanShow(char32_t cp) const {
        (void)cp;
        return true;
    }
    // True when CanShow is true for every character (a terminal whose locale is UTF-8).
    virtual bool ShowsEveryCharacter() const { return true; }

    // False on a terminal without colours, where the program draws with its black and white palette so
    // that highlights come out as reverse video.
    virtual bool HasColours() const { return true; }
};
using PScreenDriver = TScreenDriver*;

}  // namespace lecterna
