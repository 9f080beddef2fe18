// TChDirDialog and its tree: the tree of the current folder, changing, reverting, OK and refusals.
#include "tui/chdir_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "controls_harness.h"
#include "system/directory.h"
#include "tui/dir_list.h"
#include "tui/file_list_scan.h"
#include "tui/input_line.h"

namespace lecterna {

namespace {

namespace fs = std::filesystem;

// The folder the hook reports as unreadable; empty means none. It is global because the hook
// receives only a folder name and has no access to the fixture.
std::string g_unreadable;
// The match is on the exact string, so a trailing slash makes a difference.
bool UnreadableForTest(const std::string& dir) { return !g_unreadable.empty() && dir == g_unreadable; }

// A tree root/{work/{b, a, C}, other} with the current directory root/work. The dialog (50x18) is centred
// on the 80x23 desktop: its cell (x, y) is screen (15 + x, 3 + y).
struct ChDirTest : ::testing::Test {
    std::string root;
    std::string saved;
    TUiHarness ui{80, 25};
    TChDirDialog* dialog = nullptr;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/lecterna-cd-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        // Parents come before children because create_directory makes one level at a time. The
        // hidden folder is there to be left out of the tree.
        for (const char* d : {"/work", "/work/b", "/work/a", "/work/C", "/work/.hidden", "/other"})
            fs::create_directory(root + d);
        // The current directory belongs to the whole process, so it is saved before the test moves
        // and put back in TearDown.
        saved = GetCurDir();
        ASSERT_TRUE(ChDir(root + "/work"));
        UnreadableFolderHook = UnreadableForTest;
    }
    void TearDown() override {
        UnreadableFolderHook = nullptr;
        g_unreadable.clear();
        // Leave the temporary tree before deleting it, so the process isn't left in a folder that
        // no longer exists.
        ChDir(saved);
        fs::remove_all(root);
    }
    // Sets dialog before the run starts, so that the input callback can look at its tree and input
    // line. The result is the command that ended the dialog.
    std::uint16_t Run(std::function<void()> input) {
        dialog = new TChDirDialog(cdNormal, 2);
        return ExecuteWith(ui, dialog, nullptr, std::move(input));
    }
    // The lines keep their code page 437 bytes, so the expected branches are written as escapes
    // such as \xC0 and not as UTF-8.
    std::vector<std::string> Tree() const {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog->DirList->Range; ++i) lines.push_back(dialog->DirList->GetText(i, 255));
        return lines;
    }
    // The offsets come from the centring: (80 - 50) / 2 = 15 across, and (23 - 18) / 2 = 2 down
    // plus the row above the desktop.
    static int X(int x) { return 15 + x; }
    static int Y(int y) { return 3 + y; }
};

}  // namespace

TEST_F(ChDirTest, ShowsTheCurrentFolderItsParentsAndSubfolders) {
    Run([&] {
        std::vector<std::string> tree = Tree();
        ASSERT_GE(tree.size(), 5u);
        EXPECT_EQ(tree[0], "/");
        EXPECT_EQ(tree[1], "└─┬tmp");
        // The current folder, then its subfolders in name order without regard to case.
        std::size_t n = tree.size();
        std::string indent((n - 5) * 2, ' ');
        EXPECT_EQ(tree[n - 4], indent + "└─┬work");
        EXPECT_EQ(tree[n - 3], indent +
                                   "  ├──"
                                   "a");
        EXPECT_EQ(tree[n - 2], indent +
                                   "  ├──"
                                   "b");
        EXPECT_EQ(tree[n - 1], indent +
                                   "  └──"
                                   "C");
        EXPECT_EQ(dialog->DirList->Cur, static_cast<int>(n) - 4);
        EXPECT_EQ(dialog->DirList->Focused, dialog->DirList->Cur);
        EXPECT_EQ(dialog->DirInput->Data, root + "/work");
        EXPECT_TRUE(dialog->DirInput->GetState(sfFocused));
        EXPECT_TRUE(ui.Contains("Change Directory"));
        EXPECT_TRUE(ui.Contains("Chdir"));
        EXPECT_TRUE(ui.Contains("Revert"));
        ui.Key(kbEsc);
    });
    EXPECT_EQ(GetCurDir(), root + "/work");  // Esc changes nothing
}

