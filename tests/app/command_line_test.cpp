#include "app/shell/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "system/console.h"
#include "system/directory.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// Runs fn with the console sent to a temporary file and gives back what it wrote.
template <typename F>
std::string CaptureConsole(F fn) {
    // The folder is declared first, so it outlives the redirect and is still there when the file
    // is read for the return value.
    TTempDir dir;
    const std::string path = dir / "console";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A fatal ASSERT needs a function returning void, so a failed open is only recorded and the
    // function goes on.
    EXPECT_GE(fd, 0);
    {
        // The inner block ends the redirect before fd is closed and the file read.
        TConsoleRedirect redirect(fd);
        fn();
    }
    ::close(fd);
    return ReadFile(path);
}

TCommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(TArguments(std::move(args))); }

// The text opens with a lone carriage return and its lines end in CR LF, so a changed line end
// fails the comparison too.
const char kUsage[] =
    "\r"
    "Lecterna 1.0\r\n"
    "the Lecterna Project Documentation Viewer/Printer\r\n"
    "the Lecterna Project\r\n"
    "Free software; see the README for terms. 2026\r\n"
    "Usage:  Lecterna </b=path> </l=port> </p=path> </h> </?>\r\n"
    "\r\n"
    "  /b=path      Path is the valid DOS path to a book file.\r\n"
    "               Starts Lecterna with the specified book opened.\r\n"
    "\r\n"
    "  /l=port      Port is the port to which output is sent.\r\n"
    "               Version 1.0 supports printing to LPT1, LPT2, and LPT3.\r\n"
    "\r\n"
    "  /p=path      Path is the valid DOS path to a book file to print.\r\n"
    "               The /p parameter is the same as the /b parameter,\r\n"
    "               except the book is also printed in its entirety.\r\n"
    "\r\n"
    "  /h or /?     Show this help screen.\r\n";

TEST(CommandLine, UsageScreenByteForByte) {
    EXPECT_EQ(UsageText(), kUsage);
    EXPECT_EQ(CaptureConsole([] { WriteUsage(); }), kUsage);
}

TEST(CommandLine, HelpSwitchesShowTheUsageScreenAndEndWithZero) {
    for (const char* arg : {"/?", "-h", "/H", "help", "--help", "-?", "HELP", "/help", "x?y", "chapter"}) {
        SCOPED_TRACE(arg);
        TCommandLine cl = Parse({arg});
        EXPECT_TRUE(cl.ShowHelp);
        int code = -2;
        // --help and -h write the Unix usage instead.
        const bool unix = std::string(arg) == "--help" || std::string(arg) == "-h";
        const std::string expected = unix ? UnixUsageText() : std::string(kUsage);
        EXPECT_EQ(CaptureConsole([&] { code = RunInfoOptions(cl); }), expected);
        EXPECT_EQ(code, 0);
    }
    EXPECT_NE(PagerUsageText().find("+/TEXT"), std::string::npos);
    EXPECT_NE(PagerUsageText().find("LECTERNA"), std::string::npos);
    // Every option and kind of argument, in Unix line ends and without the classic screen's DOS words.
    const std::string unixText = UnixUsageText();
    for (const char* word : {"--book=", "--print=", "--port=", "--batch", "--version", "FOLDER", "lp:QUEUE", "+/TEXT",
                             "LECTERNA", "Exit status"})
        EXPECT_NE(unixText.find(word), std::string::npos) << word;
    for (const char* word : {"\r", "DOS", "Version 1.0 supports"})
        EXPECT_EQ(unixText.find(word), std::string::npos) << word;
}

TEST(CommandLine, HelpCheckSkipsOptionsAndExistingFiles) {
    TTempDir dir;
    // Write also makes the help folder, which a row below passes as a bare folder path.
    const std::string book = dir.Write("help/Chapter.bk", "[BOOK]\r\n");
    struct TCase {
        std::string arg;
        bool help;
    };
    const TCase cases[] = {
        {"/b=/home/x/chapter.bk", false},
        {"/B=C:\\HELP\\GUIDE.BK", false},
        {"-b=/home/x/guide.bk", false},
        {"--book=/home/x/guide.bk", false},
        {"/p=/home/x/guide.bk", false},
        {"--print=/home/x/guide.bk", false},
        {"/l=/dev/lp0?", false},
        {"--port=lp:hp", false},
        {book, false},  // a bare path to a book, full of h's
        {"/home/x/missing.bk", false},  // named like a book: opened, so its error box tells what is wrong
        {"/home/x/missing.txt", false},  // a path: it gets the message for naming nothing
        {"x/h", false},
        {"chapter", true},  // names nothing: an H is an H
        {dir.Path() + "/help", false},  // a folder to open
        {"/bhelp", true},  // the wide classic book form is not spared
        {"--version", false},
        {"guide.bk", false},
        {"", false},
        {"-", false},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.arg);
        EXPECT_EQ(IsHelpSwitch(row.arg), row.help);
    }
}

