#pragma once
// The command line, read before the screen is taken over: the help check, the options, and the texts
// written to the plain console (the usage screen, the version, the start-up failure). Functions only; the
// application calls them and ends the program with the exit code they give.
//
// Options: /b=path (any argument whose first byte is "/" and second "b" or "B": the text after the first
// "=", or the whole argument when it holds none), -b=path, --book=path; /p=path, -p=path, --print=path
// (open the book and print it whole); /l=port, -l=port, --port=port; /h, /?, -h, --help, help; --version;
// --batch (print without the screen).
// The Unix forms also take their value as the next argument (-b PATH, --book PATH, -p, --print, -l, --port),
// which is then never read as a help switch.
// A bare argument names a file or a folder: one book file (named *.bk, or whose first section is [BOOK])
// opens as a book; anything else, and several files, open as loose texts. A bare argument that names
// nothing is an error. Paths are taken whole; one longer than the system's limit is an error, never cut.
// Later options replace earlier ones. A word beginning with "-" that is no option ("--BATCH", "-q",
// "--batch=yes") and a value option with nothing after it ("--port" last, "--port=") are errors (exit
// status 2); other arguments beginning with "/" are ignored without a message. After "--" every argument
// names a file. --print= naming a text or a folder prints it as loose texts. man:NAME (man:ls, man:ls.1,
// man:ls(1)) opens the manual page NAME; a NAME man could take for an option or a path is an error.
// The options of a pager: +N opens the text at line N, +/TEXT at the first line holding TEXT, +G at the
// end (an argument beginning with "+" is always one of these, never a file); -N (--line-numbers) shows
// line numbers; -F (--quit-if-one-screen) writes a text that fits on one screen to standard output and
// ends; -R and -X are taken and change nothing (colours are always shown, the screen is always given
// back). One-letter options may be joined (-FRX). The LECTERNA environment variable holds options read
// before the command line, taken apart at blanks: only these pager switches (-N, -F, -R, -X, -S, joined
// or long), so it can never name a file, a book or a port.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/arguments.h"

namespace lecterna {

// The message for a path longer than the system takes.
inline constexpr std::string_view kPathTooLong = "A path is longer than 4095 characters.";

struct TCommandLine {
    bool ShowHelp = false;  // some argument is a help switch: write the usage screen and end with 0
    bool ShowVersion = false;  // --version: write the version and end with 0
    std::string BookPath;  // the book to open at start; "" for none
    bool PrintBook = false;  // the book came from a print option: print it whole once it is open
    std::string Port;  // where /l= sends output: LPT1..LPT3, lp, lp:NAME or a file; "" for none
    bool Batch = false;  // --batch: print the book of the print option without the screen, and end
    std::vector<std::string> Texts;  // loose text files or one folder to open as a book, in order; "-" for
                                     // standard input
    std::string ManPage;  // man:NAME: the manual page to open, as the user wrote it after "man:"; "" for none
    bool Chop = false;  // -S: loose texts keep their long lines whole, scrolled sideways, not wrapped
    std::int32_t StartLine = 0;  // +N: the line (from 1) the first window opens at; 0 for none
    std::string StartText;  // +/TEXT: the text the first window opens at; "" for none
    bool StartAtEnd = false;  // +G: the first window opens at its last line
    bool LineNumbers = false;  // -N: chapter windows show each line's number
    bool QuitIfOneScreen = false;  // -F: a text that fits on one screen goes to standard output
    bool KeepScreen = false;  // -X: the terminal's own screen, not the alternate one; the last screen stays
    bool UnixHelp = false;  // --help or -h: the Unix usage (UnixUsageText) instead of the classic screen
    std::string Error;  // what is wrong with the arguments; the program writes it and ends with 2
};

// True when arg asks for the usage screen: it holds "?" or the letter H in either case, and is neither a
// book, print or port option, nor a path (a "/" after its first byte, or the name of an existing file or
// folder: paths on Linux are full of h's). The plain spellings /?, /h, -h, --help and help always ask,
// whatever files exist.
bool IsHelpSwitch(std::string_view arg);

// Reads every argument, first to last. ShowHelp is set when any of them is a help switch. "-" names standard
// input as a text; -S asks for long lines kept whole.
TCommandLine ParseCommandLine(const TArguments& args);
// Whether the program, given no book and no text, shows standard input: when it is a pipe or a file.
bool ShowsStandardInput(const TCommandLine& commandLine);
// Whether the run shows standard input: then leaving writes nothing to standard output.
bool ReadsStandardInput(const TCommandLine& commandLine);

// The usage screen: a lone CR, then 17 lines each ended by CR LF.
std::string UsageText();
// The pager options, as --help writes them after the usage screen; CR LF line ends.
std::string PagerUsageText();
// What --help and -h write: every option in the Unix form, the kinds of argument, the pager's options and
// the exit status; LF line ends.
std::string UnixUsageText();
// "Lecterna 1.0" and a line end.
std::string VersionText();
// "Error initializing critical program data." and CR LF, for when the application cannot be built;
// with a cause ("no terminal"), a second line saying it ("No terminal.").
std::string InitErrorText(std::string_view cause = {});

// Write the texts above through the raw console writer.
void WriteUsage();
void WriteVersion();
void WriteInitError(std::string_view cause = {});

// Writes the usage screen (ShowHelp, which wins) or the version (ShowVersion) and gives the exit code to
// end the program with, 0; or writes Error to standard error and gives 2; gives -1 when the program should
// go on and start.
int RunInfoOptions(const TCommandLine& commandLine);

}  // namespace lecterna
