// TBookViewerApp: GNU Info manuals. A manual named on the command line ("info:grep", or an Info file), by
// F3 or by a link opens as a book (book/info_book.h); the keys and the Manual menu move about it as info
// does, and the index is looked up into a list like Find all.
#include <cstdlib>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/loading/loading_notice.h"
#include "app/manuals/manual_menu.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/find_all.h"
#include "book/info_book.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/format.h"
#include "system/path.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "tui/prompt_line.h"
#include "viewer/chapter_window.h"
#include "viewer/match_list_window.h"

namespace lecterna {

namespace {

// The Info links of the front chapter window's chapter, or nullptr.
const TInfoLinks* FrontManual(const TBookViewerApp& app) {
    const TChapterWindow* front = app.FrontChapterWindow();
    return front && front->Chapter() ? InfoLinksOf(*front->Chapter()) : nullptr;
}

// The manual's problems as one message, each a line.
std::string ProblemsText(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "\r\n") + p;
    return text;
}

// The name of a manual whose entries the user is told about: info:grep, or the file's name.
std::string ManualName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Whether text holds part, A to Z folded.
bool HoldsNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (EqualNoCase(text.substr(i, part.size()), part)) return true;
    return false;
}

}  // namespace

bool TBookViewerApp::OpenManualIfOne(const std::string& name) {
    if (!IsInfoName(name) && !IsInfoFile(name)) return false;
    std::string path = name;
    if (IsInfoName(name)) {
        const char* infoPath = std::getenv("INFOPATH");
        const std::string manual = name.substr(kInfoScheme.size());
        path = FindInfoManual(manual, InfoFolders(infoPath ? infoPath : ""));
        if (path.empty()) {
            MessageBox(manual.empty() ? std::string("No directory of manuals is installed.")
                                      : FormatStr("No manual \"%s\" is installed.", {manual}),
                       mfError | mfOKButton);
            return true;
        }
    }
    // The manual's folder is not made current: F3 still starts where the user was.
    const TBookLocation where{FExpand(path), ""};
    TChapterFailures failures;
    TLoadError why;
    std::vector<std::string> problems;
    std::unique_ptr<TBook> book = ReadBookWithNotice(*this, where, why, [&](TLoadProgress step, TLoadCancel cancel) {
        return InitInfoBook(where.Path, &why, problems, step, cancel);
    });
    if (!book && why.Fault == TLoadFault::Unreadable) {
        MessageBox(FormatStr("The manual \"%s\" cannot be read.", {ManualName(name)}), mfError | mfOKButton);
        return true;
    }
    if (!book && why.Fault == TLoadFault::None) {
        MessageBox(FormatStr("\"%s\" is no manual: ", {ManualName(name)}) + ProblemsText(problems),
                   mfError | mfOKButton);
        return true;
    }
    if (!AdoptBook(std::move(book), why, where.Path, "", failures)) return true;
    CurrentBook->Origin = IsInfoName(name) ? name : where.Path;
    ShowManualMenu(true);
    OpenChapter(1);
    if (!problems.empty()) MessageBox(ProblemsText(problems), mfError | mfOKButton);
    return true;
}

void TBookViewerApp::ManualKey(char key, TView* from) {
    const TInfoLinks* links = FrontManual(*this);
    if (!links) return;
    TLinkTarget target;
    switch (key) {
        case 'l': GoBack(); return;
        case ']': Navigation.NextChapter(1); return;
        case '[': Navigation.NextChapter(-1); return;
        case 'i': IndexLookup(); return;
        case 'd': FollowLink({std::string(kInfoScheme) + "dir", "", 0}, from); return;
        default: break;
    }
    if (links->KeyLink(key, target)) {
        FollowLink(target, from);
        return;
    }
    const char* what = key == 'n' ? "next" : key == 'p' ? "previous" : "up";
    TellOnFootLine(FormatStr("This node has no %s node.", {what}));
}

void TBookViewerApp::IndexLookup() {
    const TInfoLinks* links = FrontManual(*this);
    if (!links || !CurrentBook) return;
    if (links->Manual().Index.empty()) {
        MessageBox("This manual has no index.", mfInformation | mfOKButton);
        return;
    }
    std::string text;
    if (!AskOnFootLine("Index entry:", text) || text.empty()) return;
    TMatchList list;
    list.Text = text;
    for (const TInfoIndexEntry& entry : links->Manual().Index) {
        if (!HoldsNoCase(entry.Text, text)) continue;
        int chapter = 0;
        for (int i = 1; i < CurrentBook->Count() && !chapter; ++i)
            if (CurrentBook->Chapter(i)->Name == EscapeTildes(entry.Node)) chapter = i;
        if (!chapter) continue;
        list.Hits.push_back({chapter, entry.Line});
        list.Labels.push_back(entry.Text);
    }
    if (list.Hits.empty()) {
        TellOnFootLine(FormatStr("No index entry holds \"%s\".", {text}));
        return;
    }
    list.Title = FormatStr("Index \"%s\": %d entries", {text.substr(0, 40), static_cast<int>(list.Hits.size())});
    ShowMatchList(TMatchListWindow::Init(Extent(), *CurrentBook, std::move(list), cmOpenIndexEntry));
}

void TBookViewerApp::OpenIndexEntry(const TMatchHit& hit) {
    if (!CurrentBook || hit.Chapter < 1 || hit.Chapter >= CurrentBook->Count()) return;
    TLinkTarget target;
    target.Chapter = CurrentBook->Chapter(hit.Chapter)->Name;
    target.Line = hit.Line;
    TChapterWindow* window = WindowOf(CurrentBook->Chapter(hit.Chapter));
    if (!window) window = FrontChapterWindow();
    FollowLink(target, window ? window->Viewer : nullptr);
}

void TBookViewerApp::ShowManualMenu(bool on) {
    if (on && !ManualMenuItem) {
        ManualMenuItem = AddManualMenu(FileMenuItem);
    } else if (!on && ManualMenuItem) {
        RemoveManualMenu(FileMenuItem, ManualMenuItem);
        ManualMenuItem = nullptr;
    } else {
        return;
    }
    if (auto* bar = dynamic_cast<TMenuBar*>(MenuBar)) bar->MenuChanged();
}

void TBookViewerApp::UpdateManualCommands() {
    const bool manual = FrontManual(*this) != nullptr;
    const TCommandSet commands{cmNextNode, cmPrevNode,    cmUpNode,       cmTopNode,
                               cmLastNode, cmNodeForward, cmNodeBackward, cmIndexLookup};
    if (manual)
        EnableCommands(commands);
    else
        DisableCommands(commands);
    // Back also leads out of a book a link opened, into the one it came from.
    if (CurrentBook && !BookTrail.empty()) EnableCommands({cmBack});
}

}  // namespace lecterna
