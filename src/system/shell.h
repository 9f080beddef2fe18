#pragma once
// Running the user's shell. This layer knows nothing of the screen: the caller gives the terminal back
// before RunShell and takes it again afterwards.
#include <string>

namespace lecterna {

// $SHELL when it is set and not empty, else /bin/sh.
std::string UserShell();

// Runs UserShell() as a child process (fork and exec, no command interpreter in between; a bare name is
// looked up in the absolute folders of PATH) and waits for it. While it runs, Ctrl+C and Ctrl+\ reach
// only the shell. Returns its exit status, 128 + the signal when a signal ended it, 127 when it could not
// be started, and -1 when no child could be made.
int RunShell();

// Whether the shell that started the program can stop it as a job and continue it (fg): false where the
// stop signal is ignored, as under a shell without job control.
bool CanStopAsJob();
// Stops the program as Ctrl+Z stops a job of the shell, and returns once the shell continues it.
void StopAsJob();

}  // namespace lecterna
