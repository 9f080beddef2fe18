#include "print/spooler_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "objects/cp437_text.h"
#include "objects/format.h"
#include "print/print_cancel.h"
#include "print/program_message.h"

namespace lecterna {
namespace {

constexpr std::size_t kSendBlock = 64 * 1024;
constexpr std::size_t kMaxJobTitle = 80;  // as long as the Print Options title field

// An unnamed file for the job: in memory where the kernel offers it, else in the temporary folder.
int OpenSpoolFile() {
    int fd = ::memfd_create("lecterna-print", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lecterna-print-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // The open descriptor keeps the unlinked file alive, and its space is freed once that is
    // closed, even if the program dies.
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

int WriteFully(int fd, const char* bytes, std::size_t count) {
    // A write may take only part of the bytes or be interrupted; a return of 0 becomes EIO so that
    // the loop cannot spin.
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string RunFailure(std::string_view destination, const TProgramRun& run) {
    if (!run.Started) {
        return FormatStr("Print spooler could not start (%s): %s.", {destination, std::strerror(run.StartError)});
    }
    if (run.TimedOut) return FormatStr("Print spooler did not finish (%s).", {destination});
    std::string said = ProgramMessageLine(run.Errors);
    if (said.empty()) {
        said = run.Signal ? FormatStr("stopped by signal %d.", {std::int64_t{run.Signal}})
                          : FormatStr("exit status %d.", {std::int64_t{run.ExitStatus}});
    }
    return FormatStr("Print spooler failed (%s): %s", {destination, said});
}

// "request id is q-12 (1 file(s))" gives "q-12".
std::string ParseRequestId(std::string_view output) {
    constexpr std::string_view kLead = "request id is ";
    std::size_t at = output.find(kLead);
    if (at == std::string_view::npos) return {};
    std::string_view rest = output.substr(at + kLead.size());
    // When no blank or line end follows the id, find_first_of gives npos and substr takes all that
    // is left.
    return std::string(rest.substr(0, rest.find_first_of(" \r\n")));
}

// A destination as the user named it, cut for a message box.
std::string Shown(std::string_view destination) {
    return std::string(destination.substr(0, 40)) + (destination.size() > 40 ? "..." : "");
}

}  // namespace

TSpoolerPrintStream::TSpoolerPrintStream(std::string_view destination, std::string_view title, std::string_view program,
                                         int timeoutMs)
    : destination_(Shown(destination)), queue_(SpoolerQueueName(destination)), timeoutMs_(timeoutMs) {
    // A title that is UTF-8 beyond ASCII (a UTF-8 file's name) stays so.
    const std::string_view cut = title.substr(0, kMaxJobTitle);
    if (!IsAscii(cut) && IsValidUtf8(cut))
        title_ = std::string(cut.substr(0, FitBytes(cut, kMaxJobTitle)));
    else
        AppendCp437AsUtf8(title_, cut);
    if (destination.size() > 2 && !IsValidQueueName(queue_)) {
        Refuse(EINVAL, FormatStr("Not a valid print queue name (%s).", {destination_}));
        return;
    }
    program_ = FindProgram(program);
    if (program_.empty()) {
        Refuse(ENOENT, FormatStr("Print spooler not found (%s).", {program}));
        return;
    }
    fd_ = OpenSpoolFile();
    if (fd_ < 0) {
        int err = errno;
        Refuse(err, FormatStr("Print spooler file could not be made (%s): %s.", {destination_, std::strerror(err)}));
    }
}

TSpoolerPrintStream::~TSpoolerPrintStream() {
    if (fd_ >= 0) ::close(fd_);
}

void TSpoolerPrintStream::Refuse(int err, std::string message) {
    failure_ = std::move(message);
    Error(stInitError, err);
}

// Put folds the counters into extent_ only at a line or page end, so the line and page still open
// are added here.
TPageExtent TSpoolerPrintStream::Extent() const {
    return {std::max(extent_.Lines, pageLines_), std::max(extent_.Columns, column_)};
}

int TSpoolerPrintStream::Put(const char* bytes, std::size_t count) {
    std::size_t before = buffer_.size();
    if (control_) {
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] == '\n') {
                extent_.Columns = std::max(extent_.Columns, column_);
                column_ = 0;
                ++pageLines_;
            } else if (bytes[i] == '\f') {
                extent_.Lines = std::max(extent_.Lines, pageLines_);
                pageLines_ = 0;
            }
        }
        buffer_.append(bytes, count);
    } else if (utf8_) {
        const std::string_view text(bytes, count);
        column_ += static_cast<std::int64_t>(TextColumns(text));
        AppendValidUtf8(buffer_, text);
    } else {
        column_ += static_cast<std::int64_t>(count);
        AppendCp437AsUtf8(buffer_, std::string_view(bytes, count));
    }
    spooled_ += static_cast<std::int64_t>(buffer_.size() - before);
    return buffer_.size() >= kSendBlock ? Send() : 0;
}

int TSpoolerPrintStream::Send() {
    if (buffer_.empty() || fd_ < 0) return 0;
    int err = WriteFully(fd_, buffer_.data(), buffer_.size());
    // Cleared on failure too: the error returned sets Status, and the base accepts nothing more.
    buffer_.clear();
    if (err && failure_.empty()) {
        failure_ = FormatStr("Print spooler file could not be written (%s): %s.", {destination_, std::strerror(err)});
    }
    return err;
}

int TSpoolerPrintStream::Release() {
    if (fd_ < 0) return 0;
    // Close has flushed buffer_ by now; if that failed, Status keeps a partial job from reaching
    // the spooler.
    int err = Status == stOk && spooled_ > 0 ? HandOver() : 0;
    ::close(fd_);
    // Keeps the destructor from closing the same descriptor number again.
    fd_ = -1;
    return err;
}

int TSpoolerPrintStream::HandOver() {
    // Writing left the file offset at the end, where the program would find nothing to read.
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        int err = errno ? errno : EIO;
        failure_ = FormatStr("Print spooler file could not be read (%s): %s.", {destination_, std::strerror(err)});
        return err;
    }
    TProgramRun run = RunProgram(program_, SpoolerArguments(queue_, title_, Extent()), fd_, timeoutMs_,
                                 [](void*) { return PrintCancelAsked(); });
    // Tested first, so a cancelled run is not reported as a spooler failure.
    if (run.Cancelled) {
        failure_ = kPrintCancelledText;
        return ECANCELED;
    }
    requestId_ = ParseRequestId(run.Output);
    // With the exit status lost, lp's naming the job is the word that it took it.
    if (run.Succeeded() || (run.StatusLost && !requestId_.empty())) return 0;
    requestId_.clear();
    failure_ = RunFailure(destination_, run);
    return run.Started ? EIO : run.StartError;
}

