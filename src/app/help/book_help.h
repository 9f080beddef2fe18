#pragma once
// TBookHelp: F1 and the Help menu's keys window, and opening the user guide. The keys window stands over
// the desktop but is a view of the program itself, so that it is in front of an open menu too. The desk
// (the application) and the program's view are borrowed for the help's life.
#include "app/help/help_keys.h"

namespace lecterna {

class TGroup;
class TReadingDesk;
struct TEvent;

class TBookHelp {
public:
    TBookHelp(TReadingDesk& desk, TGroup& program) : desk_(desk), program_(program) {}

    // Whether event asks for the keys (F1 or cmHelp) and none are shown yet.
    bool Wanted(const TEvent& event) const;
    // The keys of topic in a window, run modally.
    void ShowKeys(THelpTopic topic);
    // Opens the installed user guide as the book, asking first when another book is open.
    void OpenUserGuide();

private:
    TReadingDesk& desk_;
    TGroup& program_;
    bool showing_ = false;  // the keys window is open: F1 does not open another
};

}  // namespace lecterna
