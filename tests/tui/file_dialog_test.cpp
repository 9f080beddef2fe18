// TFileDialog on a temporary tree: listing, wildcards without regard to case, entering folders, typed
// paths, missing names, the chosen path in the record, Cancel, unreadable folders, the info pane, the
// buttons each option asks for.
#include "tui/file_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "controls_harness.h"
#include "system/directory.h"
#include "tui/button.h"
#include "tui/file_dialog_input.h"
#include "tui/file_info.h"
#include "tui/file_list.h"
#include "tui/history_list.h"
#include "tui/input_line.h"

namespace lecterna {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFileTime = 1700000000;  // 2023-11-14 22:13 UTC

// Fills the file with the given number of bytes, then stamps it with the fixed time. The stream is
// a temporary that closes at the end of its statement, so the data is on file before utimes runs;
// a stream still open could write later and move the modification time on.
void MakeFile(const std::string& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    // The first entry is the access time, the second the modification time.
    struct timeval times[2] = {{kFileTime, 0}, {kFileTime, 0}};
    ::utimes(path.c_str(), times);
}

// The record of a file dialog: a two-byte length and up to 4095 characters.
struct TPathRec {
    // Sized for the longest name the dialog accepts, since the dialog writes its answer back into
    // the same buffer. The initializer runs before the constructor body, so PutInputRecord finds
    // the full size in place.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(InputRecordSize(kFileNameMax));
    explicit TPathRec(std::string_view s) { PutInputRecord(bytes.data(), kFileNameMax, s); }
    std::string Text() const { return GetInputRecord(bytes.data(), kFileNameMax); }
};

// The folder that counts as unreadable, or empty for none. The comparison is exact, so it must be
// written as the dialog writes its Directory, with the trailing slash.
std::string g_unreadable;
bool UnreadableForTest(const std::string& dir) { return !g_unreadable.empty() && dir == g_unreadable; }

// The tree: guide.bk (1234 bytes), GUIDE.BK, notes.txt, .secret.bk, Alpha/inner.bk, beta/, .hidden/.
// The dialog (51x20) is centred on the 80x23 desktop: its cell (x, y) is screen (14 + x, 2 + y).
struct FileDialogTest : ::testing::Test {
    std::string root;
    std::string saved;
    // Empty when TZ was not set at all, which TearDown must tell apart from a TZ set to an empty
    // string: the first is unset again, the second is put back.
    std::optional<std::string> savedTz;
    TUiHarness ui{80, 25};
    // Set before the dialog runs. The tests look through it just from steps that run while the
    // dialog is up, not after ExecuteWith has returned.
    TFileDialog* dialog = nullptr;