TEST(CommandLine, PlainHelpWordsWinOverFilesOfTheSameName) {
    TTempDir dir;
    // The file lies in the directory made current below, so the bare word "help" names an existing
    // file and would be spared if files were looked up first.
    dir.Write("help", "");
    const std::string saved = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    // EXPECT does not return on failure, so the line that restores the directory is still reached.
    EXPECT_TRUE(IsHelpSwitch("help"));
    EXPECT_TRUE(IsHelpSwitch("-h"));
    std::filesystem::current_path(saved);
}

TEST(CommandLine, ReadsBookPrintAndPortOptions) {
    TTempDir dir;
    const std::string bare = dir.Write("guide.bk", "");
    const std::string long100(100, 'x');
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        std::string book;
        bool print;
        std::string port;
    };
    const TCase cases[] = {
        {"none", {}, "", false, ""},
        {"classic", {"/b=C:\\BOOKS\\GUIDE.BK"}, "C:\\BOOKS\\GUIDE.BK", false, ""},
        {"capital", {"/B=GUIDE.BK"}, "GUIDE.BK", false, ""},
        {"later wins", {"/b=A.BK", "/b=B.BK"}, "B.BK", false, ""},
        {"first = only", {"/b=a=b.bk"}, "a=b.bk", false, ""},
        {"no =", {"/bguide.bk"}, "/bguide.bk", false, ""},
        {"taken whole", {"/b=" + long100}, long100, false, ""},
        {"print file whole", {"/l=" + std::string(79, 'n') + ".prn"}, "", false, std::string(79, 'n') + ".prn"},
        {"one character", {"/"}, "", false, ""},
        {"unix short", {"-b=/srv/x.bk"}, "/srv/x.bk", false, ""},
        {"unix long", {"--book=/srv/x.bk"}, "/srv/x.bk", false, ""},
        {"print", {"/p=/srv/x.bk"}, "/srv/x.bk", true, ""},
        {"print then book", {"--print=a.bk", "/b=b.bk"}, "b.bk", false, ""},
        {"book then print", {"/b=b.bk", "/P=a.bk"}, "a.bk", true, ""},
        {"port", {"/l=LPT2", "/b=x.bk"}, "x.bk", false, "LPT2"},
        {"port unix", {"--port=lp:office"}, "", false, "lp:office"},
        {"bare file", {bare}, bare, false, ""},
        {"classic unknown ignored", {"/x", "/b=g.bk", "/q"}, "g.bk", false, ""},
        {"unix value apart", {"--book", "/home/h/x.bk"}, "/home/h/x.bk", false, ""},
        {"short value apart", {"-b", "x.bk", "-l", "out.prn"}, "x.bk", false, "out.prn"},
        {"print value apart", {"--print", "x.bk", "--port", "lp"}, "x.bk", true, "lp"},
        {"a port apart is no book", {"--port", bare}, "", false, bare},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TCommandLine cl = Parse(row.args);
        EXPECT_FALSE(cl.ShowHelp);
        EXPECT_FALSE(cl.ShowVersion);
        EXPECT_EQ(cl.BookPath, row.book);
        EXPECT_EQ(cl.PrintBook, row.print);
        EXPECT_EQ(cl.Port, row.port);
        EXPECT_FALSE(cl.Batch);
        EXPECT_EQ(CaptureConsole([&] { EXPECT_EQ(RunInfoOptions(cl), -1); }), "");
    }
}

TEST(CommandLine, BatchIsAnOptionNotAHelpSwitch) {
    // "--batch" holds an "h", which would otherwise ask for the usage screen.
    TCommandLine cl = Parse({"--batch", "--print", "x.bk", "--port=out.prn"});
    // The batch option takes no value, so the next word is still read as the print option, with
    // x.bk as its value.
    EXPECT_TRUE(cl.Batch);
    EXPECT_FALSE(cl.ShowHelp);
    EXPECT_TRUE(cl.PrintBook);
    EXPECT_EQ(cl.BookPath, "x.bk");
    EXPECT_EQ(cl.Port, "out.prn");
}

