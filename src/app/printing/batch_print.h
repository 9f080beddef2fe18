#pragma once
// Printing from scripts: the book of a print option is printed whole without the screen, and the exit
// status tells how it went. This is the road when there is no terminal to show the program on, or when
// --batch asks for it, so a book prints the same from cron or a Makefile as from the File menu.
#include "app/shell/command_line.h"

namespace lecterna {

// True when commandLine should print without the screen: a print option with --batch, or with no
// terminal to run on (terminal says whether there is one).
bool WantsBatchPrint(const TCommandLine& commandLine, bool terminal);

// Opens the book of commandLine, prints it whole to the /l= destination (the book's "Port" when there is
// none) and closes it again. 0 when every page was written; 1 otherwise, with each failure (the book, a
// chapter file, the destination) on one line of standard error. Nothing goes to standard output.
int RunBatchPrint(const TCommandLine& commandLine);

}  // namespace lecterna
