/*
 * Carries out four commands: two arrange the desktop's windows and two lend the terminal to a
 * shell. DosShell and SuspendToShell keep one order of steps: suspend the driver, run the shell or
 * stop, resume the driver, then redraw. The program must not draw between Suspend and Resume,
 * while the terminal is lent out.
 */
#include "tui/application.h"

#include "system/console.h"
#include "system/shell.h"
#include "tui/desktop.h"
#include "tui/message_box.h"

namespace lecterna {

TApplication::TApplication(TScreenDriver& driver) : TProgram(driver) {}

std::unique_ptr<TApplication> TApplication::Init(TScreenDriver& driver) {
    std::unique_ptr<TApplication> app(new TApplication(driver));
    if (!app->InitProgram()) return nullptr;
    return app;
}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
        case cmDosShell: DosShell(); break;
        case cmSuspend: SuspendToShell(); break;
        case cmTile: Tile(); break;
        case cmCascade: Cascade(); break;
        default: return;
    }
    ClearEvent(event);
}

void TApplication::WriteShellMsg() { ConsoleWrite(kShellNotice); }

void TApplication::DosShell() {
    Driver().Suspend();
    WriteShellMsg();
    if (RunShellHook)
        RunShellHook();
    else
        RunShell();
    Driver().Resume();
    RedrawScreen();
}

void TApplication::SuspendToShell() {
    // Tested before Suspend, so a refusal can show its message on the untouched screen. A StopHook
    // takes the place of this test.
    if (!StopHook && !CanStopAsJob()) {
        MessageBox(kCannotSuspend, mfInformation | mfOKButton);
        return;
    }
    Driver().Suspend();
    bool stopped = true;
    if (StopHook)
        stopped = StopHook();
    else
        StopAsJob();
    Driver().Resume();
    RedrawScreen();
    // Held back until after Resume, since the message box needs the program's own screen.
    if (!stopped) MessageBox(kCannotSuspend, mfInformation | mfOKButton);
}

TRect TApplication::GetTileRect() { return Desktop ? Desktop->GetExtent() : TRect(); }

void TApplication::Tile() {
    if (Desktop) Desktop->Tile(GetTileRect());
}

void TApplication::Cascade() {
    if (Desktop) Desktop->Cascade(GetTileRect());
}

}  // namespace lecterna
