// TBookViewerApp: F1 and the Help menu's keys window, and opening the user guide.
#include <algorithm>
#include <memory>

#include "app/help/help_keys.h"
#include "app/help/user_guide.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/text_lines.h"
#include "book/book.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/menu_view.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

// The keys window: a chapter window over the help lines, run modally; Esc, Enter or the close icon end it.
class THelpWindow : public TChapterWindow {
public:
    static std::unique_ptr<THelpWindow> Init(const TRect& bounds, std::unique_ptr<THugeCollection> lines) {
        std::unique_ptr<THelpWindow> w(new THelpWindow(bounds));
        if (!w->InitInterior()) return nullptr;
        w->SetLines(std::move(lines));
        return w;
    }

    void HandleEvent(TEvent& event) override {
        if ((State & sfModal) && event.What == evKeyDown && (event.KeyCode == kbEsc || event.KeyCode == kbEnter)) {
            EndModal(cmCancel);
            ClearEvent(event);
            return;
        }
        TChapterWindow::HandleEvent(event);
        // q in its viewer closes it, as it closes a text.
        if ((State & sfModal) && event.What == evCommand &&
            (event.Command == cmCancel || event.Command == cmCloseText)) {
            EndModal(cmCancel);
            ClearEvent(event);
        }
    }

private:
    explicit THelpWindow(const TRect& bounds) : TChapterWindow(bounds, "Keys") {}
};

}  // namespace

void TBookViewerApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    bool help =
        (event.What == evKeyDown && event.KeyCode == kbF1) || (event.What == evCommand && event.Command == cmHelp);
    if (!help || showingHelp_) return;
    ClearEvent(event);
    ShowKeys(HelpTopicInFront());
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

void TBookViewerApp::ShowKeys(THelpTopic topic) {
    if (!Desktop) return;
    std::vector<std::string> text = HelpLines(topic);
    std::size_t widest = 0;
    for (const std::string& line : text) widest = std::max(widest, line.size());
    std::unique_ptr<THugeCollection> lines = MakeTextLines(text);
    if (!lines) {
        OutOfMemory();
        return;
    }
    // As large as the text (with the frame and a column of room), but never larger than the desktop.
    TRect desk = Desktop->GetExtent();
    int width = std::clamp(static_cast<int>(widest) + 4, minWinSize.X, std::max(minWinSize.X, desk.B.X));
    int height = std::clamp(static_cast<int>(text.size()) + 2, minWinSize.Y, std::max(minWinSize.Y, desk.B.Y));
    // Over the desktop, but a view of the program itself, so that it stands in front of an open menu too.
    TRect r(0, 0, width, height);
    r.Move(Desktop->Origin.X + (desk.B.X - width) / 2, Desktop->Origin.Y + (desk.B.Y - height) / 2);
    std::unique_ptr<THelpWindow> window = THelpWindow::Init(r, std::move(lines));
    if (!window) {
        OutOfMemory();
        return;
    }
    showingHelp_ = true;
    ExecView(window.get());
    showingHelp_ = false;
}

void TBookViewerApp::OpenUserGuide() {
    std::string guide = FindUserGuide();
    if (guide.empty()) {
        std::string folder = UserGuideFolder();
        std::string where = folder.empty() ? "" : "\r\n\x03It belongs in " + folder + ".";
        MessageBox("\x03The user guide is not installed." + where, mfError | mfOKButton);
        return;
    }
    if (CurrentBook && FExpand(CurrentBook->FileName) == FExpand(guide)) {
        // The guide is the open book already: nothing to close, so show where it starts.
        for (int i = 1; i < CurrentBook->Count(); ++i) {
            if (CurrentBook->Chapter(i)->GetBoolean("Show")) {
                ShowChapter(ChapterCommand(i));
                return;
            }
        }
        return;
    }
    if (CurrentBook && MessageBox("\x03The open book is closed to show the user guide.\r\n\x03Go on?",
                                  mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    LoadBook(guide);
}

}  // namespace lecterna
