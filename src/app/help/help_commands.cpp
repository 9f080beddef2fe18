// TBookHelp: the keys window, and opening the user guide.
#include <algorithm>
#include <memory>

#include "app/help/book_help.h"
#include "app/help/help_keys.h"
#include "app/help/user_guide.h"
#include "app/shell/app_commands.h"
#include "app/shell/text_lines.h"
#include "book/book.h"
#include "system/path.h"
#include "tui/group.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"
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

bool TBookHelp::Wanted(const TEvent& event) const {
    const bool help =
        (event.What == evKeyDown && event.KeyCode == kbF1) || (event.What == evCommand && event.Command == cmHelp);
    return help && !showing_;
}

void TBookHelp::ShowKeys(THelpTopic topic) {
    const TRect desk = desk_.Extent();
    if (desk.B.X <= 0) return;  // no desktop
    std::vector<std::string> text = HelpLines(topic);
    std::size_t widest = 0;
    for (const std::string& line : text) widest = std::max(widest, line.size());
    std::unique_ptr<THugeCollection> lines = MakeTextLines(text);
    if (!lines) {
        desk_.OutOfMemory();
        return;
    }
    // As large as the text (with the frame and a column of room), but never larger than the desktop.
    int width = std::clamp(static_cast<int>(widest) + 4, minWinSize.X, std::max(minWinSize.X, desk.B.X));
    int height = std::clamp(static_cast<int>(text.size()) + 2, minWinSize.Y, std::max(minWinSize.Y, desk.B.Y));
    // Over the desktop, but a view of the program itself, so that it stands in front of an open menu too.
    TRect r(0, 0, width, height);
    const TPoint origin = desk_.DeskOrigin();
    r.Move(origin.X + (desk.B.X - width) / 2, origin.Y + (desk.B.Y - height) / 2);
    std::unique_ptr<THelpWindow> window = THelpWindow::Init(r, std::move(lines));
    if (!window) {
        desk_.OutOfMemory();
        return;
    }
    showing_ = true;
    program_.ExecView(window.get());
    showing_ = false;
}

void TBookHelp::OpenUserGuide() {
    std::string guide = FindUserGuide();
    if (guide.empty()) {
        std::string folder = UserGuideFolder();
        std::string where = folder.empty() ? "" : "\r\n\x03It belongs in " + folder + ".";
        MessageBox("\x03The user guide is not installed." + where, mfError | mfOKButton);
        return;
    }
    PBook book = desk_.Book();
    if (book && FExpand(book->FileName) == FExpand(guide)) {
        // The guide is the open book already: nothing to close, so show where it starts.
        for (int i = 1; i < book->Count(); ++i) {
            if (book->Chapter(i)->GetBoolean("Show")) {
                desk_.OpenChapter(i);
                return;
            }
        }
        return;
    }
    if (book && MessageBox("\x03The open book is closed to show the user guide.\r\n\x03Go on?",
                           mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    desk_.OpenBookFile(guide);
}

}  // namespace lecterna
