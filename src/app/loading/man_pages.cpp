#include "app/loading/man_pages.h"

#include <algorithm>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/loading/loading_notice.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/record_string.h"
#include "book/man_book.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/format.h"
#include "system/directory.h"
#include "tui/button.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/history.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"

namespace lecterna {

namespace {

constexpr std::uint8_t kManPageHistory = 13;  // the Open Manual Page dialog's input line
constexpr std::size_t kNameLength = 255;

struct TManPageData {
    TRecordString<kNameLength> Name;
};

TDialog* ManPageDialog() {
    auto* dialog = new TDialog(TRect(0, 0, 50, 9), "Open Manual Page");
    dialog->Options |= ofCentered;
    auto* name = new TInputLine(TRect(3, 3, 44, 4), static_cast<int>(kNameLength));
    dialog->Insert(name);
    dialog->Insert(new THistory(TRect(44, 3, 47, 4), name, kManPageHistory));
    dialog->Insert(new TLabel(TRect(2, 2, 46, 3), "~N~ame, such as ls or printf(3)", name));
    dialog->Insert(new TButton(TRect(12, 6, 22, 8), "O~K~", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(27, 6, 37, 8), "Cancel", cmCancel, bfNormal));
    dialog->SelectNext(false);
    return dialog;
}

// Formatted for the window a page opens in: the desktop's width inside a frame.
TLooseOptions PageOptions(TBookViewerApp& app) {
    TLooseOptions options;
    options.ScreenWidth = static_cast<std::uint8_t>(std::clamp(Desktop->Size.X - 2, 1, 255));
    options.Chop = app.ChopLongLines;
    options.Arrived = [&driver = app.Driver()] { driver.Wake(); };
    return options;
}

}  // namespace

void OpenManPage(TBookViewerApp& app, std::string_view name) {
    const std::string_view typed = TrimSpaces(name);
    TManPageName page;
    if (!ParseManPageName(typed, page)) {
        MessageBox(FormatStr("\"%s\" names no manual page.", {std::string(typed)}), mfError | mfOKButton);
        return;
    }
    // In a book of pages the page joins it, in the front window, so Back returns to the page before.
    if (CurrentBook && CurrentBook->Origin.starts_with(kManBookPrefix)) {
        if (const int index = LinkedManPage(app, std::string(kManBookPrefix) + std::string(typed)); index > 0) {
            app.Navigation.RecordJump();
            app.Navigation.ShowPlace({index, 0});
        }
        return;
    }
    const TLooseOptions options = PageOptions(app);
    // The open book stays until the page has come, so a page that is missing loses nothing.
    const std::string before = GetCurDir();
    const TBookLocation where = LocateBook(before + "/");
    TChapterFailures failures;
    TLoadError why;
    std::string problem;
    std::unique_ptr<TBook> book = ReadBookWithNotice(app, where, why, [&](TLoadProgress step, TLoadCancel cancel) {
        return InitManBook(page, where.Dir, &why, &problem, step, cancel, options);
    });
    if (!book && !problem.empty()) {
        ChDir(before);
        MessageBox(problem, mfError | mfOKButton);
        return;
    }
    if (!app.AdoptBook(std::move(book), why, where.Dir, before, failures)) return;
    CurrentBook->Origin = std::string(kManBookPrefix) + StripTildes(CurrentBook->Chapter(1)->Name);
    if (!app.Memory.RestoreBook()) app.ShowChapter(cmChapterBase + 1);
}

int LinkedManPage(TBookViewerApp& app, const std::string& book) {
    if (!CurrentBook || !CurrentBook->Origin.starts_with(kManBookPrefix) || !book.starts_with(kManBookPrefix))
        return -1;
    TManPageName page;
    if (!ParseManPageName(std::string_view(book).substr(kManBookPrefix.size()), page)) return -1;
    if (const int index = ManPageChapter(*CurrentBook, page); index > 0) return index;
    TLooseOptions options = PageOptions(app);
    TLoadError why;
    std::string problem;
    int index = 0;
    {
        TLoadingNotice notice(app);
        index = AddManPage(
            *CurrentBook, page, &why, &problem, [&] { return notice.CancelAsked(); }, options);
    }
    if (index < 1) {
        if (!problem.empty())
            MessageBox(problem, mfError | mfOKButton);
        else if (why.Fault == TLoadFault::TooManyItems)
            MessageBox("The book holds no more pages.", mfError | mfOKButton);
        else if (why.Fault == TLoadFault::NoMemory)
            app.OutOfMemory();
        return 0;
    }
    app.RemoveIndexMenu();
    app.BuildIndexMenu();
    return index;
}

void AskManPage(TBookViewerApp& app) {
    TManPageData data;
    if (app.ExecuteDialog(ManPageDialog(), &data) != cmOK) return;
    const std::string name = data.Name.Get();
    if (!TrimSpaces(name).empty()) OpenManPage(app, name);
}

}  // namespace lecterna
