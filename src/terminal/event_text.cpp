#include "terminal/event_text.h"

#include <cstdio>

namespace lecterna {
namespace {

std::string Mouse(const char* what, const TInputEvent& e) {
    // The longest text, a wheel event with three 11-character numbers, has 47 characters, so
    // nothing is cut.
    char buf[64];
    if (e.kind == TInputKind::MouseWheel)
        std::snprintf(buf, sizeof buf, "MOUSE %s %d %d %+d", what, e.x, e.y, e.wheel);
    else
        std::snprintf(buf, sizeof buf, "MOUSE %s %d %d B%d%s", what, e.x, e.y, e.buttons,
                      e.doubleClick ? " DOUBLE" : "");
    return buf;
}

}  // namespace

std::string EventText(const TInputEvent& e) {
    char buf[64];
    std::string text;
    switch (e.kind) {
        case TInputKind::None: return "NONE";
        case TInputKind::Key:
            std::snprintf(buf, sizeof buf, "KEY %04X", e.keyCode);
            text = buf;
            break;
        case TInputKind::MouseDown: text = Mouse("DOWN", e); break;
        case TInputKind::MouseUp: text = Mouse("UP", e); break;
        case TInputKind::MouseMove: text = Mouse("MOVE", e); break;
        case TInputKind::MouseWheel: text = Mouse("WHEEL", e); break;
        case TInputKind::Resize: std::snprintf(buf, sizeof buf, "RESIZE %d %d", e.x, e.y); return buf;
    }
    if (e.shiftState != 0) {
        std::snprintf(buf, sizeof buf, " S%02X", e.shiftState);
        text += buf;
    }
    if (e.kind == TInputKind::Key && e.text != 0) {
        std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(e.text));
        text += buf;
    }
    return text;
}

}  // namespace lecterna