// Bare arguments: one book file is the book; other files, several files or a folder are loose texts; a
// path naming nothing and one past the system's limit end the program with a message and status 2.
TEST(CommandLine, BareArgumentsAreBooksOrTexts) {
    TTempDir dir;
    const std::string named = dir.Write("guide.bk", "");
    const std::string inside = dir.Write("notes", "; a book by its first section\r\n\r\n [ book ]\r\nTitle=x\r\n");
    const std::string text = dir.Write("notes.txt", "[Chapter]\nFILE=x\n");
    const std::string other = dir.Write("other.txt", "plain");
    const std::string folder = dir.Path() + "/hh";
    std::filesystem::create_directory(folder);
    const std::string tooLong(4096, 'x');
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        std::string book;
        std::vector<std::string> texts;
        std::string error;
    };
    const TCase cases[] = {
        {"named like a book", {named}, named, {}, ""},
        {"a book by its first section", {inside}, inside, {}, ""},
        {"a text", {text}, "", {text}, ""},
        {"several files", {text, named, other}, "", {text, named, other}, ""},
        {"a folder full of h's", {folder}, "", {folder}, ""},
        {"texts after a book option", {"/b=x.bk", other}, "", {other}, ""},
        {"a book option after texts", {other, "/b=x.bk"}, "x.bk", {}, ""},
        {"names nothing", {"missin"}, "", {}, "No file or folder named \"missin\"."},
        {"a path with h naming nothing", {"/usr/share/x"}, "", {}, "No file or folder named \"/usr/share/x\"."},
        {"a path at the root naming nothing", {"/nonexist"}, "", {}, "No file or folder named \"/nonexist\"."},
        {"a classic switch with a value", {"/x=1"}, "", {}, ""},
        {"names no book",
         {dir.Path() + "/missing.bk"},
         "",
         {},
         "No file or folder named \"" + dir.Path() + "/missing.bk\"."},
        {"an unknown classic switch", {"/x", "/q"}, "", {}, ""},
        {"a book path too long", {"/b=" + tooLong}, tooLong, {}, "A path is longer than 4095 characters."},
        {"a port too long", {"--port", tooLong}, "", {}, "A path is longer than 4095 characters."},
        {"a text too long", {tooLong}, "", {}, "A path is longer than 4095 characters."},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TCommandLine cl = Parse(row.args);
        EXPECT_FALSE(cl.ShowHelp);
        EXPECT_EQ(cl.BookPath, row.book);
        EXPECT_EQ(cl.Texts, row.texts);
        EXPECT_EQ(cl.Error, row.error);
        int code = -2;
        EXPECT_EQ(CaptureConsole([&] { code = RunInfoOptions(cl); }), "");  // errors go to standard error
        EXPECT_EQ(code, row.error.empty() ? -1 : 2);
    }
}

// Unix options that are not ours, or lack their value, end the program with one line and status 2, and
// never with the usage screen and 0, which a script would read as done.
TEST(CommandLine, UnknownOrMalformedUnixOptionsAreErrors) {
    TTempDir dir;
    const std::string text = dir.Write("-notes.txt", "plain");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string error;
    } rows[] = {
        {"capital batch", {"--BATCH", "--print=x.bk"}, "Unknown option \"--BATCH\"."},
        {"batch with a value", {"--batch=yes", "--print=x.bk"}, "Unknown option \"--batch=yes\"."},
        {"an unknown long option", {"--fast"}, "Unknown option \"--fast\"."},
        {"an unknown short one", {"-q"}, "Unknown option \"-q\"."},
        {"holding an h", {"-wh"}, "Unknown option \"-wh\"."},
        {"the first one is told", {"-q", "--fast"}, "Unknown option \"-q\"."},
        {"port without a value", {"--print=x.bk", "--port"}, "Option \"--port\" needs a value."},
        {"book option last", {"/b=g.bk", "--book"}, "Option \"--book\" needs a value."},
        {"port empty", {"--print=x.bk", "--port="}, "Option \"--port\" needs a value."},
        {"port apart and empty", {"--print=x.bk", "-l", ""}, "Option \"-l\" needs a value."},
        {"print empty", {"-p="}, "Option \"-p\" needs a value."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TCommandLine cl = Parse(row.args);
        EXPECT_FALSE(cl.ShowHelp);
        EXPECT_EQ(cl.Error, row.error);
        int code = -2;
        EXPECT_EQ(CaptureConsole([&] { code = RunInfoOptions(cl); }), "");  // no usage screen
        EXPECT_EQ(code, 2);
    }
    // What stays as it was: help words, the classic switches, and a file after "--".
    const std::string before = GetCurDir();
    ChDir(dir.Path());
    TCommandLine afterDashes = Parse({"--", "-notes.txt"});
    ChDir(before);
    EXPECT_EQ(afterDashes.Error, "");
    EXPECT_EQ(afterDashes.Texts, std::vector<std::string>{"-notes.txt"});
    for (const char* help : {"-h", "--help", "-?", "--HELP", "/h", "/?"}) EXPECT_TRUE(Parse({help}).ShowHelp) << help;
    EXPECT_EQ(Parse({"/x", "/q=1"}).Error, "");
    EXPECT_EQ(Parse({"-S", "-FRX", "--chop-long-lines"}).Error, "");
}

