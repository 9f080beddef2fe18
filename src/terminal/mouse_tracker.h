#pragma once
// Turns the terminal's mouse reports into mouse events: keeps the buttons held between reports and marks
// a second press of the same button on the same cell within kDoubleClickMs as a double click. Pure: the
// caller passes the time of each report.
#include <cstdint>

#include "terminal/driver.h"

namespace lecterna {

inline constexpr int kDoubleClickMs = 300;

// One report in the terminal's terms: the xterm button code (low bits the button, 4 Shift, 8 Alt,
// 16 Ctrl, 32 motion, 64 wheel), 0-based cell, and whether it is a press (a release otherwise).
struct TMouseReport {
    int code = 0;
    int x = 0;
    int y = 0;
    bool press = true;
};

class TMouseTracker {
public:
    // Fills event and returns true when the report makes an event; false for reports that mean nothing
    // to the program (sideways wheel, extra buttons, a press of no button).
    bool Translate(const TMouseReport& report, std::int64_t nowMs, TInputEvent& event);
    // A release whose button the report does not name (the old one-byte protocol): every button is up.
    void ReleaseAll() { held_ = 0; }
    std::uint8_t Held() const { return held_; }
    void Reset();

private:
    bool Press(std::uint8_t button, std::int64_t nowMs, TInputEvent& event);

    std::uint8_t held_ = 0;
    bool havePress_ = false;
    std::uint8_t lastButton_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    std::int64_t lastTime_ = 0;
};

}  // namespace lecterna
