#include "app/shell/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "book/info_links.h"
#include "book/loose_book.h"
#include "book/man_page.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/format.h"
#include "objects/shown_text.h"
#include "print/spooler_request.h"
#include "system/console.h"
#include "system/files.h"
#include "system/path.h"

namespace lecterna {
namespace {

enum class TOptionKind { None, Book, Print, Port };

// A manual page by name: man:ls, man:ls.1, man:ls(1).
constexpr std::string_view kManPrefix = "man:";

struct TOption {
    TOptionKind kind = TOptionKind::None;
    std::string_view value;
};

// The book, print and port options that take a value after "=". The classic book form is wider and is
// read by BookOption below.
TOption ValueOption(std::string_view arg) {
    struct TForm {
        std::string_view prefix;
        TOptionKind kind;
    };
    static constexpr TForm forms[] = {
        {"/b=", TOptionKind::Book},     {"/B=", TOptionKind::Book},       {"-b=", TOptionKind::Book},
        {"--book=", TOptionKind::Book}, {"/p=", TOptionKind::Print},      {"/P=", TOptionKind::Print},
        {"-p=", TOptionKind::Print},    {"--print=", TOptionKind::Print}, {"/l=", TOptionKind::Port},
        {"/L=", TOptionKind::Port},     {"-l=", TOptionKind::Port},       {"--port=", TOptionKind::Port},
    };
    for (const TForm& form : forms)
        if (arg.starts_with(form.prefix)) return {form.kind, arg.substr(form.prefix.size())};
    return {};
}

// The Unix options whose value is the next argument: -b PATH, --book PATH, -p PATH, --print PATH,
// -l PORT, --port PORT.
TOptionKind SeparateValueOption(std::string_view arg) {
    struct TForm {
        std::string_view word;
        TOptionKind kind;
    };
    static constexpr TForm forms[] = {
        {"-b", TOptionKind::Book},       {"--book", TOptionKind::Book}, {"-p", TOptionKind::Print},
        {"--print", TOptionKind::Print}, {"-l", TOptionKind::Port},     {"--port", TOptionKind::Port},
    };
    for (const TForm& form : forms)
        if (arg == form.word) return form.kind;
    return TOptionKind::None;
}

// The classic book option: "/" then "b" or "B"; the text after the first "=", or the whole argument.
bool BookOption(std::string_view arg, std::string_view& path) {
    if (arg.size() < 2 || arg[0] != '/' || (arg[1] != 'b' && arg[1] != 'B')) return false;
    std::size_t eq = arg.find('=');
    path = eq == std::string_view::npos ? arg : arg.substr(eq + 1);
    return true;
}

// /?, -?, /h, -h, --h, help, /help, --help and the like, in either case.
bool PlainHelpWord(std::string_view arg) {
    std::size_t dashes = 0;
    if (arg.starts_with("--"))
        dashes = 2;
    else if (arg.starts_with("/") || arg.starts_with("-"))
        dashes = 1;
    const std::string word = UpperCase(arg.substr(dashes));
    return word == "?" || word == "H" || word == "HELP";
}

bool NamedLikeBook(std::string_view arg) {
    return arg.size() > 3 && arg[0] != '-' && EqualNoCase(arg.substr(arg.size() - 3), ".bk");
}

// A spooler queue name may be longer than a path is kept; cut one byte past the longest valid name, so a
// name that is too long is refused when printing rather than silently turned into another.
std::string PortOption(std::string_view s) {
    if (!IsSpoolerDestination(s)) return std::string(s);
    return std::string(s.substr(0, std::string_view("lp:").size() + kMaxQueueName + 1));
}

// A bare argument meant as a path: not a switch ("-x", "/x", "/x=value"), though "/srv/x" and "/nonexist"
// are paths.
bool IsPathArgument(std::string_view arg) {
    if (arg.empty() || arg[0] == '-') return false;
    if (arg[0] != '/' || arg.find('/', 1) != std::string_view::npos) return true;
    return arg.size() > 2 && arg.find('=') == std::string_view::npos;
}

// Bare arguments: one book file opens as the book, anything else as loose texts.
void TakeTexts(TCommandLine& out) {
    if (out.Texts.size() == 1 && IsRegularFile(out.Texts[0]) &&
        (NamedLikeBook(out.Texts[0]) || IsBookFile(out.Texts[0]))) {
        out.BookPath = out.Texts[0];
        out.PrintBook = false;
        out.Texts.clear();
    }
}

// One-letter pager switches that may be joined behind one "-".
constexpr std::string_view kJoinable = "FNRSX";

// "-FRX" as "-F", "-R", "-X"; any other argument as it is.
void AddSplit(std::vector<std::string>& out, const std::string& arg) {
    bool joined =
        arg.size() > 2 && arg[0] == '-' && arg[1] != '-' && arg.find_first_not_of(kJoinable, 1) == std::string::npos;
    if (!joined) {
        out.push_back(arg);
        return;
    }
    for (std::size_t i = 1; i < arg.size(); ++i) out.push_back(std::string("-") + arg[i]);
}

bool IsPagerSwitch(std::string_view arg) {
    static constexpr std::string_view kSwitches[] = {
        "-N", "--line-numbers",      "--LINE-NUMBERS",      "-F", "--quit-if-one-screen",
        "-R", "--raw-control-chars", "--RAW-CONTROL-CHARS", "-X", "--no-init",
        "-S", "--chop-long-lines"};
    for (std::string_view s : kSwitches)
        if (arg == s) return true;
    return false;
}

// The pager options of the LECTERNA variable, then the arguments, with joined switches taken apart.
std::vector<std::string> WithEnvironment(const std::vector<std::string>& params) {
    std::vector<std::string> out;
    if (const char* env = std::getenv("LECTERNA")) {
        std::string_view rest(env);
        while (!rest.empty()) {
            std::size_t from = rest.find_first_not_of(" \t");
            if (from == std::string_view::npos) break;
            std::size_t to = rest.find_first_of(" \t", from);
            std::string word(rest.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
            rest = to == std::string_view::npos ? std::string_view() : rest.substr(to);
            std::vector<std::string> split;
            AddSplit(split, word);
            for (std::string& one : split)
                if (IsPagerSwitch(one)) out.push_back(std::move(one));
        }
    }
    for (const std::string& arg : params) AddSplit(out, arg);
    return out;
}

// +N, +/TEXT, +G and the pager switches this file reads; true when arg was one of them. -S is read later.
bool PagerOption(std::string_view arg, TCommandLine& out) {
    if (arg.starts_with("+")) {
        std::string_view what = arg.substr(1);
        if (what == "G") {
            out.StartAtEnd = true;
        } else if (what.starts_with("/")) {
            out.StartText = std::string(what.substr(1, 255));
        } else if (!what.empty() && what.find_first_not_of("0123456789") == std::string_view::npos) {
            std::int64_t line = 0;
            for (char c : what) line = std::min<std::int64_t>(line * 10 + (c - '0'), INT32_MAX);
            out.StartLine = static_cast<std::int32_t>(std::max<std::int64_t>(line, 1));
        }
        return true;  // never a file: an unknown "+" command is dropped
    }
    if (arg == "-N" || arg == "--line-numbers" || arg == "--LINE-NUMBERS") {
        out.LineNumbers = true;
        return true;
    }
    if (arg == "-F" || arg == "--quit-if-one-screen") {
        out.QuitIfOneScreen = true;
        return true;
    }
    if (arg == "-X" || arg == "--no-init") {
        out.KeepScreen = true;
        return true;
    }
    return arg == "-R" || arg == "--raw-control-chars" || arg == "--RAW-CONTROL-CHARS";
}

// A word beginning with "-" that no option of ours is: "--BATCH", "--batch=yes", "-q". A classic "/x"
// switch is ignored, as it always was; "-" alone is left for a bare argument.
bool UnknownUnixOption(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return false;
    if (arg == "--batch" || arg == "--version" || PlainHelpWord(arg) || IsPagerSwitch(arg)) return false;
    if (ValueOption(arg).kind != TOptionKind::None) return false;
    return SeparateValueOption(arg) == TOptionKind::None;
}

// A --print value that names loose texts: a folder, or a file that is no book file.
bool PrintsTexts(std::string_view value) {
    const std::string path(value);
    if (!PathExists(path)) return false;
    return !IsRegularFile(path) || (!NamedLikeBook(value) && !IsBookFile(path));
}

}  // namespace

bool IsHelpSwitch(std::string_view arg) {
    if (PlainHelpWord(arg)) return true;
    if (arg.find_first_of("?hH") == std::string_view::npos) return false;
    if (ValueOption(arg).kind != TOptionKind::None) return false;
    if (NamedLikeBook(arg) && !arg.starts_with("/b") && !arg.starts_with("/B")) return false;
    // "/usr/share/x": a path (even one naming nothing, which gets its own message), not a switch.
    if (arg.find('/', 1) != std::string_view::npos) return false;
    return !PathExists(std::string(arg));
}

namespace {

// Keeps the first error of the command line.
void Fail(TCommandLine& out, std::string message) {
    if (out.Error.empty()) out.Error = std::move(message);
}

// Takes arg into out when it is a switch that stands alone, with no value to read; false when it is none.
// The order matters: the help check would take "+/the", "-R", "man:ls" and "--batch".
bool TakeSwitch(const std::string& arg, TCommandLine& out) {
    if (PagerOption(arg, out)) return true;  // before the help check: "+/the" and "-R" are no help
    if (arg.starts_with(kManPrefix)) {  // before the help check: "man:ls" holds no help
        TManPageName page;
        if (!ParseManPageName(std::string_view(arg).substr(kManPrefix.size()), page)) {
            Fail(out, FormatStr("\"%s\" names no manual page.", {arg}));
            return true;
        }
        out.ManPage = arg.substr(kManPrefix.size());
        out.BookPath.clear();
        out.PrintBook = false;
        out.Texts.clear();
        return true;
    }
    if (arg == "--batch") {  // before the help check, which its "h" would trip
        out.Batch = true;
        return true;
    }
    if (IsHelpSwitch(arg)) {
        out.ShowHelp = true;
        if (arg == "--help" || arg == "-h") out.UnixHelp = true;
        return true;
    }
    if (arg == "--version") {
        out.ShowVersion = true;
        return true;
    }
    if (arg == "-S" || arg == "--chop-long-lines") {
        out.Chop = true;
        return true;
    }
    if (arg == "-") {  // standard input, among the texts
        if (!out.BookPath.empty()) out.Texts.clear();
        out.ManPage.clear();
        out.BookPath.clear();
        out.PrintBook = false;
        out.Texts.push_back(arg);
        return true;
    }
    return false;
}

// The option arg gives with its value, the classic book form included.
TOption OptionOf(const std::string& arg) {
    TOption option = ValueOption(arg);
    std::string_view path;
    // "/boot/notes.txt" is a text to open, not the wide classic book form.
    if (option.kind == TOptionKind::None && BookOption(arg, path) && !PathExists(arg))
        option = {TOptionKind::Book, path};
    return option;
}

// Puts what option (read from arg) gives into out: a book or a text to print, a port, or a path among
// the texts; a bare argument that names nothing is an error when it cannot be a switch.
void TakeOption(TCommandLine& out, const TOption& option, const std::string& arg, bool optionsEnded) {
    switch (option.kind) {
        case TOptionKind::Print:
            // A text or a folder prints as a book of loose texts, as it opens on the screen.
            if (PrintsTexts(option.value)) {
                out.BookPath.clear();
                out.PrintBook = true;
                out.Texts = {std::string(option.value)};
                out.ManPage.clear();
                break;
            }
            [[fallthrough]];
        case TOptionKind::Book:
            out.ManPage.clear();
            out.BookPath = std::string(option.value);
            out.PrintBook = option.kind == TOptionKind::Print;
            out.Texts.clear();
            break;
        case TOptionKind::Port: out.Port = PortOption(option.value); break;
        case TOptionKind::None:
            if (arg.size() > kMaxPath) {
                out.Error = kPathTooLong;
            } else if (PathExists(arg) || IsInfoName(arg)) {  // a file, or a manual by name
                // Later texts replace a book or print option given before them.
                if (!out.BookPath.empty() || out.PrintBook) out.Texts.clear();
                out.BookPath.clear();
                out.PrintBook = false;
                out.ManPage.clear();
                out.Texts.push_back(arg);
            } else if (optionsEnded || IsPathArgument(arg)) {
                out.Error = FormatStr("No file or folder named \"%s\".", {arg});
            }
            break;
    }
}

}  // namespace

TCommandLine ParseCommandLine(const TArguments& args) {
    TCommandLine out;
    const std::vector<std::string> params = WithEnvironment(args.Params());
    bool optionsEnded = false;  // after "--" every argument names a file
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string& arg = params[i];
        TOption option;
        if (optionsEnded) {
            // taken as a bare path below
        } else if (arg == "--") {
            optionsEnded = true;
            continue;
        } else if (TOptionKind kind = SeparateValueOption(arg); kind != TOptionKind::None) {
            if (i + 1 == params.size()) {
                Fail(out, FormatStr("Option \"%s\" needs a value.", {arg}));
                continue;
            }
            option = {kind, params[++i]};  // the value is a path or a port, never a help switch
        } else if (UnknownUnixOption(arg)) {  // before the help check: "--BATCH" asks for no help
            Fail(out, FormatStr("Unknown option \"%s\".", {arg}));
            continue;
        } else if (TakeSwitch(arg, out)) {
            continue;
        } else {
            option = OptionOf(arg);
        }
        if (option.value.size() > kMaxPath) out.Error = kPathTooLong;
        // "--port=" or "--book" "" would fall back to the book's port or to no book without a word.
        if (option.kind != TOptionKind::None && option.value.empty() && arg.starts_with("-")) {
            Fail(out, FormatStr("Option \"%s\" needs a value.", {arg.substr(0, arg.find('='))}));
            continue;
        }
        TakeOption(out, option, arg, optionsEnded);
    }
    TakeTexts(out);
    return out;
}

bool ShowsStandardInput(const TCommandLine& commandLine) {
    return commandLine.BookPath.empty() && commandLine.Texts.empty() && commandLine.ManPage.empty() &&
           !commandLine.ShowHelp && !commandLine.ShowVersion && StandardInputIsText();
}

bool ReadsStandardInput(const TCommandLine& commandLine) {
    for (const std::string& text : commandLine.Texts)
        if (text == "-" || IsStreamFile(text)) return true;
    return false;
}

namespace {

// The lines, each followed by lineEnd.
template <std::size_t N>
std::string Lines(const std::string_view (&lines)[N], std::string_view lineEnd) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += lineEnd;
    }
    return out;
}

}  // namespace

