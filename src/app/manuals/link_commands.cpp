// TBookViewerApp: following a link of a chapter viewer (book/text_links.h). A link into the open book
// shows its chapter in the window it was followed in, noted for Back as any jump; one into another book
// opens that book as the command line would name it, then goes to the chapter, and Back, once the places
// of that book are used up, opens the book it came from again where it was.
#include "app/loading/man_pages.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/format.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"

namespace lecterna {

namespace {

// The book item index of the chapter titled title (the first chapter for ""), an exact match before one in
// another case; 0 when none is.
int ChapterTitled(const TBook& book, const std::string& title) {
    if (book.Count() < 2) return 0;
    if (title.empty()) return 1;
    int folded = 0;
    for (int i = 1; i < book.Count(); ++i) {
        const std::string& name = book.Chapter(i)->Name;
        if (name == title || name == EscapeTildes(title)) return i;
        if (!folded && EqualNoCase(name, title)) folded = i;
    }
    return folded;
}

// Whether name (as the command line takes it) names book.
bool IsOpenBook(const TBook& book, const std::string& name) {
    return name == book.Origin || (!book.Loose && FExpand(name) == book.FileName);
}

constexpr std::size_t kBookTrailLimit = 50;

// The name that opens book again: what it was opened by, or its file.
std::string NameOfBook(const TBook& book) { return book.Origin.empty() ? book.FileName : book.Origin; }

}  // namespace

void TBookViewerApp::GoBack() {
    // A book opened by other means than a link leaves the trail behind.
    if (CurrentBook && !BookTrail.empty() && BookTrail.back().To != NameOfBook(*CurrentBook)) BookTrail.clear();
    if (Navigation.Jumps.CanGoBack() || BookTrail.empty() || !CurrentBook) {
        Navigation.Back();
        return;
    }
    const TBookPlace back = BookTrail.back();
    BookTrail.pop_back();
    const TBook* before = CurrentBook;
    OpenFile(back.Book);
    if (CurrentBook && CurrentBook != before) Navigation.ShowPlace(back.Place);
}

void TBookViewerApp::FollowLink(const TLinkTarget& target, TView* from) {
    if (!CurrentBook) return;
    auto* window = dynamic_cast<TChapterWindow*>(from ? from->Owner : nullptr);
    // A page of a book of manual pages joins the book, so Back returns to the page it was followed from.
    int index = target.Book.empty() ? -1 : LinkedManPage(*this, target.Book);
    bool opened = false;  // another book: its first place is no jump
    if (index == 0) return;  // it could not be had: that was said
    if (index < 0 && !target.Book.empty() && !IsOpenBook(*CurrentBook, target.Book)) {
        const TBook* before = CurrentBook;
        TBookPlace left{NameOfBook(*CurrentBook), "", {}};
        if (!Navigation.CurrentPlace(left.Place)) left.Place = {1, 0};
        OpenFile(target.Book);
        if (!CurrentBook || CurrentBook == before) return;  // it could not be opened: that was said
        left.To = NameOfBook(*CurrentBook);
        if (BookTrail.size() >= kBookTrailLimit) BookTrail.erase(BookTrail.begin());
        BookTrail.push_back(std::move(left));
        window = FrontChapterWindow();
        opened = true;
    }
    if (index < 0) index = ChapterTitled(*CurrentBook, target.Chapter);
    if (index < 1) {
        MessageBox(FormatStr("There is no \"%s\" here.", {target.Chapter}), mfError | mfOKButton);
        return;
    }
    if (!opened) Navigation.RecordJump();
    if (!window || !window->Chapter() || CurrentBook->IndexOf(static_cast<PProfileSection>(window->Chapter())) < 1) {
        Navigation.ShowPlace({index, target.Line});
        return;
    }
    PChapter chapter = CurrentBook->Chapter(index);
    Hold();
    if (window->Chapter() != chapter) SwitchChapter(*window, chapter);
    window->Select();
    window->ShowLine(target.Line);
    Release();
    TellUnshown(*chapter);
}

}  // namespace lecterna
