// TBookViewerApp: the events and the command dispatch, the idle time's work and closing the chapter
// windows.
#include "app/loading/man_pages.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "book/find_all.h"
#include "book/info_links.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/menu_view.h"
#include "viewer/chapter_window.h"
#include "viewer/match_list_window.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

void TBookViewerApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    if (!Help.Wanted(event)) return;
    ClearEvent(event);
    Help.ShowKeys(HelpTopicInFront());
}

THelpTopic TBookViewerApp::HelpTopicInFront() {
    // The innermost modal view along the focus chain is the one the user is working in.
    TView* modal = this;
    for (TView* v = this; v;) {
        if (v->State & sfModal) modal = v;
        auto* group = dynamic_cast<TGroup*>(v);
        v = group ? group->Current : nullptr;
    }
    if (dynamic_cast<TMenuView*>(modal)) return THelpTopic::Menus;
    if (dynamic_cast<TDialog*>(modal)) return THelpTopic::Dialog;
    if (Desktop && IsChapterWindow(Desktop->Current)) return THelpTopic::ChapterWindow;
    return THelpTopic::Commands;
}

void TBookViewerApp::HandleEvent(TEvent& event) {
    if (event.What != evCommand) {
        TApplication::HandleEvent(event);
        // Esc or Ctrl+C that no window took stops reading a pipe: what came stays.
        if (event.What == evKeyDown && (event.KeyCode == kbEsc || event.KeyCode == CtrlKey('C')) && ReadingTexts()) {
            StopReadingTexts();
            ClearEvent(event);
        }
        return;
    }
    if (event.Command == cmQuit) {
        Memory.Save();
        TApplication::HandleEvent(event);
        return;
    }
    if (RunCommand(event))
        ClearEvent(event);
    else
        TApplication::HandleEvent(event);
    Printing.UpdateCommands();
    Navigation.UpdateCommands();
}

bool TBookViewerApp::RunCommand(TEvent& event) {
    const std::uint16_t command = event.Command;
    if (ChapterOfCommand(command) >= 0) {
        if (CurrentBook && ChapterOfCommand(command) < CurrentBook->Count()) RecordJump();
        ShowChapter(command);
    } else {
        // A command may need the whole text (search, printing, Go to): a chapter still being read is read
        // to its end first. Closing and quitting need nothing of it.
        if (CurrentBook && command != cmClose && command != cmCloseAll && command != cmCloseBook && command != cmQuit)
            CurrentBook->FinishReading();
        switch (command) {
            case cmOpen: OpenBook(); break;
            case cmOpenManPage: AskManPage(*this); break;
            case cmCloseBook: CloseBook(); break;
            case cmPrint: Printing.PrintChapter(); break;
            case cmPrintAll: Printing.PrintBook(); break;
            case cmPrintRange: Printing.PrintRange(); break;
            case cmPrinterSetup: Printing.Setup(); break;
            case cmClose: CloseWindow(event); break;
            case cmCloseAll: CloseAllChapters(); break;
            case cmSearch: Search.Find(); break;
            case cmSearchNext: Search.Next(); break;
            case cmSearchPrevious: Search.Previous(); break;
            case cmFindAll: Search.FindAll(); break;
            case cmOpenMatch:
                if (event.InfoPtr) Search.OpenMatch(*static_cast<const TMatchHit*>(event.InfoPtr));
                break;
            case cmGoTo: Navigation.GoTo(); break;
            case cmCloseText: CloseText(static_cast<TView*>(event.InfoPtr)); break;
            case cmFindForward: Search.FindFromTop(false); break;
            case cmFindBackward: Search.FindFromTop(true); break;
            case cmFindAgain: Search.FindAgain(false); break;
            case cmFindAgainReverse: Search.FindAgain(true); break;
            case cmWhereAmI: WhereAmI(); break;
            case cmLinkKey: ManualKey(static_cast<char>(event.InfoInt), static_cast<TView*>(event.InfoPtr)); break;
            case cmNextNode:
            case cmPrevNode:
            case cmUpNode:
            case cmTopNode:
            case cmLastNode:
            case cmNodeForward:
            case cmNodeBackward:
            case cmIndexLookup: {
                static constexpr char kKeys[] = "nputl][i";
                TChapterWindow* front = FrontChapterWindow();
                ManualKey(kKeys[command - cmNextNode], front ? front->Viewer : nullptr);
                break;
            }
            case cmManualDirectory: {
                TChapterWindow* front = FrontChapterWindow();
                FollowLink({std::string(kInfoScheme) + "dir", "", 0}, front ? front->Viewer : nullptr);
                break;
            }
            case cmOpenIndexEntry:
                if (event.InfoPtr) OpenIndexEntry(*static_cast<const TMatchHit*>(event.InfoPtr));
                break;
            case cmFollowLink:
                if (auto* viewer = dynamic_cast<TChapterViewer*>(static_cast<TView*>(event.InfoPtr)))
                    FollowLink(viewer->FollowedLink.Target, viewer);
                break;
            case cmNextChapter: Navigation.NextChapter(1); break;
            case cmPrevChapter: Navigation.NextChapter(-1); break;
            case cmBack: GoBack(); break;
            case cmForward: Navigation.Forward(); break;
            case cmChangeDir: ChangeDir(); break;
            case cmAbout: ShowAbout(); break;
            case cmUserGuide: Help.OpenUserGuide(); break;
            case cmPageBreaks: PageMarks.ToggleBreaks(); break;
            case cmPrintPreview: Printing.Preview(); break;
            default: return false;
        }
    }
    return true;
}

void TBookViewerApp::Idle() {
    TApplication::Idle();
    UpdateManualCommands();  // the front window may have changed by a click or a key
    if (Search.Step()) IdleAgain();
    // More of a pipe waits: come back at once, after any input, with the screen sent first.
    if (GrowTexts()) Driver().Wake();
    ReadFollowedFiles(Desktop);  // F on a file: read again when it has grown
}

void TBookViewerApp::CloseWindow(TEvent& event) {
    int before = Desktop ? Desktop->Count() : 0;
    TApplication::HandleEvent(event);
    // Only a window that really went is counted down, so a refused close keeps the count true.
    if (Desktop && Desktop->Count() < before && WindowCount > 0) --WindowCount;
    if (WindowCount == 0) DisableCommands({cmClose, cmCloseAll});
}

bool TBookViewerApp::IsChapterWindow(const TView* view) const {
    return dynamic_cast<const TChapterWindow*>(view) != nullptr ||
           dynamic_cast<const TMatchListWindow*>(view) != nullptr;
}

void TBookViewerApp::CloseAllChapters() {
    if (Desktop) {
        Desktop->Lock();
        while (TView* front = Desktop->First()) {
            if (!IsChapterWindow(front)) break;
            Message(front, evCommand, cmClose, nullptr);
            if (Desktop->First() == front) break;  // it refused to close: stop rather than loop
        }
        Desktop->Unlock();
    }
    WindowCount = 0;
    DisableCommands({cmClose, cmCloseAll});
}

}  // namespace lecterna
