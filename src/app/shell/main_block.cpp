// The main block: the command line first (so the usage screen goes to the plain console), then the
// terminal, the application and its event loop, and the farewell once the terminal is given back.
#include "app/shell/main_block.h"

#include "app/memory/reader_state.h"
#include "app/printing/batch_print.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/command_line.h"
#include "app/shell/maker_texts.h"
#include "book/chapter.h"
#include "book/man_page.h"
#include "objects/heap.h"
#include "system/arguments.h"
#include "system/console.h"
#include "system/memory.h"
#include "terminal/ncurses_driver.h"

namespace lecterna {

int RunMain(int argc, char** argv) {
    SetArguments(TArguments(argc, argv));
    TCommandLine commandLine = ParseCommandLine(Arguments());
    if (ShowsStandardInput(commandLine)) {
        // "cmd | lecterna" reads as "cmd | lecterna -".
        std::vector<std::string> params = Arguments().Params();
        params.push_back("-");
        SetArguments(TArguments(params, Arguments().ProgramName()));
        commandLine = ParseCommandLine(Arguments());
    }
    int early = RunInfoOptions(commandLine);
    if (early >= 0) return early;
    // A page man does not have is told before the screen is taken, as a file that is not there is.
    if (TManPageName page; !commandLine.ManPage.empty() && ParseManPageName(commandLine.ManPage, page)) {
        if (const std::string problem = ManPageProblem(page); !problem.empty()) {
            WriteMessageLine(2, problem);
            return 2;
        }
    }
    // A cap below the machine's (or the control group's) memory, so a gigantic chapter ends in the
    // out-of-memory outcomes.
    SetHeapLimit(DefaultHeapLimit(PhysicalMemory(), CgroupMemoryLimit()));
    // Printing from a script: no screen and no farewell, the exit status says how it went.
    if (WantsBatchPrint(commandLine, TerminalAvailable())) return RunBatchPrint(commandLine);
    TChapter::SetReadOn(true);  // on a screen a long chapter's first lines are shown while the rest is read

    std::string why;
    std::unique_ptr<TScreenDriver> driver = TNcursesDriver::Init(why, commandLine.KeepScreen);
    if (!driver) {
        WriteInitError(why);
        return 1;
    }
    std::string shortText;  // -F: the text that fits on one screen, written instead of running
    bool pagedOut = false;
    {
        EnableReaderState(true);  // the program itself remembers; tests of other things do not
        std::unique_ptr<TBookViewerApp> app = TBookViewerApp::Init(*driver, Arguments());
        if (!app) {
            driver.reset();
            WriteInitError();
            return 1;
        }
        pagedOut = commandLine.QuitIfOneScreen && app->TextOnOneScreen(shortText);
        if (!pagedOut) app->Run();
    }  // the application, its desktop, windows, menus and status line go first
    bool lost = driver->Lost();
    driver.reset();  // then the terminal is given back
    // A pager leaves the shell's screen as it found it.
    if (pagedOut)
        ConsoleWrite(shortText);
    else if (!lost && !ReadsStandardInput(commandLine))
        ConsoleWrite(FarewellText());
    return 0;
}

}  // namespace lecterna
