#pragma once
// Print devices that write to a file descriptor: a print file, or a printer port device such as /dev/lp0.
// Writes are buffered and sent in blocks. The descriptor is non-blocking, so a printer that takes no bytes
// is waited for at most the stall time (without any progress) and then reported as not ready; nothing
// hangs. A reader that went away (a pipe) is a failed write, never a signal that stops the program. A
// regular file, which never stalls, is written on a thread of the stream's own while the job lays out the
// next block; a failure there stops the writing all the same and is told by the next block or the end.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "print/print_device.h"

namespace lecterna {

// How long a destination may take no bytes before it counts as not ready.
inline constexpr int kPrintStallMs = 30000;
// The block a print stream sends to a regular file at a time.
inline constexpr std::size_t kFileBlock = 256 * 1024;

class TFilePrintStream : public TPrintStream {
public:
    // Opens path with the open(2) flags; a failure leaves Status stInitError with the errno.
    TFilePrintStream(const std::string& path, int openFlags, int stallMs);
    ~TFilePrintStream() override;  // closes the descriptor if Close did not

protected:
    // Writes a block whole, waiting out a destination that is slow to take it; a regular file's block is
    // written meanwhile on the stream's writer thread, and its failure told by the next Put or Send.
    int Put(const char* bytes, std::size_t count) override;
    int Send() override;
    int Release() override;

private:
    struct TOpened {
        int Fd = -1;
        int Error = 0;
        bool Regular = false;
    };
    static TOpened Open(const std::string& path, int openFlags);
    TFilePrintStream(TOpened opened, int stallMs);
    // mayCancel: asks PrintCancelAsked while the destination takes nothing (only on the job's thread).
    int WriteAll(const char* bytes, std::size_t count, bool mayCancel = true);
    bool WaitWritable(bool mayCancel);
    // The writer thread's loop, and the steps of the thread that writes the stream.
    void WriteBlocks();
    int WaitWritten();
    int StopWriter();

    int fd_ = -1;
    int stallMs_;
    bool regular_ = false;  // a regular file, written by writer_
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* pending_ = nullptr;  // the block being written
    std::size_t pendingCount_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    int result_ = 0;  // the failure of the last block written, told once
};

// A print file: created (emptied) by the first job of a run, appended to by later jobs.
class TFilePrintDevice final : public TPrintDevice {
public:
    TFilePrintDevice(const std::string& path, bool append, int stallMs = kPrintStallMs);
    TPlainLines PlainLines() override;
    bool TakesWholePages() const override { return StreamTakesWholePages(); }
    // "Error writing print file." and, on a line of its own, "PATH: reason.".
    std::string FailureMessage() const override;

private:
    std::string path_;
};

// Why a print file or port took no bytes, in a few plain words, from the errno its stream kept.
std::string PrintFailureReason(int error);

// A printer port, shown to the user by its name ("LPT1"), written through its device path.
class TPortPrintDevice final : public TPrintDevice {
public:
    TPortPrintDevice(std::string name, const std::string& devicePath, int stallMs = kPrintStallMs);
    const std::string& Name() const { return name_; }
    // "Printer not ready (LPT1)."
    std::string FailureMessage() const override;
    // A printer on a parallel port speaks code page 437.
    bool TakesCp437() const override { return true; }
    TPlainLines PlainLines() override;
    bool TakesWholePages() const override { return StreamTakesWholePages(); }

private:
    std::string name_;
};

}  // namespace lecterna