// man:NAME names a manual page, whatever letters it holds; a name man could read as an option or a path is
// an error, and a later book or text replaces the page, as later options replace earlier ones.
TEST(CommandLine, ManualPagesByName) {
    TTempDir dir;
    const std::string text = dir.Write("notes.txt", "plain");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string page;
        std::vector<std::string> texts;
        std::string error;
    } rows[] = {
        {"a name", {"man:ls"}, "ls", {}, ""},
        {"with a section", {"man:ls.1"}, "ls.1", {}, ""},
        {"in brackets", {"man:printf(3)"}, "printf(3)", {}, ""},
        {"holding an h, never help", {"man:chmod"}, "chmod", {}, ""},
        {"a shell's characters", {"man:a;b|c"}, "a;b|c", {}, ""},
        {"the later page", {"man:ls", "man:cp"}, "cp", {}, ""},
        {"a text after the page", {"man:ls", text}, "", {text}, ""},
        {"a page after the text", {text, "man:ls"}, "ls", {}, ""},
        {"after --, a file", {"--", "man:ls"}, "", {}, "No file or folder named \"man:ls\"."},
        {"no name", {"man:"}, "", {}, "\"man:\" names no manual page."},
        {"an option", {"man:-k"}, "", {}, "\"man:-k\" names no manual page."},
        {"a path", {"man:../x.1"}, "", {}, "\"man:../x.1\" names no manual page."},
        {"a blank", {"man:ls -l"}, "", {}, "\"man:ls -l\" names no manual page."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TCommandLine cl = Parse(row.args);
        EXPECT_FALSE(cl.ShowHelp);
        EXPECT_EQ(cl.ManPage, row.page);
        EXPECT_EQ(cl.Texts, row.texts);
        EXPECT_EQ(cl.BookPath, "");
        EXPECT_EQ(cl.Error, row.error);
    }
    EXPECT_NE(UnixUsageText().find("man:NAME"), std::string::npos);
}

// --print= naming a text or a folder prints it as loose texts, as the screen opens it; a book stays a book.
TEST(CommandLine, PrintTakesLooseTexts) {
    TTempDir dir;
    const std::string text = dir.Write("notes.txt", "plain");
    const std::string book = dir.Write("g.bk", "[BOOK]\r\n");
    const std::string folder = dir.Path() + "/docs";
    std::filesystem::create_directory(folder);
    TCommandLine cl = Parse({"--print=" + text});
    EXPECT_TRUE(cl.PrintBook);
    EXPECT_EQ(cl.BookPath, "");
    EXPECT_EQ(cl.Texts, std::vector<std::string>{text});
    cl = Parse({"--print", folder});
    EXPECT_TRUE(cl.PrintBook);
    EXPECT_EQ(cl.Texts, std::vector<std::string>{folder});
    cl = Parse({"/p=" + book});
    EXPECT_TRUE(cl.PrintBook);
    EXPECT_EQ(cl.BookPath, book);
    EXPECT_TRUE(cl.Texts.empty());
}

