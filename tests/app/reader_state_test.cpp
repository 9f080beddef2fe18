// Remembered between runs: the state file's form read back, damaged and hostile files read as what
// they still say (or nothing), a file that cannot be written, and the application restoring a book's
// windows and the search history in a second run.
#include "app/memory/reader_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/finding/search_dialog.h"
#include "book/safe_file.h"
#include "objects/utf8_text.h"
#include "reading_fixture.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/history_list.h"

namespace lecterna {
namespace {

// Points XDG_STATE_HOME at a fresh folder and turns remembering on for the test.
class StateHome {
public:
    StateHome() {
        const char* old = getenv("XDG_STATE_HOME");
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_STATE_HOME", (home.Path() + "/state").c_str(), 1);
        EnableReaderState(true);
        ClearHistory();
    }
    ~StateHome() {
        EnableReaderState(false);
        ClearHistory();
        if (had_)
            setenv("XDG_STATE_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    std::string File() const { return home.Path() + "/state/lecterna/state"; }
    testing::TTempDir home;

private:
    bool had_ = false;
    std::string old_;
};

// Each search text keeps its options; a file of an older program, without them, reads as plain texts,
// and an Options line with no text before it, or not a number, is skipped.
TEST(ReaderState, SearchOptionsStayBesideTheirTexts) {
    TReaderState state;
    state.SearchTexts = {"a+b", "plain", "Word"};
    state.SearchTags = {1, 0, 6};
    const std::string text = FormatReaderState(state);
    EXPECT_NE(text.find("Text=a+b\nOptions=1\nText=plain\nText=Word\nOptions=6\n"), std::string::npos) << text;
    TReaderState back = ParseReaderState(text);
    EXPECT_EQ(back.SearchTexts, state.SearchTexts);
    EXPECT_EQ(back.SearchTags, state.SearchTags);
    back = ParseReaderState(
        "[Search]\r\nOptions=3\r\nText=old\r\nText=x\r\nOptions=2z\r\nText=y\r\nOptions=70000\r\n"
        "Text=z\r\nOptions=4\r\nOptions=5\r\n");
    EXPECT_EQ(back.SearchTexts, (std::vector<std::string>{"old", "x", "y", "z"}));
    EXPECT_EQ(back.SearchTags, (std::vector<std::uint16_t>{0, 0, 0, 4}));
    EXPECT_EQ(back.SearchTag(9), 0);
    // Merged with another run's file, each text keeps its own.
    TReaderState disk;
    disk.SearchTexts = {"Word", "theirs"};
    disk.SearchTags = {1, 2};
    TReaderState merged = MergeReaderState(disk, state);
    EXPECT_EQ(merged.SearchTexts, (std::vector<std::string>{"a+b", "plain", "Word", "theirs"}));
    EXPECT_EQ(merged.SearchTags, (std::vector<std::uint16_t>{1, 0, 6, 2}));
}

TEST(ReaderState, ReadsBackWhatItWrites) {
    TReaderState state;
    state.SearchTexts = {"plain", " edge blanks ", "100% [x] ; =", std::string("tab\there\x01\xC3\xA9")};
    state.SetBook("/books/a.bk", {{1, 0, 0, 0, 80, 23}, {3, 1200, 5, 2, 60, 20}});
    state.SetBook("/books/b [1].bk", {});
    state.SetBook("/books/a.bk", {{2, 7, 1, 1, 40, 10}});  // again: replaces and comes first
    TReaderState back = ParseReaderState(FormatReaderState(state));
    EXPECT_EQ(back.SearchTexts, state.SearchTexts);
    ASSERT_EQ(back.Books.size(), 2u);
    EXPECT_EQ(back.Books[0].Path, "/books/a.bk");
    ASSERT_EQ(back.Books[0].Windows.size(), 1u);
    EXPECT_EQ(back.Books[0].Windows[0].Chapter, 2);
    EXPECT_EQ(back.Books[0].Windows[0].TopLine, 7);
    EXPECT_EQ(back.Books[0].Windows[0].BX, 40);
    EXPECT_EQ(back.Books[1].Path, "/books/b [1].bk");
    EXPECT_NE(back.FindBook("/books/b [1].bk"), nullptr);
    EXPECT_EQ(back.FindBook("/books/c.bk"), nullptr);
}

// The file is UTF-8 with LF: search texts of any script as they were typed, a path's bytes that are not
// UTF-8 escaped; a text typed in code page 437, or read from an older file, becomes its UTF-8.
TEST(ReaderState, TheFileIsUtf8WithLineFeeds) {
    TReaderState state;
    state.SearchTexts = {"\u03a3\u03bf\u03c6\u03af\u03b1", "\u0416\u0438\u0437\u043d\u044c", "\u65e5\u672c", "K\x94ln",
                         "\U0001F600"};
    state.SetBook("/books/caf\xE9.bk", {{1, 0, 0, 0, 80, 23}});
    const std::string file = FormatReaderState(state);
    EXPECT_TRUE(IsValidUtf8(file));
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_NE(file.find("Text=\u03a3\u03bf\u03c6\u03af\u03b1\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Path=/books/caf%E9.bk\n"), std::string::npos) << file;
    TReaderState back = ParseReaderState(file);
    EXPECT_EQ(back.SearchTexts,
              (std::vector<std::string>{"\u03a3\u03bf\u03c6\u03af\u03b1", "\u0416\u0438\u0437\u043d\u044c",
                                        "\u65e5\u672c", "K\u00f6ln", "\U0001F600"}));
    ASSERT_EQ(back.Books.size(), 1u);
    EXPECT_EQ(back.Books[0].Path, "/books/caf\xE9.bk");
    // An older file: code page 437 and CR LF.
    TReaderState old = ParseReaderState(
        "[Search]\r\nText=K\x94ln\r\nText=plain\r\n[Book]\r\nPath=/b.bk\r\n"
        "Window=1,2,0,0,80,23\r\n");
    EXPECT_EQ(old.SearchTexts, (std::vector<std::string>{"K\u00f6ln", "plain"}));
    ASSERT_EQ(old.Books.size(), 1u);
    EXPECT_EQ(old.Books[0].Windows.size(), 1u);
}

TEST(ReaderState, DamagedFilesReadAsWhatTheyStillSay) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t texts, books, windows;  // windows of the first book
    } cases[] = {
        {"empty", "", 0, 0, 0},
        {"binary junk", std::string("\x00\xFF\x1A[[[]]==\r\n\x7F", 13), 0, 0, 0},
        {"bad escapes", "[Search]\r\nText=%G1\r\nText=50%\r\nText=ok%41\r\n", 1, 0, 0},
        {"relative path", "[Book]\r\nPath=books/a.bk\r\nWindow=1,0,0,0,80,23\r\n", 0, 0, 0},
        {"bad windows",
         "[Book]\r\nPath=/a.bk\r\nWindow=0,0,0,0,80,23\r\nWindow=1,-5,0,0,80,23\r\n"
         "Window=1,2,3\r\nWindow=1,2,3,4,5,6,7\r\nWindow=x,0,0,0,1,1\r\nWindow=2,99999999999,0,0,1,1\r\n"
         "Window=4,10,0,0,80,23\r\n",
         0, 1, 1},
        {"cut off", "[Search]\r\nText=one\r\n[Bo", 1, 0, 0},
        {"unknown sections", "[Other]\r\nText=x\r\n[Search]\r\nText=y\r\nOther=z\r\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReaderState s = ParseReaderState(c.text);
        EXPECT_EQ(s.SearchTexts.size(), c.texts);
        ASSERT_EQ(s.Books.size(), c.books);
        if (c.books) {
            EXPECT_EQ(s.Books[0].Windows.size(), c.windows);
        }
    }
}

TEST(ReaderState, MissingUnreadableOrUnwritableFilesAreNoError) {
    StateHome env;
    EXPECT_TRUE(LoadReaderState().Books.empty());  // missing
    TReaderState state;
    state.SearchTexts = {"kept"};
    ASSERT_TRUE(SaveReaderState(state));
    EXPECT_EQ(LoadReaderState().SearchTexts, state.SearchTexts);
    // Written safely: no fresh file is left beside it.
    EXPECT_FALSE(PathExists(SaveTempName(env.File())));
    // A folder where the file should be: nothing read, nothing written, for the rest of the run.
    env.home.Write("state/lecterna/x", "");
    ASSERT_EQ(::unlink(env.File().c_str()), 0);
    ASSERT_EQ(::mkdir(env.File().c_str(), 0700), 0);
    EXPECT_TRUE(LoadReaderState().SearchTexts.empty());
    EXPECT_FALSE(SaveReaderState(state));
    ASSERT_EQ(::rmdir(env.File().c_str()), 0);
    EnableReaderState(true);  // a new run
    // A folder that cannot be written (as a non-root user would find it).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod((env.home.Path() + "/state/lecterna").c_str(), 0500), 0);
        EXPECT_FALSE(SaveReaderState(state));
        ::chmod((env.home.Path() + "/state/lecterna").c_str(), 0700);
    }
    // A disk that fails while writing keeps the old file whole.
    ASSERT_TRUE(SaveReaderState(state));
    SetSaveFault(TSaveFault::Write);
    TReaderState other;
    other.SearchTexts = {"lost"};
    EXPECT_FALSE(SaveReaderState(other));
    SetSaveFault(TSaveFault::None);
    EXPECT_EQ(LoadReaderState().SearchTexts, state.SearchTexts);
}

// The state file's attacks: a link, a foreign owner, a file others may write, a huge file, a device; each
// is refused or set aside with one message, and nothing it names is read or written.
struct THostileState {
    const char* name;
    std::function<void(StateHome&)> make;
    std::string told;  // the message after the folder's path
    bool remembers;  // a save afterwards writes a state file
};

// Each row in a state folder of its own: the one message, no reading or writing through it, and the
// victim untouched.
void ExpectRefusedOnce(const std::vector<THostileState>& rows) {
    for (const THostileState& r : rows) {
        SCOPED_TRACE(r.name);
        StateHome env;
        const std::string folder = env.home.Path() + "/state/lecterna";
        ASSERT_EQ(::mkdir((env.home.Path() + "/state").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        env.home.Write("victim.txt", "the victim");
        r.make(env);
        std::string told;
        TReaderState loaded = LoadReaderState(&told);
        EXPECT_TRUE(loaded.SearchTexts.empty());
        // One message, naming the path and why.
        const std::string shown = r.told.substr(0, r.told.find(':'));
        const std::string why = r.told.substr(r.told.find(':') + 2);
        EXPECT_NE(told.find(folder + shown), std::string::npos) << told;
        EXPECT_NE(told.find(why), std::string::npos) << told;
        TReaderState mine;
        mine.SearchTexts = {"mine"};
        mine.SetBook("/b.bk", {});
        EXPECT_EQ(SaveReaderState(mine), r.remembers);
        std::string again;
        LoadReaderState(&again);
        EXPECT_EQ(again, "") << "said once a run";
        EXPECT_EQ(testing::ReadFile(env.home.Path() + "/victim.txt"), "the victim");
        if (r.remembers) {
            EXPECT_NE(testing::ReadFile(env.File()).find("Text=mine"), std::string::npos);
            struct stat st {};
            ASSERT_EQ(::stat((env.File() + ".too-large").c_str(), &st), 0);  // set aside, not read
            EXPECT_EQ(st.st_size, 1536LL << 20);
        }
        if (r.told == ": is a link") {
            EXPECT_FALSE(PathExists(env.home.Path() + "/elsewhere/state"));
        }
    }
}

TEST(ReaderState, HostileStateFilesAreRefusedWithOneMessage) {
    ExpectRefusedOnce({
        {"link to a victim",
         [](StateHome& env) { ASSERT_EQ(::symlink((env.home.Path() + "/victim.txt").c_str(), env.File().c_str()), 0); },
         "/state: is a link", false},
        {"link to /dev/zero", [](StateHome& env) { ASSERT_EQ(::symlink("/dev/zero", env.File().c_str()), 0); },
         "/state: is a link", false},
        {"a FIFO", [](StateHome& env) { ASSERT_EQ(::mkfifo(env.File().c_str(), 0600), 0); },
         "/state: is not a regular file", false},
        {"others may write",
         [](StateHome& env) { env.home.Write("state/lecterna/state", "[Search]\r\nText=x\r\n", 0622); },
         "/state: others may write", false},
        {"folder is a link",
         [](StateHome& env) {
             const std::string folder = env.home.Path() + "/state/lecterna";
             ASSERT_EQ(::rmdir(folder.c_str()), 0);
             ASSERT_EQ(::mkdir((env.home.Path() + "/elsewhere").c_str(), 0700), 0);
             ASSERT_EQ(::symlink((env.home.Path() + "/elsewhere").c_str(), folder.c_str()), 0);
         },
         ": is a link", false},
        {"huge and sparse",
         [](StateHome& env) {
             env.home.Write("state/lecterna/state", "[Search]\r\nText=x\r\n", 0600);
             ASSERT_EQ(::truncate(env.File().c_str(), 1536LL << 20), 0);
         },
         "/state: too large", true},
    });
}

// Another user's file or folder, made by chown to a uid nobody has: the tests run as root.
TEST(ReaderState, AnotherUsersStateIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "chown to another user needs root";
    ExpectRefusedOnce({
        {"another user's file",
         [](StateHome& env) {
             env.home.Write("state/lecterna/state", "[Search]\r\nText=x\r\n", 0600);
             ASSERT_EQ(::chown(env.File().c_str(), 4242, 4242), 0);
         },
         "/state: belongs to another user", false},
        {"another user's folder",
         [](StateHome& env) { ASSERT_EQ(::chown((env.home.Path() + "/state/lecterna").c_str(), 4242, 4242), 0); },
         ": belongs to another user", false},
    });
}

TEST(ReaderState, FolderIsMadePrivateAndTheFileIsNew) {
    StateHome env;
    const std::string folder = env.home.Path() + "/state/lecterna";
    ASSERT_EQ(::mkdir((env.home.Path() + "/state").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // A hard link to a victim in the folder: replaced by the new file, the victim untouched.
    const std::string victim = env.home.Write("victim.txt", "the victim", 0600);
    ASSERT_EQ(::link(victim.c_str(), env.File().c_str()), 0);
    TReaderState state;
    state.SearchTexts = {"kept"};
    ASSERT_TRUE(SaveReaderState(state));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(env.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(testing::ReadFile(victim), "the victim");
    EXPECT_EQ(LoadReaderState().SearchTexts, state.SearchTexts);
}

// Two instances that quit at once both keep their books: each save reads, merges and writes under the lock.
TEST(ReaderState, InstancesSavingAtOnceKeepEachOthersBooks) {
    StateHome env;
    constexpr int kInstances = 6, kSaves = 15;
    ASSERT_TRUE(SaveReaderState(TReaderState{}));
    // Books that exist, as only those are kept.
    auto bookPath = [&](int i, int n) {
        return env.home.Path() + "/i" + std::to_string(i) + "b" + std::to_string(n) + ".bk";
    };
    for (int i = 0; i < kInstances; ++i)
        for (int n = 0; n < kSaves; ++n) env.home.Write("i" + std::to_string(i) + "b" + std::to_string(n) + ".bk", "");
    std::vector<pid_t> children;
    for (int i = 0; i < kInstances; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each instance read the file at its start and remembers books of its own.
            TReaderState state = LoadReaderState();
            bool ok = true;
            for (int n = 0; n < kSaves; ++n) {
                state.SetBook(bookPath(i, n), {{1, n, 0, 0, 80, 23}});
                state.SearchTexts.insert(state.SearchTexts.begin(), "t" + std::to_string(i) + "." + std::to_string(n));
                ok = SaveReaderState(state) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TReaderState all = LoadReaderState();
    EXPECT_EQ(all.Books.size(), static_cast<std::size_t>(kInstances * kSaves));
    for (int i = 0; i < kInstances; ++i)
        for (int n = 0; n < kSaves; ++n) {
            EXPECT_NE(all.FindBook(bookPath(i, n)), nullptr) << i << " " << n;
            EXPECT_NE(std::find(all.SearchTexts.begin(), all.SearchTexts.end(),
                                "t" + std::to_string(i) + "." + std::to_string(n)),
                      all.SearchTexts.end());
        }
}

TEST(ReaderState, MergeKeepsOursForWhatWeChangedAndTheirsForTheRest) {
    TReaderState disk;
    disk.SearchTexts = {"theirs", "both"};
    disk.SetBook("/old.bk", {{1, 1, 0, 0, 80, 23}});
    disk.SetBook("/shared.bk", {{1, 2, 0, 0, 80, 23}});
    disk.SetBook("/theirs.bk", {{1, 3, 0, 0, 80, 23}});
    TReaderState ours;
    ours.Books = {{"/shared.bk", {{2, 9, 0, 0, 80, 23}}}, {"/old.bk", {{1, 0, 0, 0, 80, 23}}}};  // as read at start
    ours.SetBook("/shared.bk", {{2, 9, 0, 0, 80, 23}});
    ours.SearchTexts = {"mine", "both"};
    const TReaderState merged = MergeReaderState(disk, ours);
    EXPECT_EQ(merged.SearchTexts, (std::vector<std::string>{"mine", "both", "theirs"}));
    ASSERT_EQ(merged.Books.size(), 3u);
    EXPECT_EQ(merged.Books[0].Path, "/shared.bk");
    EXPECT_EQ(merged.Books[0].Windows[0].TopLine, 9);
    EXPECT_EQ(merged.Books[1].Path, "/theirs.bk");
    EXPECT_EQ(merged.Books[2].Path, "/old.bk");
    EXPECT_EQ(merged.Books[2].Windows[0].TopLine, 1);  // theirs: this run did not change it
}

class RememberTest : public ReadingTest {};

TEST_F(RememberTest, ReopeningABookRestoresItsWindowsAndTheSearchHistory) {
    StateHome env;
    std::string book = WriteNumberedBook("r.bk", 3, 200);
    Start({"/b=" + book});
    Ui().Command(cmChapterBase + 3);
    Ui().Command(cmChapterBase + 1);
    Ui().Run();
    auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(front, nullptr);
    front->Viewer->ScrollTo(0, 120);
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("c2 line 7");
    Ui().Key(kbEnter);  // opens chapter 2 on its line 7, in front
    Ui().Run();
    Ui().Key(kbAltX);
    Ui().Run();
    std::string saved = testing::ReadFile(env.File());
    EXPECT_NE(saved.find("Text=c2 line 7"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("c1 line"), std::string::npos) << "no text of the book is kept";

    App().CloseBook();  // as the first run ends; it writes the same again
    ClearHistory();  // a new run starts with nothing in memory
    Start({"/b=" + book});
    EXPECT_EQ(HistoryStr(kSearchHistoryId, 0), "c2 line 7");
    std::vector<std::pair<std::string, int>> shown;
    Desktop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<TChapterWindow*>(v)) shown.emplace_back(w->Title, w->Viewer->Delta.Y);
    });
    const std::vector<std::pair<std::string, int>> expected = {{"Chapter 2", 7}, {"Chapter 1", 120}, {"Chapter 3", 0}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(App().WindowCount, 3);
}

// A screen made tiny keeps the chapter window, gives it back as it was when it grows again, and a run that
// ends while it is tiny remembers the window as it was before.
TEST_F(RememberTest, ATinyScreenKeepsTheWindowAndItsRememberedBounds) {
    StateHome env;
    std::string book = WriteNumberedBook("t.bk", 1, 200);
    Start({"/b=" + book});
    Ui().Command(cmChapterBase + 1);
    Ui().Run();
    auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(w, nullptr);
    const TRect before = w->GetBounds();
    Ui().Resize(3, 2);
    Ui().Run();
    EXPECT_EQ(w->Owner, Desktop);
    Ui().Resize(80, 25);
    Ui().Run();
    EXPECT_EQ(w->GetBounds(), before);
    EXPECT_EQ(App().WindowCount, 1);
    Ui().Resize(20, 6);
    Ui().Run();
    Ui().Key(kbAltX);
    Ui().Run();
    const std::string saved = testing::ReadFile(env.File());
    const std::string window = "Window=1,0," + std::to_string(before.A.X) + "," + std::to_string(before.A.Y) + "," +
                               std::to_string(before.B.X) + "," + std::to_string(before.B.Y);
    EXPECT_NE(saved.find(window), std::string::npos) << saved;
}

// Loose texts and folders come back where they were left, remembered by where they came from; nothing is
// kept under the book file name they would be saved as, and what is gone is forgotten.
TEST_F(RememberTest, LooseTextsAndFoldersGetTheirPlaceBack) {
    StateHome env;
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
    const std::string file = folder.Write("notes.txt", text);
    folder.Write("docs/a.txt", text);
    folder.Write("docs/b.txt", text);
    const std::string gone = folder.Write("gone.txt", text);
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        const char* title;
    } cases[] = {{"a text", {file}, "notes.txt"},
                 {"a folder", {folder.Path() + "/docs"}, "b.txt"},
                 {"a text that goes", {gone}, "gone.txt"}};
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        Start(row.args);
        ASSERT_NE(CurrentBook, nullptr);
        if (CurrentBook->Count() > 2) {
            Ui().Command(cmChapterBase + 2);
            Ui().Run();
        }
        auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
        ASSERT_NE(front, nullptr);
        front->Viewer->ScrollTo(0, 100);
        App().CloseBook();
        Start(row.args);
        front = dynamic_cast<TChapterWindow*>(Desktop->First());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->Title, row.title);
        EXPECT_EQ(front->Viewer->Delta.Y, 100);
        App().CloseBook();
    }
    std::filesystem::remove(gone);
    Start({file});
    App().CloseBook();
    const std::string saved = testing::ReadFile(env.File());
    EXPECT_NE(saved.find("Path=" + file + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Path=" + folder.Path() + "/docs/\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(".bk"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("gone.txt"), std::string::npos) << saved;
}

TEST_F(RememberTest, ALinkedStateFileIsToldAtStartAndNothingIsWritten) {
    StateHome env;
    const std::string victim = env.home.Write("victim.txt", "the victim");
    env.home.Write("state/lecterna/.keep", "");
    ASSERT_EQ(::symlink(victim.c_str(), env.File().c_str()), 0);
    std::string book = WriteNumberedBook("v.bk", 2, 20);
    Start({"/b=" + book});
    ASSERT_EQ(startScreens.size(), 1u);
    EXPECT_NE(startScreens[0].find("Nothing is remembered in this run:"), std::string::npos) << startScreens[0];
    Ui().Command(cmChapterBase + 1);
    Ui().Key(kbAltX);
    Ui().Run();
    App().CloseBook();
    EXPECT_EQ(testing::ReadFile(victim), "the victim");
}

TEST_F(RememberTest, AFileThatNamesChaptersTheBookLacksOpensWhatItHas) {
    StateHome env;
    std::string book = WriteNumberedBook("s.bk", 2, 60);
    env.home.Write("state/lecterna/state",
                   "[Book]\r\nPath=" + FExpand(book) + "\r\nWindow=9,0,0,0,80,23\r\nWindow=2,5000,-40,-3,900,900\r\n");
    Start({"/b=" + book});
    auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Title, "Chapter 2");
    EXPECT_EQ(front->Viewer->Delta.Y + front->Viewer->Size.Y, 60);  // as far as the chapter goes
    TRect r = front->GetBounds();
    EXPECT_EQ(r, Desktop->GetExtent());  // kept on the desktop
    EXPECT_EQ(App().WindowCount, 1);
}

TEST_F(RememberTest, ARestoredChapterWithUnshownCharactersTellsSoInSight) {
    StateHome env;
    std::string book =
        WriteBook("u.bk", {{"Plain", "plain\r\n"}, {"Names", "\xC5\x81ukasz Tr\xFF\xFEn\r\n"}}, "Encoding=UTF-8\r\n");
    env.home.Write("state/lecterna/state", "[Book]\r\nPath=" + FExpand(book) + "\r\nWindow=2,0,0,0,80,23\r\n");
    Start({"/b=" + book});
    // The box is drawn where the user can see it, over the restored window, not hidden behind the
    // desktop's lock while the windows come back.
    ASSERT_EQ(startScreens.size(), 1u);
    EXPECT_NE(startScreens[0].find("2 characters of this chapter cannot be shown"), std::string::npos)
        << startScreens[0];
    auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Title, "Names");
}

}  // namespace
}  // namespace lecterna
