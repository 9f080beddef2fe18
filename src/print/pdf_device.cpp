#include "print/pdf_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "objects/cp437_text.h"
#include "objects/format.h"
#include "objects/utf8_text.h"
#include "print/pdf_job_records.h"
#include "print/print_cancel.h"
#include "print/program_message.h"
#include "system/process.h"
#include "system/program_files.h"

namespace lecterna {
namespace {

std::string gMakerPath;  // set for tests

bool IsExecutable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// A destination as the user named it, cut for a message box.
std::string Shown(std::string_view destination) {
    std::string_view name = destination.substr(destination.find_last_of('/') + 1);
    return std::string(name.substr(0, 40)) + (name.size() > 40 ? "..." : "");
}

int OpenJobFile() {
    int fd = ::memfd_create("lecterna-pdf-job", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lecterna-pdf-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

bool IsPdfDestination(std::string_view destination) {
    if (destination.size() < 5) return false;
    std::string_view end = destination.substr(destination.size() - 4);
    if (destination[destination.size() - 5] == '/') return false;  // ".pdf" alone is a hidden file's name
    return end[0] == '.' && (end[1] | 0x20) == 'p' && (end[2] | 0x20) == 'd' && (end[3] | 0x20) == 'f';
}

std::string PdfMakerPath() {
    if (!gMakerPath.empty()) return gMakerPath;
    const std::string self = ExecutablePath();
    if (!self.empty()) {
        const std::string folder = self.substr(0, self.rfind('/') + 1);
        // Beside it in a build; in PREFIX/libexec/lecterna for PREFIX/bin/lecterna, wherever installed.
        for (const std::string& path : {folder + "lecterna-pdf", folder + "../libexec/lecterna/lecterna-pdf"})
            if (IsExecutable(path)) return path;
    }
#ifdef LECTERNA_LIBEXEC_DIR
    std::string installed = std::string(LECTERNA_LIBEXEC_DIR) + "/lecterna/lecterna-pdf";
    if (IsExecutable(installed)) return installed;
#endif
    return {};
}

void SetPdfMakerPath(std::string path) { gMakerPath = std::move(path); }

class TPdfPrintStream : public TPrintStream {
public:
    TPdfPrintStream(const std::string& path, std::string_view title, std::string_view paper, const std::string& maker)
        : TPrintStream(TMode::Buffered), shown_(Shown(path)), paper_(paper), maker_(maker) {
        if (maker_.empty() || !IsExecutable(maker_)) {
            Refuse(ENOENT, "PDF maker not found (lecterna-pdf).");
            return;
        }
        // Opened now, so that a file that cannot be written is told before any page is laid out; it is
        // emptied only when the maker writes it.
        do {
            out_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        } while (out_ < 0 && errno == EINTR);
        if (out_ < 0) {
            const int err = errno;
            Refuse(err, FormatStr("PDF file could not be written (%s): %s.", {shown_, std::strerror(err)}));
            return;
        }
        job_ = OpenJobFile();
        if (job_ < 0) {
            const int err = errno;
            Refuse(err, FormatStr("PDF job file could not be made (%s): %s.", {shown_, std::strerror(err)}));
            return;
        }
        std::string utf8;
        AppendCp437AsUtf8(utf8, title.substr(0, 255));
        Record(kPdfTitleRecord, utf8);
        Record(kPdfEncodingRecord, "CP437");
    }
    ~TPdfPrintStream() override {
        if (job_ >= 0) ::close(job_);
        if (out_ >= 0) ::close(out_);
    }
    TPdfPrintStream(const TPdfPrintStream&) = delete;
    TPdfPrintStream& operator=(const TPdfPrintStream&) = delete;

    // A record beside the page bytes, in its place among them.
    void Mark(char kind, std::string_view payload) {
        Flush();
        if (Status != stOk) return;
        if (int err = Record(kind, payload)) Error(stWriteError, err);
    }
    const std::string& Failure() const { return failure_; }

protected:
    int Put(const char* bytes, std::size_t count) override {
        sent_ += count;
        return Record(kPdfDataRecord, {bytes, count});
    }
    int Release() override {
        int err = Status == stOk && sent_ > 0 ? Make() : 0;
        if (job_ >= 0) ::close(job_);
        job_ = -1;
        if (out_ >= 0 && ::close(out_) != 0 && !err && errno != EINTR) err = errno;
        out_ = -1;
        return err;
    }

private:
    void Refuse(int err, std::string message) {
        failure_ = std::move(message);
        Error(stInitError, err);
    }

    int Record(char kind, std::string_view payload) {
        if (job_ < 0) return EBADF;
        char head[kPdfRecordHead];
        PdfRecordHead(kind, static_cast<std::uint32_t>(payload.size()), head);
        iovec parts[2] = {{head, sizeof head}, {const_cast<char*>(payload.data()), payload.size()}};
        std::size_t left = sizeof head + payload.size();
        int at = 0;
        while (left > 0) {
            ssize_t n = ::writev(job_, parts + at, 2 - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO;
            left -= static_cast<std::size_t>(n);
            for (std::size_t done = static_cast<std::size_t>(n); done > 0 && at < 2;) {
                const std::size_t step = std::min(done, parts[at].iov_len);
                parts[at].iov_base = static_cast<char*>(parts[at].iov_base) + step;
                parts[at].iov_len -= step;
                done -= step;
                if (parts[at].iov_len == 0) ++at;
            }
        }
        return 0;
    }

    int Make() {
        if (::lseek(job_, 0, SEEK_SET) != 0 || ::ftruncate(out_, 0) != 0) {
            const int err = errno ? errno : EIO;
            failure_ = FormatStr("PDF file could not be written (%s): %s.", {shown_, std::strerror(err)});
            return err;
        }
        std::vector<std::string> args;
        if (!paper_.empty()) args.push_back("--paper=" + paper_);
        // A minute, and a second more for every megabyte of pages.
        const int timeoutMs = static_cast<int>(std::min<std::size_t>(60000 + sent_ / 1000, 3600000));
        TProgramRun run = RunProgramTo(maker_, args, job_, out_, timeoutMs, [](void*) { return PrintCancelAsked(); });
        if (run.Cancelled) {
            failure_ = kPrintCancelledText;
            return ECANCELED;
        }
        if (run.Succeeded()) return 0;
        if (!run.Started) {
            failure_ = FormatStr("PDF maker could not start: %s.", {std::strerror(run.StartError)});
            return run.StartError ? run.StartError : EIO;
        }
        if (run.TimedOut) {
            failure_ = FormatStr("PDF maker did not finish (%s).", {shown_});
            return ETIMEDOUT;
        }
        std::string said = ProgramMessageLine(run.Errors);
        if (said.empty())
            said = run.Signal ? FormatStr("stopped by signal %d.", {std::int64_t{run.Signal}})
                              : FormatStr("exit status %d.", {std::int64_t{run.ExitStatus}});
        failure_ = FormatStr("PDF maker failed (%s): %s", {shown_, said});
        return EIO;
    }

    std::string shown_;
    std::string paper_;
    std::string maker_;
    int out_ = -1;
    int job_ = -1;
    std::size_t sent_ = 0;
    std::string failure_;
};

TPdfPrintDevice::TPdfPrintDevice(const std::string& path, std::string_view title, std::string_view paper,
                                 const std::string& maker)
    : TPrintDevice(std::make_unique<TPdfPrintStream>(path, title, paper, maker)) {}

TPdfPrintStream& TPdfPrintDevice::Pdf() const { return static_cast<TPdfPrintStream&>(*Stream); }

void TPdfPrintDevice::BeginChapter(std::string_view title) {
    // A title is UTF-8 when it is valid UTF-8 (a file's name, a book of UTF-8), else code page 437.
    std::string utf8;
    if (IsValidUtf8(title))
        utf8 = std::string(title);
    else
        AppendCp437AsUtf8(utf8, title);
    Pdf().Mark(kPdfChapterRecord, utf8);
}

void TPdfPrintDevice::SetTextUtf8(bool on) {
    TPrintDevice::SetTextUtf8(on);
    SetTextEncoding(on);
}

void TPdfPrintDevice::SetTextEncoding(bool utf8) { Pdf().Mark(kPdfEncodingRecord, utf8 ? "UTF-8" : "CP437"); }

void TPdfPrintDevice::LabelPage(std::string_view label) { Pdf().Mark(kPdfLabelRecord, label); }

std::string TPdfPrintDevice::FailureMessage() const {
    return Pdf().Failure().empty() ? "Error writing PDF file." : Pdf().Failure();
}

TPlainLines TPdfPrintDevice::PlainLines() { return StreamLines(); }

}  // namespace lecterna