TEST_F(ChDirTest, ChangingRevertingAndOk) {
    struct Row {
        const char* name;
        std::function<void(ChDirTest&)> input;
        std::uint16_t result;
        std::string current;  // the current directory afterwards, under root
    } rows[] = {
        {"OK at once keeps the folder", [](ChDirTest& t) { t.ui.Key(kbEnter); }, cmOK, "/work"},
        {"a typed relative name and OK",
         [](ChDirTest& t) {
             // The line starts out holding root/work, and typing replaces that text, so "a" stands
             // alone as a name relative to the current folder.
             t.ui.Text("a");
             t.ui.Key(kbEnter);
         },
         cmOK, "/work/a"},
        {"a typed path and OK",
         [](ChDirTest& t) {
             t.ui.Text(t.root + "/other");
             t.ui.Key(kbEnter);
         },
         cmOK, "/other"},
        {"Chdir shows the folder, Cancel keeps the current one",
         [](ChDirTest& t) {
             t.ui.Text("../other");
             t.ui.Key(kbAltC);
             // Then holds the checks back until the queued keys have been handled; before that the
             // tree would still show work.
             t.ui.Then([&t] {
                 EXPECT_EQ(t.dialog->DirList->Dir, t.root + "/other");
                 EXPECT_EQ(t.dialog->DirInput->Data, t.root + "/other");
                 t.ui.Key(kbEsc);
             });
         },
         cmCancel, "/work"},
        {"Chdir then OK",
         [](ChDirTest& t) {
             t.ui.Text("C");
             t.ui.Key(kbAltC);
             t.ui.Key(kbAltK);
         },
         cmOK, "/work/C"},
        {"Revert goes back to the current folder",
         [](ChDirTest& t) {
             t.ui.Text("b");
             t.ui.Key(kbAltC);
             // Chdir moved only the dialog to b. The process is still in work, which is what
             // Revert returns to.
             t.ui.Key(kbAltR);
             t.ui.Then([&t] {
                 EXPECT_EQ(t.dialog->DirList->Dir, t.root + "/work");
                 EXPECT_EQ(t.dialog->DirInput->Data, t.root + "/work");
                 t.ui.Key(kbEnter);
             });
         },
         cmOK, "/work"},
        {"Enter in the tree enters the focused folder",
         [](ChDirTest& t) {
             t.ui.Key(kbAltT);
             t.ui.Key(kbEnd);  // "C", the last subfolder
             t.ui.Then([&t] {
                 EXPECT_EQ(t.dialog->DirInput->Data, t.root + "/work/C");  // the line follows the tree
                 t.ui.Key(kbEnter);
                 t.ui.Then([&t] {
                     EXPECT_EQ(t.dialog->DirList->Dir, t.root + "/work/C");
                     // OK needs its hot letter here, since Enter in the tree enters a folder
                     // instead of ending the dialog.
                     t.ui.Key(kbAltK);
                 });
             });
         },
         cmOK, "/work/C"},
        {"a double click on a parent, then OK",
         [](ChDirTest& t) {
             int line = t.dialog->DirList->Cur - 1;  // root's line, the parent of work
             t.ui.Click(X(6), Y(6 + line));
             // A double click is sent as a plain click followed by one flagged as double.
             t.ui.Click(X(6), Y(6 + line), true);
             t.ui.Then([&t] {
                 EXPECT_EQ(t.dialog->DirList->Dir, t.root);
                 t.ui.Key(kbAltK);
             });
         },
         cmOK, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Several rows finish in another folder, so each one starts again from work, where the
        // relative names resolve.
        ASSERT_TRUE(ChDir(root + "/work"));
        EXPECT_EQ(Run([&] { r.input(*this); }), r.result);
        EXPECT_EQ(GetCurDir(), root + r.current);
    }
}

TEST_F(ChDirTest, AFolderThatCannotBeEnteredGetsAMessage) {
    // The trailing slash is needed for the hook's exact comparison to match. Folder b does exist,
    // so the refusal in its rows comes from the hook.
    g_unreadable = root + "/work/b/";
    struct Row {
        const char* name;
        const char* typed;
        TKeyCode key;
        const char* message;
    } rows[] = {
        {"Chdir to a missing folder", "nosuch", kbAltC, "Cannot enter the folder"},
        {"OK on a missing folder", "nosuch", kbEnter, "Cannot change to the folder"},
        {"Chdir to a folder that cannot be read", "b", kbAltC, "Cannot enter the folder"},
        {"OK on it", "b", kbEnter, "Cannot change to the folder"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::uint16_t result = Run([&] {
            ui.Text(r.typed);
            ui.Key(r.key);
            ui.Then([&] {
                EXPECT_TRUE(ui.Contains(r.message)) << ui.Screen();
                ui.Key(kbEnter);  // closes the message; the dialog stays
                // The second step is queued from inside the first, so it runs after Enter has
                // closed the message and finds the dialog itself on top.
                ui.Then([&] {
                    EXPECT_TRUE(ui.Contains("Change Directory"));
                    EXPECT_EQ(dialog->DirList->Dir, root + "/work");
                    ui.Key(kbEsc);
                });
            });
        });
        // A refused OK must not end the dialog, so the result comes from the later Esc.
        EXPECT_EQ(result, cmCancel);
        EXPECT_EQ(GetCurDir(), root + "/work");
    }
}

}  // namespace lecterna
