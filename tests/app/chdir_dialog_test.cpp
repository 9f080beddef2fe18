// Command 35 (cmChangeDir) runs the directory dialog, which changes the current directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_harness.h"
#include "support/temp_dir.h"
#include "system/directory.h"

namespace lecterna {

TEST(ChangeDirCommand, RunsTheDirectoryDialogAndChangesTheCurrentDirectory) {
    testing::TTempDir dir;
    const std::string& root = dir.Path();
    std::filesystem::create_directory(root + "/books");
    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    std::string saved = GetCurDir();
    ASSERT_TRUE(ChDir(root));
    {
        TAppHarness ui;
        ui.Command(cmChangeDir);
        // The step is queued and runs inside Run, while the dialog is open.
        ui.Then([&] {
            EXPECT_TRUE(ui.Contains("Change Directory"));
            EXPECT_TRUE(ui.Contains(root));
            ui.Text("books");
            ui.Key(kbEnter);
        });
        ui.Run();
        EXPECT_FALSE(ui.Contains("Change Directory"));
        EXPECT_EQ(GetCurDir(), root + "/books");
        // Esc leaves it as it is.
        ui.Command(cmChangeDir);
        // Accepting ".." would lead back to root, so an unchanged directory shows that Esc drops
        // the typed text.
        ui.Then([&] {
            ui.Text("..");
            ui.Key(kbEsc);
        });
        ui.Run();
        EXPECT_EQ(GetCurDir(), root + "/books");
    }
    ChDir(saved);
}

}  // namespace lecterna
