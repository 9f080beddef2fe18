#pragma once
// The main block: reads the command line, builds and runs the application, writes the farewell text.
// Returns the exit code.

namespace lecterna {

int RunMain(int argc, char** argv);

}  // namespace lecterna
