#pragma once
// TApplication: the program with the standard desktop commands: cmTile, cmCascade, cmDosShell and cmSuspend.
#include <memory>
#include <string_view>

#include "tui/program.h"

namespace lecterna {

class TApplication : public TProgram {
public:
    static std::unique_ptr<TApplication> Init(TScreenDriver& driver);

    void HandleEvent(TEvent& event) override;
    // Gives the terminal to the user's shell until it exits, then takes it back and redraws.
    virtual void DosShell();
    // Writes the notice shown before the shell starts.
    virtual void WriteShellMsg();
    // Gives the terminal back and stops as a job of the shell (as Ctrl+Z does elsewhere); on fg takes it
    // again and redraws. Where the shell cannot continue the program, says so and goes on.
    virtual void SuspendToShell();
    void Tile();
    void Cascade();
    // The part of the desktop that Tile and Cascade arrange.
    virtual TRect GetTileRect();

    // How the shell is run; replaced in tests. Returns the shell's exit status.
    int (*RunShellHook)() = nullptr;
    // How the program stops as a job; replaced in tests. False when it cannot (then it does not stop).
    bool (*StopHook)() = nullptr;

protected:
    explicit TApplication(TScreenDriver& driver);
};
using PApplication = TApplication*;

// Written before the user's shell starts; Linux shells know their exit command in lower case only.
inline constexpr std::string_view kShellNotice = "Type exit to return...\r\n";
// Shown when the shell that started the program cannot run it as a job.
inline constexpr std::string_view kCannotSuspend =
    "The shell that started the program cannot suspend it. Use DOS shell instead.";

}  // namespace lecterna
