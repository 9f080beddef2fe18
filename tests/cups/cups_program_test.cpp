// The real program against a real CUPS scheduler of our own, as a user runs it in a terminal (tmux): /p=
// prints the whole book at start, Alt+P the chapter in front, and /l=lp:q sends both to the queue, whose
// device file then holds every page of the job; a queue that does not exist is told in an error box.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cups_fixture.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/spooler_process.h"

namespace lecterna {
namespace {

using testing::ChapterText;
using testing::CupsPrinting;
using testing::PlainPrint;
using testing::ReadFile;
using testing::SpooledForm;
using testing::TBookOnDisk;

// The program in an 80 x 25 pane of a tmux server of its own, which goes with the object.
class TProgramInTmux {
public:
    TProgramInTmux(std::string tmux, std::string socket) : tmux_(std::move(tmux)), socket_(std::move(socket)) {}
    ~TProgramInTmux() { Tmux({"kill-server"}); }
    TProgramInTmux(const TProgramInTmux&) = delete;
    TProgramInTmux& operator=(const TProgramInTmux&) = delete;

    // Starts the program with args (each quoted for the pane's shell) and CUPS_SERVER set to server.
    bool Start(const std::vector<std::string>& args, const std::string& server, std::string* why) {
        std::string command = Quoted(LECTERNA_PROGRAM);
        for (const auto& a : args) command += " " + Quoted(a);
        TProgramRun run = Tmux({"new-session", "-d", "-x", "80", "-y", "25", "-e", "CUPS_SERVER=" + server, command});
        if (!run.Succeeded()) *why = run.Errors;
        return run.Succeeded();
    }
    std::string Screen() { return Tmux({"capture-pane", "-p"}).Output; }
    // Waits up to 20 s for text to show; false when it did not.
    bool WaitFor(const std::string& text) {
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             std::chrono::steady_clock::now() < deadline;) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Keys(const std::string& keys) { Tmux({"send-keys", keys}); }

private:
    static std::string Quoted(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    TProgramRun Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"-S", socket_, "-f", "/dev/null"});
        return RunProgram(tmux_, args, -1, 20000);
    }

    std::string tmux_;
    std::string socket_;
};

class CupsProgram : public CupsPrinting {
protected:
    void SetUp() override {
        CupsPrinting::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tmux_ = FindProgram("tmux");
        if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed: the program needs a terminal to run in";
        ASSERT_NO_FATAL_FAILURE(AddQueue("q", std::string(LECTERNA_TEST_DATA) + "/passthrough.ppd"));
    }

    // Waits for the queue's first job and gives its device file; the screen explains a failure.
    std::string FirstJob(TProgramInTmux& program) {
        std::string why;
        bool done = server_->WaitForDoneJobs("q", 1, &why) && server_->WaitUntilDone("q", &why);
        EXPECT_TRUE(done) << why << "\n--- the program's screen ---\n" << program.Screen();
        return ReadFile(server_->Output("q"));
    }

    TBookOnDisk book_{
        "Title=Program Book\r\nLinesPerPage=30\r\nHeader=TRUE\r\nFooter=TRUE\r\nMargins=TRUE\r\n"
        "MarginRight=70\r\nMarginBottom=26\r\nPageNumbers=TRUE\r\n",
        {{"~O~ne", "Show=TRUE\r\nPageNumbers=TRUE\r\nStartPage=1\r\n", ChapterText(1, 50)},
         {"~T~wo \x82", "Show=TRUE\r\n", ChapterText(2, 30)}}};
    std::string tmux_;
};

TEST_F(CupsProgram, PrintsTheBookOfItsCommandLine) {
    TProgramInTmux program(tmux_, book_.Dir() / "tmux");
    std::string why;
    ASSERT_TRUE(program.Start({"/p=" + book_.Path(), "/l=lp:q"}, server_->Address(), &why)) << why;
    std::string printed = FirstJob(program);
    ExpectSamePages(printed, SpooledForm(PlainPrint(TBookPrintJob::Init(&book_.Book()))));
    EXPECT_NE(server_->Log().find("argv[3]=\"Program Book\""), std::string::npos);
}

TEST_F(CupsProgram, PrintsTheFrontChapterOnAltP) {
    TProgramInTmux program(tmux_, book_.Dir() / "tmux");
    std::string why;
    ASSERT_TRUE(program.Start({"--book=" + book_.Path(), "--port=lp:q"}, server_->Address(), &why)) << why;
    ASSERT_TRUE(program.WaitFor("Index")) << program.Screen();
    program.Keys("M-i");
    ASSERT_TRUE(program.WaitFor(" Two ")) << program.Screen();
    program.Keys("t");
    ASSERT_TRUE(program.WaitFor("Chapter 2 line 0 ")) << program.Screen();
    program.Keys("M-p");
    std::string printed = FirstJob(program);
    ExpectSamePages(printed, SpooledForm(PlainPrint(TChapterPrintJob::Init(book_.Chapter(2), CurrentBook))));
}

TEST_F(CupsProgram, TellsWhatLpSaidInAnErrorBox) {
    TProgramInTmux program(tmux_, book_.Dir() / "tmux");
    std::string why;
    ASSERT_TRUE(program.Start({"/b=" + book_.Path(), "/l=lp:nosuch"}, server_->Address(), &why)) << why;
    ASSERT_TRUE(program.WaitFor("Index")) << program.Screen();
    program.Keys("M-i");
    ASSERT_TRUE(program.WaitFor(" One ")) << program.Screen();
    program.Keys("o");
    ASSERT_TRUE(program.WaitFor("Chapter 1 line 0 ")) << program.Screen();
    program.Keys("M-p");
    EXPECT_TRUE(program.WaitFor("Print spooler failed (lp:nosuch): lp: ")) << program.Screen();
}

}  // namespace
}  // namespace lecterna