    // Builds the tree under a fresh folder, moves into it and fixes the time zone. The tree needs
    // a file system that tells case apart: on another one GUIDE.BK would overwrite guide.bk, and
    // the listings and sizes expected below would not hold.
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the folder's real name
        // over the X's.
        char tmpl[] = "/tmp/lecterna-fd-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        MakeFile(root + "/guide.bk", 1234);
        MakeFile(root + "/GUIDE.BK", 10);
        MakeFile(root + "/notes.txt", 5);
        MakeFile(root + "/.secret.bk", 5);
        fs::create_directory(root + "/Alpha");
        fs::create_directory(root + "/beta");
        fs::create_directory(root + "/.hidden");
        MakeFile(root + "/Alpha/inner.bk", 7);
        // Creating inner.bk changed the modification time of Alpha, so the folder gets its fixed
        // time after the file is in it. The info pane test reads this time back for the folder.
        struct timeval times[2] = {{kFileTime, 0}, {kFileTime, 0}};
        ::utimes((root + "/Alpha").c_str(), times);
        // The dialog starts in the current folder, so the tests steer it with ChDir. The old
        // folder is kept for TearDown.
        saved = GetCurDir();
        ASSERT_TRUE(ChDir(root));
        // The value is copied before setenv below, which may invalidate the pointer getenv gave.
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        ::setenv("TZ", "UTC", 1);  // the info pane shows local times
        ::tzset();
        // The history is reached through free functions and not through the fixture, so texts left
        // by an earlier test would otherwise still be there.
        ClearHistory();
        UnreadableFolderHook = UnreadableForTest;
    }
    void TearDown() override {
        UnreadableFolderHook = nullptr;
        g_unreadable.clear();
        // Leaves the tree before it is removed, so that the process does not stay in a deleted
        // folder and the next SetUp has a valid one to save.
        ChDir(saved);
        fs::remove_all(root);
        if (savedTz)
            ::setenv("TZ", savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Runs the Open dialog of the program with the record; input is queued once it waits.
    std::uint16_t Open(TPathRec& rec, std::function<void()> input) {
        dialog = new TFileDialog("", "Open Book", "~B~ooks", fdOpenButton, 1);
        return ExecuteWith(ui, dialog, rec.bytes.data(), std::move(input));
    }
    // The entries in list order, read from the list itself and not from the screen, so names that
    // are scrolled away or cut short still come back, up to 255 characters each.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (int i = 0; i < dialog->FileList->Range; ++i) names.push_back(dialog->FileList->GetText(i, 255));
        return names;
    }
    // Turns dialog cells into screen cells. Across, (80 - 51) / 2 gives 14; down, the desktop
    // starts on row 1 and (23 - 20) / 2 adds 1, which gives 2. A change to the dialog's size moves
    // both.
    static int X(int x) { return 14 + x; }
    static int Y(int y) { return 2 + y; }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(FileDialogTest, ListsDotDotFoldersThenFilesMatchingWithoutRegardToCase) {
    TPathRec rec("*.BK");
    Open(rec, [&] {
        // Names that differ just in case stay separate entries, capitals first. The dot names
        // .secret.bk and .hidden are left out, and notes.txt does not match.
        EXPECT_EQ(Listed(), (Names{"../", "Alpha/", "beta/", "GUIDE.BK", "guide.bk"}));
        EXPECT_EQ(dialog->Directory, root + "/");
        EXPECT_EQ(dialog->FileName->Data, "*.BK");
        EXPECT_TRUE(dialog->FileName->GetState(sfFocused));
        // The list starts at dialog row 6, so entry i is on row 6 + i: "../" on 6, Alpha/ on 7,
        // GUIDE.BK on 9, guide.bk on 10. The clicks in later tests count on these rows.
        EXPECT_EQ(ui.Text(X(3), Y(6), 10), " ../      ");
        EXPECT_EQ(ui.Text(X(3), Y(9), 10), " GUIDE.BK ");
        EXPECT_EQ(ui.Attr(X(3), Y(6)), 0x3E);  // the list's focused entry, while the list has no focus
        EXPECT_EQ(ui.Attr(X(3), Y(7)), 0x30);
        ui.Key(kbEsc);
    });
}

TEST_F(FileDialogTest, TypedTextActsAndTheDialogStaysOpen) {
    struct Row {
        const char* name;
        const char* typed;
        std::string folder;  // under root; the typed text "" stands for a full path
        Names listed;
        const char* inputAfter;
    } rows[] = {
        {"a new wildcard", "*.TXT", "/", {"../", "Alpha/", "beta/", "notes.txt"}, "*.TXT"},
        {"a folder", "Alpha", "/Alpha/", {"../", "inner.bk"}, "*.BK"},
        {"a folder and a wildcard", "Alpha/*.txt", "/Alpha/", {"../"}, "*.txt"},
        {"a full path with a wildcard", "", "/Alpha/", {"../", "inner.bk"}, "*.bk"},
        {"everything with *.*", "*.*", "/", {"../", "Alpha/", "beta/", "GUIDE.BK", "guide.bk", "notes.txt"}, "*.*"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The root is known only at run time, so the row with an empty text gets its path here.
        std::string typed = *r.typed ? r.typed : root + "/Alpha/*.bk";
        TPathRec rec("*.BK");
        // Each round starts in the root again although the one before may have been cancelled
        // inside Alpha: the folder a cancelled dialog was showing does not carry over.
        std::uint16_t result = Open(rec, [&] {
            // Typing replaces the wildcard that stood in the field, it does not add to it.
            ui.Text(typed);
            ui.Key(kbEnter);
            // The checks wait in Then until the keys queued before them have been handled; made
            // directly here, they would see the dialog as it was before Enter.
            ui.Then([&] {
                EXPECT_EQ(dialog->Directory, root + r.folder);
                EXPECT_EQ(Listed(), r.listed);
                EXPECT_EQ(dialog->FileName->Data, r.inputAfter);
                ui.Key(kbEsc);
            });
        });
        EXPECT_EQ(result, cmCancel);
        EXPECT_EQ(rec.Text(), "*.BK");  // Cancel leaves the record
    }
}

TEST_F(FileDialogTest, EnteringFoldersFromTheList) {
    struct Row {
        const char* name;
        std::function<void()> input;
    } rows[] = {
        {"Tab, Down, Enter",
         [&] {
             ui.Key(kbTab);
             ui.Key(kbDown);
             ui.Key(kbEnter);
         }},
        {"a double click",
         [&] {
             // Row 7 holds Alpha/. The first click focuses the entry, and the second, marked as a
             // double click, enters it.
             ui.Click(X(5), Y(7));
             ui.Click(X(5), Y(7), true);
         }},
        {"typing in the list finds it",
         [&] {
             ui.Key(kbTab);
             ui.Text("al");
             ui.Key(kbEnter);
         }},
        {"Enter in the input line after the list showed the folder",
         [&] {
             ui.Key(kbTab);
             ui.Key(kbDown);
             ui.Key(kbShiftTab);
             ui.Key(kbEnd);
             ui.Key(kbEnter);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TPathRec rec("*.BK");
        Open(rec, [&] {
            r.input();
            ui.Then([&] {
                EXPECT_EQ(dialog->Directory, root + "/Alpha/");
                EXPECT_EQ(Listed(), (Names{"../", "inner.bk"}));
                // ".." leads back up.
                ui.Click(X(5), Y(6));
                ui.Click(X(5), Y(6), true);
                ui.Then([&] {
                    EXPECT_EQ(dialog->Directory, root + "/");
                    ui.Key(kbEsc);
                });
            });
        });
    }
}

TEST_F(FileDialogTest, ButtonsFollowTheOptions) {
    struct Row {
        const char* name;
        std::uint16_t options;
        Names titles;  // from the top
    } rows[] = {
        {"Open", fdOpenButton, {"~O~pen", "Cancel"}},
        {"OK", fdOKButton, {"O~K~", "Cancel"}},
        {"no button asked for gives OK", 0, {"O~K~", "Cancel"}},
        {"all of them", fdOpenButton | fdOKButton | fdHelpButton, {"~O~pen", "O~K~", "Cancel", "~H~elp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // This dialog is never run; it is built on the stack just to look at its buttons.
        TFileDialog d("*.BK", "Open Book", "~B~ooks", r.options, 1);
        std::vector<TButton*> buttons;
        d.ForEach([&](TView* v) {
            if (auto* b = dynamic_cast<TButton*>(v)) buttons.push_back(b);
        });
        // ForEach follows the order of the views in the group, which need not be the order on the
        // screen, so the buttons are sorted by row.
        auto above = [](TButton* a, TButton* b) { return a->Origin.Y < b->Origin.Y; };
        std::sort(buttons.begin(), buttons.end(), above);
        Names titles;
        for (TButton* b : buttons) titles.push_back(b->Title);
        EXPECT_EQ(titles, r.titles);
        EXPECT_EQ(buttons.front()->Flags & bfDefault, bfDefault);
    }
    // OK chooses like Open; Help is answered by nothing, so the dialog stays until Esc.
    TPathRec rec("*.BK");
    dialog = new TFileDialog("", "Open Book", "~B~ooks", fdOKButton | fdHelpButton, 1);
    bool stayed = false;
    std::uint16_t result = ExecuteWith(ui, dialog, rec.bytes.data(), [&] {
        ui.Key(kbAltH);
        ui.Then([&] {
            stayed = ui.Contains(" Open Book ");
            ui.Text("notes.txt");
            ui.Key(kbAltK);
        });
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, cmFileOpen);
    EXPECT_EQ(rec.Text(), root + "/notes.txt");
}

TEST_F(FileDialogTest, AFileEndsWithCmFileOpenAndItsFullPath) {
    struct Row {
        const char* name;
        std::function<void()> input;
        std::string path;  // under root
    } rows[] = {
        {"the Open button on a typed name",
         [&] {
             ui.Text("notes.txt");
             ui.Click(X(42), Y(3));
         },
         "/notes.txt"},
        {"Enter on a typed name",
         [&] {
             // GUIDE.BK is there too, but the exact spelling wins over a match that ignores case.
             ui.Text("guide.bk");
             ui.Key(kbEnter);
         },
         "/guide.bk"},
        {"another case finds the file",
         [&] {
             // The record gets the names as they are on disk, for the folder as well as the file,
             // not as they were typed.
             ui.Text("alpha/INNER.BK");
             ui.Key(kbEnter);
         },
         "/Alpha/inner.bk"},
        {"the wildcard's extension is added",
         [&] {
             // No file is called "inner", so the extension of "*.BK" is tried: "inner.BK" then
             // finds inner.bk, again without regard to case.
             ui.Text("Alpha/inner");
             ui.Key(kbEnter);
         },
         "/Alpha/inner.bk"},
        {"Enter on the last entry of the list",
         [&] {
             ui.Key(kbTab);
             ui.Key(kbEnd);
             ui.Key(kbEnter);
         },
         "/guide.bk"},
        {"a double click on a file",
         [&] {
             ui.Click(X(5), Y(10));
             ui.Click(X(5), Y(10), true);
         },
         "/guide.bk"},
        {"a full path",
         [&] {
             ui.Text(root + "/Alpha/inner.bk");
             ui.Key(kbEnter);
         },
         "/Alpha/inner.bk"},
        {"a relative path with ..",
         [&] {
             // The path comes back resolved, with no "beta/.." left in it.
             ui.Text("beta/../notes.txt");
             ui.Key(kbEnter);
         },
         "/notes.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TPathRec rec("*.BK");
        EXPECT_EQ(Open(rec, r.input), cmFileOpen);
        EXPECT_EQ(rec.Text(), root + r.path);
    }
    // The chosen paths go into the history, beside the texts typed.
    std::vector<std::string> history;
    // The rows above share one history, since it is cleared in SetUp and not between rounds.
    for (int i = 0; i < HistoryCount(1); ++i) history.push_back(HistoryStr(1, i));
    EXPECT_NE(std::find(history.begin(), history.end(), root + "/Alpha/inner.bk"), history.end());
    EXPECT_NE(std::find(history.begin(), history.end(), "alpha/INNER.BK"), history.end());
}

TEST_F(FileDialogTest, AMissingNameGetsAMessageAndTheDialogStaysOpen) {
    TPathRec rec("*.BK");
    std::uint16_t result = Open(rec, [&] {
        ui.Text("nothing.bk");
        ui.Key(kbEnter);
        ui.Then([&] {
            EXPECT_TRUE(ui.Contains("No file named \"nothing.bk\"."));
            EXPECT_TRUE(ui.Contains("Error"));
            ui.Key(kbEnter);  // closes the message
            ui.Then([&] {
                EXPECT_FALSE(ui.Contains("No file named"));
                EXPECT_TRUE(ui.Contains("Open Book"));
                EXPECT_TRUE(dialog->FileName->GetState(sfFocused)) << ui.Screen();
                ui.Text("nosuch/*.bk");
                ui.Key(kbEnter);
                ui.Then([&] {
                    // The message names the folder part alone, without the wildcard.
                    EXPECT_TRUE(ui.Contains("No folder named \"nosuch/\".")) << ui.Screen();
                    ui.Key(kbEnter);
                    ui.Key(kbEsc);
                });
            });
        });
    });
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(rec.Text(), "*.BK");
}

TEST_F(FileDialogTest, AnUnreadableFolderIsShownAsSuch) {
    // The folder itself is readable and the hook makes the dialog treat it otherwise. Taking away
    // permissions would not do when the tests run as root, who can read it anyway.
    g_unreadable = root + "/beta/";
    TPathRec rec("*.BK");
    Open(rec, [&] {
        ui.Text("beta");
        ui.Key(kbEnter);
        ui.Then([&] {
            // The way up stays in the list, so the user can leave the folder.
            EXPECT_EQ(Listed(), (Names{"../"}));
            EXPECT_TRUE(dialog->Info->Unreadable);
            EXPECT_TRUE(ui.Contains("This folder cannot be read."));
            ui.Text("..");
            ui.Key(kbEnter);
            ui.Then([&] {
                EXPECT_EQ(dialog->Directory, root + "/");
                EXPECT_FALSE(ui.Contains("cannot be read"));
                ui.Key(kbEsc);
            });
        });
    });
}

TEST_F(FileDialogTest, InfoPaneShowsTheFolderAndTheFocusedEntry) {
    TPathRec rec("*.BK");
    Open(rec, [&] {
        std::string path = root + "/*.BK";
        EXPECT_EQ(ui.Text(X(2), Y(17), static_cast<int>(path.size())), path);
        EXPECT_EQ(ui.Attr(X(2), Y(17)), 0x30);
        EXPECT_EQ(dialog->FileName->Data, "*.BK");
        ui.Key(kbTab);
        ui.Key(kbEnd);
        ui.Then([&] {
            // The line is 47 cells: the name in 19, the size right-aligned in 10, two blanks and
            // 16 for the date and time. For guide.bk that is 8 + 11, then 6 + 4, then 2 + 16.
            EXPECT_EQ(ui.Text(X(2), Y(18), 47), "guide.bk" + std::string(11, ' ') + "      1234  2023-11-14 22:13");
            EXPECT_EQ(dialog->FileName->Data, "guide.bk");  // the input line follows the list
            ui.Key(kbHome);
            ui.Key(kbDown);
            ui.Then([&] {
                EXPECT_EQ(ui.Text(X(2), Y(18), 47), "Alpha" + std::string(14, ' ') + "    Folder  2023-11-14 22:13");
                // The wildcard follows the folder, so Enter in the input line would open Alpha and
                // list the same kind of files.
                EXPECT_EQ(dialog->FileName->Data, "Alpha/*.BK");
                ui.Key(kbEsc);
            });
        });
    });
}

// A folder with more entries than the list can hold says how many of them it shows.
TEST_F(FileDialogTest, AFolderBeyondTheListSaysHowManyAreShown) {
    fs::create_directory(root + "/many");
    // Just past the limit: with ".." taking one of the 16,380 places, 16,379 files fit and 21 are
    // left out.
    constexpr int kFiles = 16400;
    for (int i = 0; i < kFiles; ++i) {
        // Opened directly and left empty, since neither size nor time matters here and MakeFile
        // would do more work for each of the files.
        int fd = ::open((root + "/many/f" + std::to_string(i) + ".bk").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    TPathRec rec("many/*.bk");
    Open(rec, [&] {
        EXPECT_EQ(dialog->FileList->Found(), kFiles);
        EXPECT_EQ(dialog->FileList->Shown(), 16379);  // ".." takes the last place of 16,380
        EXPECT_TRUE(ui.Contains("first 16,379 of 16,400 shown")) << ui.Screen();
        ui.Text("..");
        ui.Key(kbEnter);
        ui.Then([&] {
            EXPECT_FALSE(ui.Contains(" shown")) << ui.Screen();  // a folder that fits says nothing
            ui.Key(kbEsc);
        });
    });
    // The edges of the grouping: 999 has no comma and 1000 is the first number with one.
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1,000");
    EXPECT_EQ(GroupedNumber(100000), "100,000");
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

// Names show whole: two columns while every name fits in one, else one column; a name longer than the
// whole list ends in "~".
TEST_F(FileDialogTest, LongNamesGetTheWholeWidth) {
    fs::create_directory(root + "/long");
    MakeFile(root + "/long/changelog.Debian.gz", 1);
    MakeFile(root + "/long/" + std::string(40, 'n') + ".bk", 1);
    TPathRec rec("*");
    Open(rec, [&] {
        EXPECT_EQ(dialog->FileList->NumCols, 2);
        ui.Text("long/*");
        ui.Key(kbEnter);
        ui.Then([&] {
            EXPECT_EQ(dialog->FileList->NumCols, 1);
            EXPECT_EQ(ui.Text(X(3), Y(7), 32), " changelog.Debian.gz            ");
            // The name has 43 characters. The 32 cells hold a leading blank, its first 30
            // characters and the "~".
            EXPECT_EQ(ui.Text(X(3), Y(8), 32), " " + std::string(30, 'n') + "~");
            // Going back shows that the columns are chosen anew for each listing, and that one
            // column does not stick.
            ui.Text("../*");
            ui.Key(kbEnter);
            ui.Then([&] {
                EXPECT_EQ(dialog->FileList->NumCols, 2);
                ui.Key(kbEsc);
            });
        });
    });
}

// After climbing with "..", the name field holds the wildcard alone, so Enter lists again instead of
// climbing a second level.
TEST_F(FileDialogTest, EnterAfterDotDotStaysInTheFolderClimbedTo) {
    ASSERT_TRUE(ChDir(root + "/Alpha"));
    TPathRec rec("*.BK");
    Open(rec, [&] {
        ui.Key(kbTab);
        ui.Key(kbHome);  // ".."
        ui.Key(kbEnter);
        ui.Then([&] {
            EXPECT_EQ(dialog->Directory, root + "/");
            EXPECT_EQ(dialog->FileName->Data, "*.BK");
            ui.Key(kbShiftTab);
            ui.Key(kbEnter);
            ui.Then([&] {
                EXPECT_EQ(dialog->Directory, root + "/");
                ui.Key(kbEsc);
            });
        });
    });
}

// Books lists the wildcard given; All files lists every file, and one of them can be chosen.
TEST_F(FileDialogTest, BooksOrAllFiles) {
    TPathRec rec("*.BK");
    // The pointer is assigned inside the argument list, which is complete before the call begins,
    // so the steps find it set.
    std::uint16_t result = ExecuteWith(
        ui, dialog = new TFileDialog("", "Open Book", "~B~ooks", fdOpenButton | fdFileKinds, 1), rec.bytes.data(), [&] {
            EXPECT_EQ(Listed(), (Names{"../", "Alpha/", "beta/", "GUIDE.BK", "guide.bk"}));
            EXPECT_TRUE(ui.Contains("Books")) << ui.Screen();
            ui.Key(kbAltA);
            ui.Then([&] {
                EXPECT_EQ(Listed(), (Names{"../", "Alpha/", "beta/", "GUIDE.BK", "guide.bk", "notes.txt"}));
                EXPECT_EQ(dialog->WildCard, "*");
                // Alt+K picks the Books choice here and brings back the wildcard from the record.
                ui.Key(kbAltK);
                ui.Then([&] {
                    EXPECT_EQ(dialog->WildCard, "*.BK");
                    ui.Key(kbAltA);
                    // Alt+B belongs to the label of the name field and moves the focus there, so
                    // the text that follows is typed into the field. The kind stays at all files.
                    ui.Key(kbAltB);
                    ui.Text("notes.txt");
                    ui.Key(kbEnter);
                });
            });
        });
    EXPECT_EQ(result, cmFileOpen);
    EXPECT_EQ(rec.Text(), root + "/notes.txt");
}

// A path far past the old 79-character record: typed, or chosen in the list, it comes back whole.
TEST_F(FileDialogTest, ALongPathComesBackWhole) {
    std::string deep = root;
    while (deep.size() < 140) deep += "/" + std::string(40, 'd');
    fs::create_directories(deep);
    // Fills the path up to exactly 200 characters; the 4 stand for the slash and ".bk". With a
    // root of 23 characters, deep grows by 41 a step to 64, 105 and 146, which leaves 50 n's.
    const std::string name = std::string(200 - deep.size() - 4, 'n') + ".bk";
    const std::string book = deep + "/" + name;
    ASSERT_EQ(book.size(), 200u);
    MakeFile(book, 1);
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "from the list");
        // A typed path is relative to the root, so the dialog has to join the two; for the list
        // the dialog starts in the deep folder, where the book is the one entry after "..".
        ASSERT_TRUE(ChDir(typed ? root : deep));
        TPathRec rec("*.BK");
        std::uint16_t result = Open(rec, [&] {
            if (typed) {
                ui.Text(book.substr(root.size() + 1));
                ui.Key(kbEnter);
            } else {
                ui.Key(kbTab);
                ui.Key(kbHome);
                ui.Key(kbDown);  // past ".."
                ui.Key(kbEnter);
            }
        });
        EXPECT_EQ(result, cmFileOpen);
        EXPECT_EQ(rec.Text(), book);
        bool kept = false;  // in the history, whole
        for (int i = 0; i < HistoryCount(1); ++i) kept = kept || HistoryStr(1, i) == book;
        EXPECT_TRUE(kept);
    }
}

}  // namespace lecterna

namespace lecterna {

TEST_F(FileDialogTest, GoldenScreen) {
    // A folder whose name is long enough that the info pane cuts the random part of the path.
    std::string books = root + "/a-folder-with-a-rather-long-name-for-books";
    fs::create_directory(books);
    MakeFile(books + "/guide.bk", 1234);
    MakeFile(books + "/GUIDE.BK", 10);
    MakeFile(books + "/readme.txt", 10);
    fs::create_directory(books + "/Alpha");
    fs::create_directory(books + "/beta");
    ASSERT_TRUE(ChDir(books));
    TPathRec rec("*.BK");
    Open(rec, [&] {
        ExpectScreen(ui.Driver(), "file_dialog");
        ui.Key(kbTab);
        // The last entry is guide.bk, whose size and time MakeFile has fixed, so the info pane
        // reads the same on each run.
        ui.Key(kbEnd);
        ui.Then([&] {
            ExpectScreen(ui.Driver(), "file_dialog_file_focused");
            ui.Key(kbEsc);
        });
    });
}

}  // namespace lecterna
