// TBookViewerApp::ShowAbout: the About box.
#include "app/shell/book_viewer_app.h"
#include "app/shell/maker_texts.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace lecterna {

void TBookViewerApp::ShowAbout() {
    auto* dialog = new TDialog(TRect(0, 0, 55, 16), "About Lecterna");
    dialog->Options |= ofCentered;
    dialog->Insert(new TStaticText(TRect(2, 2, 53, 12), AboutText()));
    auto* ok = new TButton(TRect(25, 13, 35, 15), "O~k~", cmOK, bfDefault);
    ok->Options |= ofCenterX;
    dialog->Insert(ok);
    ExecuteDialog(dialog, nullptr);
}

}  // namespace lecterna
