#pragma once
// TBookNavigation: moving about in the open book. Go to a line, page or percentage of the front chapter,
// the next and previous chapter the Index lists (shown in the front chapter window), and Back and Forward
// through the places the front window was before each jump (TJumpHistory). The desk (the application)
// is borrowed for the navigation's life.
#include "app/reading/jump_history.h"

namespace lecterna {

class TReadingDesk;

class TBookNavigation {
public:
    explicit TBookNavigation(TReadingDesk& desk) : desk_(desk) {}

    // Go to: the dialog, then the line it names in the front chapter window.
    void GoTo();
    // The next (step 1) or previous (step -1) chapter the Index lists, in the front chapter window.
    void NextChapter(int step);
    void Back();
    void Forward();
    // The front chapter window's chapter and top line; false without a chapter window.
    bool CurrentPlace(TPlace& place) const;
    // Keeps the front chapter window's place for Back, before a jump.
    void RecordJump();
    // Shows place: the chapter's open window brought to the front, else the front chapter window switched
    // to it, else a new window; then the top line scrolled to.
    void ShowPlace(const TPlace& place);
    // Enables the commands that move about as far as there is somewhere to go; run after every command.
    void UpdateCommands() const;
    // Forgets the places, when the book they name closes.
    void ForgetBook() { Jumps.Clear(); }

    TJumpHistory Jumps;  // the places before each jump, for Back and Forward

private:
    TReadingDesk& desk_;
};

}  // namespace lecterna