std::string UsageText() {
    static constexpr std::string_view lines[] = {
        "Lecterna 1.0",
        "the Lecterna Project Documentation Viewer/Printer",
        "the Lecterna Project",
        "Free software; see the README for terms. 2026",
        "Usage:  Lecterna </b=path> </l=port> </p=path> </h> </?>",
        "",
        "  /b=path      Path is the valid DOS path to a book file.",
        "               Starts Lecterna with the specified book opened.",
        "",
        "  /l=port      Port is the port to which output is sent.",
        "               Version 1.0 supports printing to LPT1, LPT2, and LPT3.",
        "",
        "  /p=path      Path is the valid DOS path to a book file to print.",
        "               The /p parameter is the same as the /b parameter,",
        "               except the book is also printed in its entirety.",
        "",
        "  /h or /?     Show this help screen.",
    };
    return "\r" + Lines(lines, "\r\n");
}

std::string PagerUsageText() {
    static constexpr std::string_view lines[] = {
        "",
        "As a pager:  lecterna [options] [+N | +/TEXT | +G] FILE...",
        "",
        "  +N           Open the text at line N.",
        "  +/TEXT       Open the text at the first line that holds TEXT.",
        "  +G           Open the text at its end.",
        "  -N           Show line numbers (--line-numbers).",
        "  -F           Write a text that fits on one screen to standard output",
        "               and end (--quit-if-one-screen).",
        "  -R           Taken for a pager's sake: colours always show.",
        "  -X           Leave the last screen on the terminal (--no-init).",
        "",
        "  The LECTERNA environment variable holds options read first,",
        "  such as LECTERNA=-FRX.",
    };
    return Lines(lines, "\r\n");
}

