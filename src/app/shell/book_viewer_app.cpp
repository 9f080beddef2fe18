// TBookViewerApp: start-up, the menu tree, the status line and the out-of-memory box.
#include "app/shell/book_viewer_app.h"

#include "app/loading/man_pages.h"
#include "app/shell/app_commands.h"
#include "app/shell/command_line.h"
#include "book/info_links.h"
#include "book/loose_book.h"
#include "system/files.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "tui/status_line.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

// The Window menu's items for moving about the book, before the standard ones.
PMenuItem NavigateMenuItems(PMenuItem next) {
    return NewItem(
        "Ne~x~t chapter", "Alt+PgDn", kbAltPgDn, cmNextChapter, hcNoContext,
        NewItem("Pre~v~ious chapter", "Alt+PgUp", kbAltPgUp, cmPrevChapter, hcNoContext,
                NewItem("Bac~k~", "Alt+Left", kbAltLeft, cmBack, hcNoContext,
                        NewItem("~F~orward", "Alt+Right", kbAltRight, cmForward, hcNoContext, NewLine(next)))));
}

}  // namespace

TBookViewerApp::TBookViewerApp(TScreenDriver& driver) : TApplication(driver) {}

std::unique_ptr<TBookViewerApp> TBookViewerApp::Init(TScreenDriver& driver, const TArguments& args) {
    std::unique_ptr<TBookViewerApp> app(new TBookViewerApp(driver));
    if (!app->InitBookViewer(args)) return nullptr;
    return app;
}

bool TBookViewerApp::InitBookViewer(const TArguments& args) {
    TCommandLine commandLine = ParseCommandLine(args);
    if (!InitProgram()) return false;
    ChopLongLines = commandLine.Chop;
    DisableCommands({cmClose, cmCloseAll, cmCloseBook, cmPrint, cmPrintRange, cmPrintAll, cmSearch, cmSearchNext,
                     cmPrinterSetup, cmFindForward, cmFindBackward});
    WindowCount = 0;
    Printing.Init(commandLine.Port);
    Memory.Load();
    Idle();  // the menus and the status line show the greyed commands from the first screen on
    if (!commandLine.BookPath.empty()) LoadBook(commandLine.BookPath);
    LineNumbers = commandLine.LineNumbers;
    if (!commandLine.Texts.empty()) OpenTexts(commandLine.Texts);
    if (!commandLine.ManPage.empty()) OpenManPage(*this, commandLine.ManPage);
    StartedOnOneText =
        (commandLine.Texts.size() == 1 && (IsRegularFile(commandLine.Texts[0]) || IsStreamText(commandLine.Texts[0]) ||
                                           IsInfoName(commandLine.Texts[0]))) ||
        !commandLine.ManPage.empty();
    GoToStart(commandLine);
    if (commandLine.PrintBook) Printing.PrintBook();
    Printing.UpdateCommands();
    Navigation.UpdateCommands();
    UpdateManualCommands();
    return true;
}

