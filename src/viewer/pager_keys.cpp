// TChapterViewer: the keys of a pager. Plain letters and signs only, which no other key of a chapter
// window uses; with Ctrl or Alt they are left to the menus.
#include <algorithm>

#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "viewer/chapter_viewer.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

constexpr int kPreviousPlace = 52;  // marks_ entry of the place before the last jump

// The mark index of a letter, -1 for none.
int MarkIndex(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return 26 + (c - 'A');
    if (c == '\'') return kPreviousPlace;
    return -1;
}

void Send(TView& from, TCommand command) {
    TEvent event;
    event.SetCommand(evCommand, command, &from);
    from.PutEvent(event);
}

}  // namespace

void TChapterViewer::ScrollBy(std::int64_t rows) {
    std::int64_t top = std::clamp<std::int64_t>(std::int64_t{Delta.Y} + rows, 0, std::max(Limit.Y, 0));
    ScrollTo(Delta.X, static_cast<int>(top));
}

void TChapterViewer::JumpTo(std::int64_t line) {
    marks_[kPreviousPlace] = Delta.Y;
    ScrollBy(line - Delta.Y);
}

bool TChapterViewer::HandlePagerKey(const TEvent& event) {
    if (event.ShiftState & (kbCtrlShift | kbAltShift)) return false;
    const std::uint8_t c = event.CharCode;
    if (pendingMark_) {
        const char what = pendingMark_;
        pendingMark_ = 0;
        const int index = MarkIndex(c);
        if (index < 0 || (what == 'm' && index == kPreviousPlace)) return c >= ' ' && c < 0x7F;
        if (what == 'm') {
            marks_[index] = Delta.Y;
        } else if (marks_[index] >= 0) {
            JumpTo(marks_[index]);
        }
        return true;
    }
    const int page = VScrollBar ? VScrollBar->PgStep : std::max(Size.Y - 1, 1);
    const int half = std::max(Size.Y / 2, 1);
    switch (c) {
        case 'f': ScrollBy(page); return true;
        case 'b': ScrollBy(-page); return true;
        case 'j': ScrollBy(1); return true;
        case 'k': ScrollBy(-1); return true;
        case 'd': ScrollBy(half); return true;
        case 'u': ScrollBy(-half); return true;
        case 'g':
        case '<': JumpTo(0); return true;
        case 'G':
        case '>': JumpTo(Limit.Y); return true;
        case 'm':
        case '\'': pendingMark_ = static_cast<char>(c); return true;
        case 'q': Send(*this, cmCloseText); return true;
        case '/': Send(*this, cmFindForward); return true;
        case '?': Send(*this, cmFindBackward); return true;
        case 'n': Send(*this, cmFindAgain); return true;
        case 'N': Send(*this, cmFindAgainReverse); return true;
        case '=': Send(*this, cmWhereAmI); return true;
        case 'h': Send(*this, cmHelp); return true;
        default: return false;
    }
}

}  // namespace lecterna
