/*
 * Tests the button code's bits in a fixed order: extra buttons, wheel, motion, then press or
 * release. Translate stores the clamped cell in event first, because Press compares that cell with
 * the last press. Wheel and motion reports leave the held mask and double-click state alone.
 */
#include "terminal/mouse_tracker.h"

#include "terminal/key_map.h"

namespace lecterna {
namespace {

// Indexed by the code's low two bits; 3 names no button, so its release clears nothing.
constexpr std::uint8_t kButtonBits[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};

std::uint8_t ModsOf(int code) {
    std::uint8_t mods = 0;
    if (code & 4) mods |= kModShift;
    if (code & 8) mods |= kModAlt;
    if (code & 16) mods |= kModCtrl;
    return mods;
}

}  // namespace

void TMouseTracker::Reset() {
    // The other last fields can stay stale: they are read only when havePress_ is true.
    held_ = 0;
    havePress_ = false;
}

bool TMouseTracker::Translate(const TMouseReport& report, std::int64_t nowMs, TInputEvent& event) {
    if (report.code & 128) return false;  // buttons 8 to 11
    event = TInputEvent{};
    event.x = report.x < 0 ? 0 : report.x;
    event.y = report.y < 0 ? 0 : report.y;
    event.shiftState = ShiftStateOf(ModsOf(report.code));
    int low = report.code & 3;
    if (report.code & 64) {
        if (!report.press || low > 1) return false;  // sideways wheel
        event.kind = TInputKind::MouseWheel;
        event.wheel = low == 0 ? -1 : 1;
        return true;
    }
    std::uint8_t button = kButtonBits[low];
    if (report.code & 32) {
        event.kind = TInputKind::MouseMove;
        event.buttons = button;
        return true;
    }
    if (report.press) return Press(button, nowMs, event);
    held_ = static_cast<std::uint8_t>(held_ & ~button);
    event.kind = TInputKind::MouseUp;
    // Buttons still down after this release, whereas MouseDown carries just the one pressed.
    event.buttons = held_;
    return true;
}

bool TMouseTracker::Press(std::uint8_t button, std::int64_t nowMs, TInputEvent& event) {
    if (button == 0) return false;
    held_ |= button;
    event.kind = TInputKind::MouseDown;
    event.buttons = button;
    // The limit is inclusive: presses at 1000 and 1300 pair, 1000 and 1301 do not.
    bool again = havePress_ && lastButton_ == button && lastX_ == event.x && lastY_ == event.y &&
                 nowMs - lastTime_ >= 0 && nowMs - lastTime_ <= kDoubleClickMs;
    event.doubleClick = again;
    // A double click ends the pair: a third quick press starts a new one.
    havePress_ = !again;
    lastButton_ = button;
    lastX_ = event.x;
    lastY_ = event.y;
    lastTime_ = nowMs;
    return true;
}

}  // namespace lecterna