void TBookViewerApp::InitMenuBar() {
    TRect r = GetExtent();
    r.B.Y = r.A.Y + 1;
    // clang-format off (one menu item a line, as the menus read)
    FileMenuItem = NewSubMenu(
        "~F~ile", hcFileMenu,
        NewMenu(NewItem(
            "~O~pen", "F3", kbF3, cmOpen, hcNoContext,
            NewItem(
                "Open ~m~anual page...", "Alt+M", kbAltM, cmOpenManPage, hcNoContext,
                NewItem(
                    "~C~lose", "Ctrl+F3", kbCtrlF3, cmCloseBook, hcNoContext,
                    NewLine(NewItem(
                        "~P~rint", "Alt+P", kbAltP, cmPrint, hcNoContext,
                        NewItem("Print a~l~l", "", kbNoKey, cmPrintAll, hcNoContext,
                                NewItem("Print ra~n~ge", "", kbNoKey, cmPrintRange, hcNoContext,
                                        NewItem("P~r~inter setup...", "", kbNoKey, cmPrinterSetup, hcNoContext,
                                                NewItem("Print pre~v~iew", "Alt+V", kbAltV, cmPrintPreview, hcNoContext,
                                                        NewLine(NewItem(
                                                            "~D~OS shell", "", kbNoKey, cmDosShell, hcNoContext,
                                                            NewItem("~S~uspend", "Ctrl+Z", CtrlKey('z'), cmSuspend,
                                                                    hcNoContext,
                                                                    NewLine(NewItem("E~x~it", "Alt+X", kbAltX, cmQuit,
                                                                                    hcNoContext))))))))))))))),
        NewSubMenu(
            "~E~dit", hcNoContext,
            NewMenu(NewItem(
                "~S~earch",
                "Alt+S", kbAltS, cmSearch, hcNoContext,
                NewItem("Search ~N~ext", "Alt+N", kbAltN, cmSearchNext, hcNoContext,
                        NewItem("Search ~P~revious", "Alt+B", kbAltB, cmSearchPrevious, hcNoContext,
                                NewItem("Search ~d~own", "/", kbNoKey, cmFindForward, hcNoContext,
                                        NewItem("Search ~u~p", "?", kbNoKey, cmFindBackward, hcNoContext,
                                                NewItem("~F~ind all", "Alt+F7", kbAltF7, cmFindAll, hcNoContext,
                                                        NewItem("~I~ndex lookup...", "i", kbNoKey, cmIndexLookup,
                                                                hcNoContext,
                                                                NewLine(NewItem(
                                                                    "~G~o to...", "Ctrl+G",
                                                                    CtrlKey('g'), cmGoTo, hcNoContext,
                                                                    NewItem("~W~here am I", "=", kbNoKey, cmWhereAmI,
                                                                            hcNoContext,
                                                                            NewItem("F~o~llow the end", "F", kbNoKey,
                                                                                    cmFollow, hcNoContext)))))))))))),
            NewSubMenu("~W~indow", hcNoContext,
                       NewMenu(StdWindowMenuItems(NewLine(NavigateMenuItems(
                           NewItem("Page ~b~reaks", "Ctrl+P", CtrlKey('p'), cmPageBreaks, hcNoContext))))),
                       NewSubMenu("~H~elp", hcNoContext,
                                  NewMenu(NewItem("~A~bout...", "", kbNoKey, cmAbout, hcNoContext,
                                                  NewLine(NewItem("~K~eys", "F1", kbF1, cmHelp, hcNoContext,
                                                                  NewItem("~U~ser guide", "Shift+F1", kbShiftF1,
                                                                          cmUserGuide, hcNoContext)))))))));
    // clang-format on
    MenuBar = new TMenuBar(r, NewMenu(FileMenuItem));
}

void TBookViewerApp::InitStatusLine() {
    TRect r = GetExtent();
    r.A.Y = r.B.Y - 1;
    // clang-format off
    StatusLine = new TStatusLine(r, NewStatusDef(0, 0xFFFF,
        NewStatusKey("E~x~it", kbAltX, cmQuit,
        NewStatusKey("~F3~ Open", kbF3, cmOpen,
        NewStatusKey("~Alt+F3~ Close", kbAltF3, cmClose,
        NewStatusKey("~Ctrl+F3~ Close Book", kbCtrlF3, cmCloseBook,
        NewStatusKey("", kbAltP, cmPrint,
        NewStatusKey("", kbAltS, cmSearch,
        NewStatusKey("", kbAltN, cmSearchNext,
        NewStatusKey("~F10~ Menu", kbF10, cmMenu))))))))));
    // clang-format on
}

void TBookViewerApp::OutOfMemory() {
    MessageBox("\x03Out of memory.\r\n\x03Try closing some windows.", mfInformation | mfOKButton);
}

}  // namespace lecterna