TSpoolerPrintDevice::TSpoolerPrintDevice(std::string_view destination, std::string_view title, std::string_view program,
                                         int timeoutMs)
    : TPrintDevice(std::make_unique<TSpoolerPrintStream>(destination, title, program, timeoutMs)) {}

// The flag must be off again before the next text, or that text would skip the UTF-8 conversion
// and the column count.
void TSpoolerPrintDevice::EndPage() {
    Spool().SetControl(true);
    TPrintDevice::EndPage();
    Spool().SetControl(false);
}

void TSpoolerPrintDevice::SetTextUtf8(bool on) {
    TPrintDevice::SetTextUtf8(on);
    Spool().SetUtf8(on);
}

void TSpoolerPrintDevice::NextLine() {
    Spool().SetControl(true);
    TPrintDevice::NextLine();
    Spool().SetControl(false);
}

std::string TSpoolerPrintDevice::FailureMessage() const {
    return Spool().Failure().empty() ? TPrintDevice::FailureMessage() : Spool().Failure();
}

std::string BookJobTitle(PBook book) {
    if (!book) return {};
    std::string title = book->GetString(kBookSection, "Title");
    if (!title.empty()) return title;
    std::string_view file = book->FileName;
    std::size_t slash = file.find_last_of('/');
    // "x/a.b" gives "a.b"; a name without a slash is used whole.
    return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

}  // namespace lecterna
