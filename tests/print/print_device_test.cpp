// Devices and destinations: the bytes they send, print files created and appended to, ports that are
// missing, and failures that are recorded once and never stop the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "print/file_device.h"
#include "print/memory_device.h"
#include "print/print_cancel.h"
#include "print/print_destination.h"
#include "print/spooler_device.h"
#include "print_test_support.h"
#include "support/temp_dir.h"
#include "support/thread_signals.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

void SendPage(TPrintDevice& device, std::string_view text) {
    device.BeginPage();
    device.GetStream()->WriteStr(text);
    device.NextLine();
    device.EndPage();
}

TEST(PrintDevice, SendsPlainBytes) {
    TMemoryPrintDevice device;
    device.BeginPage();
    device.GetStream()->Write("  ", 2);
    device.GetStream()->WriteStr("ab");
    device.NextLine();
    device.GetStream()->WriteStr("");
    device.NextLine();
    device.EndPage();
    EXPECT_EQ(device.Bytes(), "  ab\r\n\r\n\f");
    EXPECT_TRUE(device.Finish());
    EXPECT_TRUE(device.Released());
}

TEST(PrintDevice, FailureIsRecordedOnceAndLaterBytesDropped) {
    TMemoryPrintDevice device;
    device.FailAfter(5);
    SendPage(device, "abc");  // 6 bytes: "abc", CR LF fit, the form feed does not
    SendPage(device, "more");
    EXPECT_EQ(device.Bytes(), "abc\r\n");
    EXPECT_EQ(device.Status(), stWriteError);
    EXPECT_EQ(device.ErrorInfo(), EIO);
    EXPECT_FALSE(device.Finish());
    EXPECT_EQ(device.FailureMessage(), "Error writing print file.");
}

TEST(PrintDevice, StreamRefusesReadingAndSeeking) {
    TMemoryPrintDevice device;
    char buf[3] = {'x', 'y', 'z'};
    device.GetStream()->Read(buf, 3);
    EXPECT_EQ(std::string(buf, 3), std::string(3, '\0'));
    EXPECT_NE(device.GetStream()->Status, stOk);
    TMemoryPrintDevice other;
    other.GetStream()->Seek(0);
    EXPECT_NE(other.GetStream()->Status, stOk);
}

TEST(PrintDestination, PortNamesInAnyCase) {
    struct {
        const char* name;
        int port;
    } rows[] = {{"LPT1", 1},  {"lpt2", 2},  {"Lpt3", 3}, {"LPT4", 0}, {"LPT0", 0},    {"LPT", 0},
                {"LPT11", 0}, {"LPT1:", 0}, {"lp", 0},   {"", 0},     {"/dev/lp0", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PrinterPortNumber(row.name), row.port);
    }
    EXPECT_EQ(PortDevicePath(1), "/dev/lp0");
    EXPECT_EQ(PortDevicePath(3), "/dev/lp2");
}

TEST(PrintDestination, FileIsCreatedThenAppendedTo) {
    TTempDir dir;
    std::string path = dir / "out.prn";
    {
        std::ofstream(path) << "old content";
        auto device = OpenPrintDevice(path, false);
        SendPage(*device, "one");
        EXPECT_TRUE(device->Finish());
    }
    EXPECT_EQ(ReadFile(path), "one\r\n\f");
    auto device = OpenPrintDevice(path, true);
    SendPage(*device, "two");
    EXPECT_TRUE(device->Finish());
    EXPECT_EQ(ReadFile(path), "one\r\n\ftwo\r\n\f");
}

// Many blocks of a print file, written on the file's own thread, arrive whole and in order.
TEST(PrintDestination, LargeOutputArrivesWhole) {
    TTempDir dir;
    std::string path = dir / "big.prn";
    auto device = OpenPrintDevice(path, false);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 200), 'x');
        device->GetStream()->WriteStr(line);
        device->NextLine();
        expected += line + "\r\n";
    }
    EXPECT_TRUE(device->Finish());
    EXPECT_EQ(ReadFile(path), expected);
}

// The thread that writes a print file takes none of the program's signals, which belong to the main
// thread (its handlers give the terminal back).
TEST(PrintDestination, FileWriterTakesNoSignals) {
    TTempDir dir;
    auto device = OpenPrintDevice(dir / "big.prn", false);
    std::vector<std::uint64_t> others;
    for (int i = 0; i < 1000000 && others.empty(); ++i) {
        device->GetStream()->WriteStr(std::string(100, 'x'));
        device->NextLine();
        if (i % 1000 == 999) others = testing::OtherThreadsBlocked();
    }
    ASSERT_EQ(others.size(), 1u) << "the writer thread never started";
    EXPECT_TRUE(testing::BlocksProgramSignals(others[0])) << std::hex << others[0];
    EXPECT_TRUE(device->Finish());
}