// The options of a pager, alone, joined and from the LECTERNA variable, which can name nothing to open.
TEST(CommandLine, PagerOptions) {
    TTempDir dir;
    const std::string text = dir.Write("notes.txt", "plain");
    dir.Write("+5", "a file named like an option");
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        const char* environment;  // nullptr: unset
        std::int32_t line;
        std::string find;
        bool end, numbers, quit;
        std::vector<std::string> texts;
    };
    const TCase cases[] = {
        {"a line", {"+120", text}, nullptr, 120, "", false, false, false, {text}},
        {"line 0 is the first", {"+0", text}, nullptr, 1, "", false, false, false, {text}},
        {"a huge line", {"+99999999999999", text}, nullptr, INT32_MAX, "", false, false, false, {text}},
        {"a text to find with h and blanks",
         {"+/the hedge", text},
         nullptr,
         0,
         "the hedge",
         false,
         false,
         false,
         {text}},
        {"the end", {"+G", text}, nullptr, 0, "", true, false, false, {text}},
        {"an unknown + command is dropped", {"+x", text}, nullptr, 0, "", false, false, false, {text}},
        {"+ is never a file", {"+5", text}, nullptr, 5, "", false, false, false, {text}},
        {"line numbers", {"-N", text}, nullptr, 0, "", false, true, false, {text}},
        {"long forms",
         {"--line-numbers", "--quit-if-one-screen", "--raw-control-chars", "--no-init", text},
         nullptr,
         0,
         "",
         false,
         true,
         true,
         {text}},
        {"joined", {"-FRXN", text}, nullptr, 0, "", false, true, true, {text}},
        {"-R and -X change nothing", {"-R", "-X", text}, nullptr, 0, "", false, false, false, {text}},
        {"from the environment", {text}, "  -FRX\t-N ", 0, "", false, true, true, {text}},
        {"the environment names no file, book or port",
         {},
         "notes.txt /b=x.bk --port=out.prn +5 -F",
         0,
         "",
         false,
         false,
         true,
         {}},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.environment)
            setenv("LECTERNA", row.environment, 1);
        else
            unsetenv("LECTERNA");
        const std::string before = GetCurDir();
        ChDir(dir.Path());
        TCommandLine cl = Parse(row.args);
        ChDir(before);
        unsetenv("LECTERNA");
        EXPECT_FALSE(cl.ShowHelp);
        EXPECT_EQ(cl.Error, "");
        EXPECT_EQ(cl.StartLine, row.line);
        EXPECT_EQ(cl.StartText, row.find);
        EXPECT_EQ(cl.StartAtEnd, row.end);
        EXPECT_EQ(cl.LineNumbers, row.numbers);
        EXPECT_EQ(cl.QuitIfOneScreen, row.quit);
        EXPECT_EQ(cl.Texts, row.texts);
        EXPECT_EQ(cl.BookPath, "");
        EXPECT_EQ(cl.Port, "");
    }
    // -X, alone, long or joined, keeps the terminal's own screen; nothing else does.
    const std::pair<std::vector<std::string>, bool> keeps[] = {
        {{"-X", text}, true}, {{"--no-init", text}, true}, {{"-FRX", text}, true}, {{"-R", "-F", text}, false}};
    for (const auto& [args, keep] : keeps) {
        SCOPED_TRACE(args.front());
        const std::string before = GetCurDir();
        ChDir(dir.Path());
        EXPECT_EQ(Parse(args).KeepScreen, keep);
        ChDir(before);
    }
}

TEST(CommandLine, VersionAndStartFailureTexts) {
    TCommandLine cl = Parse({"--version"});
    EXPECT_TRUE(cl.ShowVersion);
    int code = -2;
    EXPECT_EQ(CaptureConsole([&] { code = RunInfoOptions(cl); }), "Lecterna 1.0\n");
    EXPECT_EQ(code, 0);

    // Help wins over the version, wherever it stands.
    cl = Parse({"--version", "/b=x.bk", "/?"});
    EXPECT_EQ(CaptureConsole([&] { code = RunInfoOptions(cl); }), kUsage);
    EXPECT_EQ(code, 0);

    EXPECT_EQ(CaptureConsole([] { WriteInitError(); }), "Error initializing critical program data.\r\n");
    // A given reason becomes a second line, with its first letter made a capital and a full stop
    // added.
    EXPECT_EQ(CaptureConsole([] { WriteInitError("unknown terminal type 'foo'"); }),
              "Error initializing critical program data.\r\nUnknown terminal type 'foo'.\r\n");
}

}  // namespace
}  // namespace lecterna
