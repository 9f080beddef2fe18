#pragma once
// The input decoder: fed the bytes the terminal sends and the time they came, it yields key and mouse
// events. It does no I/O and keeps no clock: every call takes the caller's time in milliseconds (any
// monotonic origin). Known forms: xterm, tmux, screen, rxvt and the linux console (cursor, editing and
// function keys with Shift, Ctrl and Alt), ESC-prefixed Alt keys, UTF-8 text, SGR (1006) and old-style
// mouse reports.
//
// An ESC that may begin a sequence is held until the next byte comes. A byte that comes at most the ESC
// delay after the bytes before it joins them (ESC x within 25 ms is Alt+X); once the delay has passed with
// nothing more, Next gives what the held bytes mean alone (a lone ESC is kbEsc, ESC O is Alt+O) and drops
// the broken rest. TimeoutMs tells the driver when to call again so that this happens on time.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/driver.h"
#include "terminal/key_map.h"
#include "terminal/mouse_tracker.h"

namespace lecterna {

inline constexpr int kDefaultEscDelayMs = 25;

// The ESC delay named by an ESCDELAY value in ms; the default when text is null, empty or not a whole
// number from 0 to 10000.
int EscDelayFromText(const char* text);

struct TDecoderOptions {
    int escDelayMs = kDefaultEscDelayMs;
    // Bytes above 0x7F are UTF-8 (else Latin-1). Either way a character reaches the program as itself
    // (TInputEvent::text), with its byte of code page 437 as the key code, or kbUnicodeChar where that
    // code page lacks it or has it only as the glyph of a control byte (U+263A is 0x01), so that typed
    // text never reads as a control key.
    bool utf8 = true;
    // The linux console numbers its shifted F-keys from ESC [ 25 ~ for Shift+F1; rxvt from ESC [ 23 ~.
    bool linuxConsole = false;
};

class TInputDecoder {
public:
    explicit TInputDecoder(const TDecoderOptions& options = {});

    // Takes bytes that came at nowMs.
    void Feed(std::string_view bytes, std::int64_t nowMs);
    // The next decoded event, oldest first; false when none is ready at nowMs.
    bool Next(TInputEvent& event, std::int64_t nowMs);
    // Milliseconds from nowMs until held bytes time out (0: they have), or -1 when none are held.
    int TimeoutMs(std::int64_t nowMs) const;
    // Forgets held bytes, ready events and mouse state (after the terminal was given away).
    void Reset();

    const TDecoderOptions& Options() const { return options_; }

private:
    void Expire(std::int64_t nowMs);
    void Decode(bool timedOut);
    // Each decoding step takes the held bytes from one event's start and returns the bytes it used
    // (events pushed or garbage dropped), or 0 when it must wait for more.
    std::size_t DecodeOne(std::string_view s, bool timedOut);
    std::size_t Escape(std::string_view s, bool timedOut);
    std::size_t Sequence(std::string_view s, std::size_t start, std::uint8_t mods);
    std::size_t Csi(std::string_view s, std::size_t i, std::uint8_t mods);
    std::size_t Ss3(std::string_view s, std::size_t i, std::uint8_t mods);
    std::size_t SgrMouse(std::string_view s, std::size_t i);
    std::size_t OldMouse(std::string_view s, std::size_t i);
    std::size_t Text(std::string_view s, std::size_t start, std::uint8_t mods, bool timedOut);
    void PushChar(char32_t cp, std::uint8_t mods);
    void PushByte(std::uint8_t byte, std::uint8_t mods);
    void PushPress(const TKeyPress& press, char32_t text = 0);
    void PushMouse(const TMouseReport& report);

    TDecoderOptions options_;
    std::string held_;
    std::int64_t heldTime_ = 0;
    bool skipping_ = false;
    std::deque<TInputEvent> ready_;
    TMouseTracker mouse_;
};

}  // namespace lecterna
