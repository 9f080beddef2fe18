// Saving a book (what printer setup does, alone and through the application) and printing to a file on
// real failing file systems: a small tmpfs mounted read-only, and one filled to the last byte. Each check
// runs in a child process with a mount namespace of its own, so the test's mounts never reach the
// machine; without the right to mount (not root, or a sandbox that forbids it) the test is skipped.
// Expected: the save fails, the old book file stays byte for byte, no stray file is left, and printing
// reports its failure once the job ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_test_harness.h"
#include "book/book.h"
#include "print/book_print_job.h"
#include "print/file_device.h"
#include "safety/safety_support.h"
#include "terminal/keys.h"

namespace lecterna {
namespace {

using safety::ReadBytes;
using safety::TScratch;

constexpr int kSkip = 77;

// Runs check in a child with its own mount namespace and a tmpfs of sizeKb on folder, which it makes
// current. The child writes
// the first failure (empty for none) to a pipe. Returns that text, or "skip".
std::string InMountNamespace(const std::string& folder, int sizeKb, const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(sizeKb) + "k").c_str()) != 0)
            ::_exit(kSkip);
        // The book's folder is the current one, as the application makes it on opening a book.
        std::string failure = ::chdir(folder.c_str()) == 0 ? check() : "no chdir";
        ssize_t written = ::write(fds[1], failure.data(), failure.size());
        ::_exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string failure;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) failure.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkip) return "skip";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check process died: " + std::to_string(status);
    return failure;
}

const std::string kOldBook =
    "; printer settings\r\n[BOOK]\r\nTitle=Old\r\nMargins=on\r\nMarginRight=60\r\n"
    "[One]\r\nFILE=one.txt\r\n";

int FilesIn(const std::string& folder) {
    std::error_code ec;
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder, ec), {}));
}

// Opens the book in folder, changes a setting, saves; the save must fail and leave the folder as it was.
std::string SaveMustFailKeepingTheOldFile(const std::string& folder, int filesBefore) {
    auto book = TBook::Init(folder + "/book.bk");
    if (!book) return "the book did not open";
    book->SetString("Book", "Title", "New");
    if (book->Save()) return "the save reported success";
    if (ReadBytes(folder + "/book.bk") != kOldBook) return "the old book file changed";
    if (FilesIn(folder) != filesBefore) return "a stray file was left";
    return "";
}

TEST(DiskFaults, ReadOnlyFolderKeepsTheBookFile) {
    TScratch dir;
    std::string failure = InMountNamespace(dir.Path(), 256, [&]() -> std::string {
        dir.Write("book.bk", kOldBook);
        dir.Write("one.txt", "text\r\n");
        if (::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("remount: ") + std::strerror(errno);
        return SaveMustFailKeepingTheOldFile(dir.Path(), 2);
    });
    if (failure == "skip") GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_EQ(failure, "");
}

TEST(DiskFaults, FullDiskKeepsTheBookFileAndPrintingReportsIt) {
    TScratch dir;
    std::string failure = InMountNamespace(dir.Path(), 64, [&]() -> std::string {
        dir.Write("book.bk", kOldBook);
        std::string text;
        for (int i = 0; i < 200; ++i) text += "A line of the chapter that fills the print file quickly.\r\n";
        dir.Write("one.txt", text);
        // Fill the disk to its last byte.
        int fd = ::open((dir / "filler").c_str(), O_CREAT | O_WRONLY, 0600);
        char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
        if (std::string f = SaveMustFailKeepingTheOldFile(dir.Path(), 3); !f.empty()) return f;

        auto book = TBook::Init(dir / "book.bk");
        if (!book || book->Chapter(1)->Lines->Count != 200) return "the book did not load whole";
        auto job = TBookPrintJob::Init(book.get());
        TFilePrintDevice device(dir / "print.out", false);
        job->Device = &device;
        job->Run();
        if (device.Finish()) return "printing to a full disk reported success";
        if (device.ErrorInfo() != ENOSPC) return "print error " + std::to_string(device.ErrorInfo()) + ", not ENOSPC";
        if (device.FailureMessage().empty()) return "no message for the failed print";

        // With room again the same save goes through.
        std::filesystem::remove(dir / "filler");
        book->SetString("Book", "Title", "New");
        if (!book->Save()) return "the save failed with room on the disk";
        if (ReadBytes(dir / "book.bk").find("Title=New") == std::string::npos) return "the new setting is not saved";
        return "";
    });
    if (failure == "skip") GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_EQ(failure, "");
}

// Printer setup in the application, OK in the Print Options dialog, on a read-only and on a full disk:
// "Error saving book file." is shown, the old book file stays byte for byte, the program goes on.
TEST(DiskFaults, PrinterSetupShowsTheMessageAndKeepsTheBookFile) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        TScratch dir;
        std::string failure = InMountNamespace(dir.Path(), 64, [&]() -> std::string {
            dir.Write("book.bk", kOldBook);
            dir.Write("one.txt", "text\r\n");
            TAppHarness ui;
            ui.App().LoadBook(dir / "book.bk");
            ui.Run();
            if (!CurrentBook) return "the book did not open";
            if (full) {
                int fd = ::open((dir / "filler").c_str(), O_CREAT | O_WRONLY, 0600);
                char block[4096] = {};
                while (::write(fd, block, sizeof block) > 0) {
                }
                while (::write(fd, block, 1) > 0) {
                }
                ::close(fd);
            } else if (::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                return std::string("remount: ") + std::strerror(errno);
            }
            bool dialog = false, message = false;
            ui.Then([&] {
                dialog = ui.Contains("Print Options");
                ui.Key(kbEnter);
            });
            ui.Then([&] {
                message = ui.Contains("Error saving book file.");
                ui.Key(kbEsc);
            });
            ui.App().Printing.Setup();
            ui.Run();
            if (!dialog) return "no Print Options dialog";
            if (!message) return "no message about the failed save";
            if (ReadBytes(dir / "book.bk") != kOldBook) return "the old book file changed";
            if (FilesIn(dir.Path()) != (full ? 3 : 2)) return "a stray file was left";
            ui.Key(kbAltX);
            if (!ui.Run()) return "the program did not quit after the failure";
            ui.App().CloseBook();
            return "";
        });
        if (failure == "skip") GTEST_SKIP() << "mount namespaces are not allowed here";
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
}  // namespace lecterna
