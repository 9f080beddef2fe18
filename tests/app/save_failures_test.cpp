// A book file that cannot be saved: the status the save gives back becomes the message box text, and the
// old book file stays byte for byte, with no file left beside it but a named backup copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/loading/load_messages.h"
#include "book/profile.h"
#include "book/safe_file.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

const std::string kOld = "; keep me\r\n[Book]\r\nTitle=Old\r\n";

// The message of a failed save of p, "" when it was saved. Root ignores folder permissions, so when
// unprivileged is set a root test saves in a child process that has given up root.
std::string SaveMessage(const TProfile& p, bool unprivileged) {
    auto message = [&] {
        std::string backup;
        const TStatus saved = p.Save(&backup);
        return saved ? std::string() : SaveFailureMessage(saved, backup);
    };
    if (!unprivileged || ::geteuid() != 0) return message();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string text = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? message() : "setuid failed";
        const bool sent = ::write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

int FilesIn(const std::string& folder) {
    std::error_code ec;
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder, ec), {}));
}

TEST(SaveFailures, EachGivesItsMessageAndLosesNothing) {
    struct Row {
        const char* name;
        // Spoils the save of the book at path; gives the file name the book is saved under.
        std::function<std::string(const TTempDir&, const std::string& path)> spoil;
        const char* detail;  // the line below the headline, after the file name
        bool unprivileged = false;
        bool backupLeft = false;
    } rows[] = {
        {"no permission in the folder",
         [](const TTempDir& dir, const std::string& path) {
             // the file itself writable, so that it is the folder that says no
             ::chmod(path.c_str(), 0666);
             ::chmod(dir.Path().c_str(), 0555);
             return path;
         },
         ": permission denied.", true},
        {"no space left",
         [](const TTempDir&, const std::string& path) {
             SetSaveFault(TSaveFault::Write);
             return path;
         },
         ": no space left on device."},
        {"flushing to disk fails",
         [](const TTempDir&, const std::string& path) {
             SetSaveFault(TSaveFault::Flush);
             return path;
         },
         ": input/output error."},
        {"a missing folder", [](const TTempDir& dir, const std::string&) { return dir / "gone/book.bk"; },
         ": not found."},
        {"a read-only file",
         [](const TTempDir&, const std::string& path) {
             ::chmod(path.c_str(), 0444);
             return path;
         },
         ": permission denied."},
        {"a folder in its place",
         [](const TTempDir& dir, const std::string&) {
             std::filesystem::create_directory(dir / "folder.bk");
             return dir / "folder.bk";
         },
         ": a folder."},
        {"a link to a read-only file, told by the link's name",
         [](const TTempDir& dir, const std::string& path) {
             ::chmod(path.c_str(), 0444);
             std::filesystem::create_symlink(path, dir / "link.bk");
             return dir / "link.bk";
         },
         ": permission denied."},
        {"the rename fails",
         [](const TTempDir&, const std::string& path) {
             SetSaveFault(TSaveFault::Rename);
             return path;
         },
         ": input/output error."},
        {"a hard-linked file whose rewrite fails",
         [](const TTempDir& dir, const std::string& path) {
             std::filesystem::create_hard_link(path, dir / "other.bk");
             SetSaveFault(TSaveFault::Rewrite);
             return path;
         },
         ": input/output error.", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TTempDir dir;
        const std::string path = dir.Write("book.bk", kOld);
        auto p = TProfile::Init(path);
        ASSERT_NE(p, nullptr);
        p->SetString("Book", "Title", "New");
        p->FileName = r.spoil(dir, path);
        const int filesBefore = FilesIn(dir.Path());
        const std::string message = SaveMessage(*p, r.unprivileged);
        SetSaveFault(TSaveFault::None);
        std::string expected = "Error saving book file.\r\n" + p->FileName + r.detail;
        if (r.backupLeft) expected += "\r\nIts old content is in " + SaveBackupName(path) + ".";
        EXPECT_EQ(message, expected);
        EXPECT_EQ(ReadFile(path), kOld);
        EXPECT_EQ(FilesIn(dir.Path()), filesBefore + (r.backupLeft ? 1 : 0));
        if (r.backupLeft) {
            EXPECT_EQ(ReadFile(SaveBackupName(path)), kOld);
        }
    }
}

// With the failure gone the same book saves, and no message is made.
TEST(SaveFailures, SavedBookGivesNoMessage) {
    TTempDir dir;
    const std::string path = dir.Write("book.bk", kOld);
    auto p = TProfile::Init(path);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    EXPECT_EQ(SaveMessage(*p, false), "");
    EXPECT_EQ(ReadFile(path), "[Book]\r\nTitle=New\r\n\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1);
}

}  // namespace
}  // namespace lecterna