std::string UnixUsageText() {
    static constexpr std::string_view lines[] = {
        "Usage: lecterna [OPTION]... [BOOK | FILE... | FOLDER | man:NAME]",
        "Shows documentation books and text files in full-screen windows, searches",
        "them and prints them as laid-out pages.",
        "",
        "  BOOK              a book file: named *.bk, or whose first section is [BOOK]",
        "  FILE...           text files, plain or compressed, opened as one book with",
        "                    a chapter each, in the order given",
        "  FOLDER            the text files of a folder as a book, sorted by name",
        "                    (sub-folders are not read)",
        "  man:NAME          the manual page NAME (man:ls, man:ls.1, man:ls(1)), as",
        "                    the machine's man formats it",
        "",
        "  -b, --book=BOOK   open the book file BOOK",
        "  -p, --print=BOOK  open BOOK (or a text file) and print it whole",
        "  -l, --port=DEST   where printed pages go: LPT1, LPT2 or LPT3 (/dev/lp0 to",
        "                    /dev/lp2), a file (created by the first print of a run,",
        "                    then added to), a FILE.pdf (a PDF of the same pages),",
        "                    lp (the default spooler queue) or lp:QUEUE; without it,",
        "                    the book's Port setting",
        "      --batch       with --print: print without the screen and end; the",
        "                    exit status tells whether every page was printed",
        "  -h, --help        show this help and end",
        "      --version     show the version and end",
        "",
        "Each option also takes its value as the next argument (-l out.prn). The",
        "classic forms /b=BOOK, /p=BOOK, /l=DEST, /h and /? work as well; /? shows",
        "the classic usage screen.",
    };
    std::string out = Lines(lines, "\n");
    // The pager's options, in the same line ends.
    const std::string pagerText = PagerUsageText();
    for (std::string_view pager = pagerText; !pager.empty();) {
        const std::size_t end = pager.find("\r\n");
        out += pager.substr(0, end);
        out += '\n';
        pager = end == std::string_view::npos ? std::string_view() : pager.substr(end + 2);
    }
    out +=
        "\nExit status: 0 when all went well, 1 when the program cannot start or a\n"
        "batch print failed, 2 for a command line it cannot follow.\n";
    return out;
}

std::string VersionText() { return "Lecterna 1.0\n"; }

std::string InitErrorText(std::string_view cause) {
    std::string text = "Error initializing critical program data.\r\n";
    if (cause.empty()) return text;
    std::string line(cause);
    if (line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 'a' + 'A');
    return text + ShownSafely(line) + ".\r\n";  // the cause may quote TERM
}

void WriteUsage() { ConsoleWrite(UsageText()); }
void WriteVersion() { ConsoleWrite(VersionText()); }
void WriteInitError(std::string_view cause) { ConsoleWrite(InitErrorText(cause)); }

int RunInfoOptions(const TCommandLine& commandLine) {
    if (commandLine.ShowHelp) {
        if (commandLine.UnixHelp)
            ConsoleWrite(UnixUsageText());
        else
            WriteUsage();
        return 0;
    }
    if (commandLine.ShowVersion) {
        WriteVersion();
        return 0;
    }
    if (!commandLine.Error.empty()) {
        WriteMessageLine(2, commandLine.Error);
        return 2;
    }
    return -1;
}

}  // namespace lecterna