// A print file that stops taking bytes part way (here the file size limit): the failure is told by the
// end of the job, and the file holds the output up to that point and nothing after it.
TEST(PrintDestination, FileThatFillsUpIsReportedAndKeepsWhatWasWritten) {
    TTempDir dir;
    std::string path = dir / "full.prn";
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 300000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string expected;
    bool finished = true;
    int error = 0;
    {
        auto device = OpenPrintDevice(path, false);
        for (int i = 0; i < 20000; ++i) {
            std::string line = "line " + std::to_string(i) + std::string(40, '-');
            device->GetStream()->WriteStr(line);
            device->NextLine();
            expected += line + "\r\n";
        }
        finished = device->Finish();
        error = device->ErrorInfo();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(finished);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadFile(path), expected.substr(0, 300000));
}

TEST(PrintDestination, FileThatCannotBeCreated) {
    TTempDir dir;
    auto device = OpenPrintDevice(dir / "missing/out.prn", false);
    EXPECT_EQ(device->Status(), stInitError);
    EXPECT_EQ(device->ErrorInfo(), ENOENT);
    SendPage(*device, "lost");  // dropped, no crash
    EXPECT_FALSE(device->Finish());
    EXPECT_EQ(device->FailureMessage(), "Error writing print file.\r\n" + dir / "missing/out.prn" + ": not found.");
}

TEST(PrintDestination, MissingPortIsNotReadyAndNotCreated) {
    TTempDir dir;
    std::string path = dir / "lp1";
    TPortPrintDevice device("LPT2", path);
    EXPECT_EQ(device.Status(), stInitError);
    EXPECT_EQ(device.FailureMessage(), "Printer not ready (LPT2).");
    struct stat st {};
    EXPECT_NE(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(OpenPrintDevice("lpt3", false)->FailureMessage(), "Printer not ready (LPT3).");
}

// A pipe stands in for a printer: one that takes no bytes, and one whose reader went away.
TEST(PrintDestination, PrinterThatTakesNothingTimesOut) {
    TTempDir dir;
    std::string path = dir / "fifo";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        TFilePrintDevice noReader(path, false, 0);
        EXPECT_EQ(noReader.Status(), stInitError);  // opening never waits for a reader
        EXPECT_EQ(noReader.ErrorInfo(), ENXIO);
    }
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    TFilePrintDevice stalled(path, false, 0);
    ASSERT_EQ(stalled.Status(), stOk);
    std::string block(100000, 'x');
    for (int i = 0; i < 20 && stalled.Status() == stOk; ++i) stalled.GetStream()->Write(block.data(), block.size());
    EXPECT_EQ(stalled.Status(), stWriteError);
    EXPECT_EQ(stalled.ErrorInfo(), ETIMEDOUT);
    ::close(reader);
}

// The user abandons a job stuck on a destination: a pipe nobody reads, and a spooler command that hangs.
// Each gives up at once instead of waiting out its 20 seconds.
TEST(PrintDestination, AStuckJobCanBeAbandoned) {
    TTempDir dir;
    std::string path = dir / "fifo";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SetPrintCancelCheck([] { return true; });
    {
        TFilePrintDevice stalled(path, false, 20000);
        ASSERT_EQ(stalled.Status(), stOk);
        std::string block(100000, 'x');
        for (int i = 0; i < 20 && stalled.Status() == stOk; ++i) stalled.GetStream()->Write(block.data(), block.size());
        EXPECT_EQ(stalled.ErrorInfo(), ECANCELED);
    }
    ::close(reader);

    std::string lp = dir.Write("lp", "#!/bin/sh\nexec sleep 30\n", 0755);
    TSpoolerPrintDevice spooler("lp", "Book", lp, 20000);
    SendPage(spooler, "a page");
    EXPECT_FALSE(spooler.Finish());
    EXPECT_EQ(spooler.ErrorInfo(), ECANCELED);
    EXPECT_EQ(spooler.FailureMessage(), "Printing cancelled.");
    SetPrintCancelCheck(nullptr);
}

TEST(PrintDestination, ReaderGoneIsAWriteErrorNotASignal) {
    TTempDir dir;
    std::string path = dir / "fifo";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    TFilePrintDevice device(path, false, 0);
    ASSERT_EQ(device.Status(), stOk);
    ::close(reader);
    SendPage(device, "nobody reads this");
    EXPECT_FALSE(device.Finish());
    EXPECT_EQ(device.ErrorInfo(), EPIPE);
}

}  // namespace
}  // namespace lecterna
