// lecterna-pdf: the PDF maker. It reads a print job spooled as records (print/pdf_job_records.h) on its
// standard input and writes the PDF to its standard output. It runs apart from the viewer, which is
// linked on its own: cairo, pango and fontconfig are loaded only here, for a print to PDF.
// Usage: lecterna-pdf [--paper=NAME] [--date=ISO8601] < job > out.pdf
// Exit status 0 when the whole document was written; 1 with one line on standard error otherwise; 2 for
// a wrong argument.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "print/paper_size.h"
#include "print/pdf/pdf_renderer.h"
#include "print/pdf_job_records.h"
#include "system/console.h"

using namespace lecterna;

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, pango and glib keep their caches for the life of the process: not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:libcairo\n"
           "leak:libpixman\nleak:libfreetype\n";
}
#endif

namespace {

// Reads and writes go in blocks of this size: larger ones were 3 MB of the maker's peak, no faster.
constexpr std::size_t kBlock = 64 << 10;

// Reads the records of a descriptor in order.
class TRecordReader {
public:
    explicit TRecordReader(int fd) : fd_(fd), buffer_(kBlock) {}
    // The next record; false at the end, or with Broken() set when the input ends inside one.
    bool Next(char& kind, std::string& payload) {
        char head[kPdfRecordHead];
        if (!Take(head, kPdfRecordHead, true)) return false;
        kind = head[0];
        payload.resize(PdfRecordLength(head));
        return Take(payload.data(), payload.size(), false);
    }
    bool Broken() const { return broken_; }
    int Error() const { return error_; }

private:
    bool Take(char* to, std::size_t count, bool mayEnd) {
        std::size_t done = 0;
        while (done < count) {
            if (at_ == have_) {
                ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    if (n < 0) error_ = errno;
                    broken_ = n < 0 || done > 0 || !mayEnd;
                    return false;
                }
                at_ = 0;
                have_ = static_cast<std::size_t>(n);
            }
            std::size_t step = std::min(count - done, have_ - at_);
            std::memcpy(to + done, buffer_.data() + at_, step);
            done += step;
            at_ += step;
        }
        return true;
    }
    int fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, have_ = 0;
    bool broken_ = false;
    int error_ = 0;
};

TPdfEncoding EncodingOf(const std::string& name) { return name == "UTF-8" ? TPdfEncoding::Utf8 : TPdfEncoding::Cp437; }

// The document's bytes go out in large writes.
struct TOutput {
    int Fd = 1;
    std::string Buffer;
    bool Flush() {
        std::size_t done = 0;
        while (done < Buffer.size()) {
            ssize_t n = ::write(Fd, Buffer.data() + done, Buffer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        Buffer.clear();
        return true;
    }
    static bool Write(void* context, const unsigned char* bytes, std::size_t count) {
        auto* out = static_cast<TOutput*>(context);
        out->Buffer.append(reinterpret_cast<const char*>(bytes), count);
        return out->Buffer.size() < kBlock || out->Flush();
    }
};

// A paper name from the book, or cairo's words: shown safely, never as control sequences.
int Fail(const std::string& message) {
    WriteMessageLine(STDERR_FILENO, message);
    return 1;
}

// Standard input as a descriptor that can be read twice: itself when it can seek, else a copy.
int Rewindable() {
    if (::lseek(0, 0, SEEK_CUR) >= 0) return 0;
    int copy = ::memfd_create("lecterna-pdf", MFD_CLOEXEC);
    if (copy < 0) return -1;
    std::vector<char> block(kBlock);
    for (;;) {
        ssize_t n = ::read(0, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(copy, block.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return -1;
            done += w;
        }
    }
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    // Character widths (wcwidth) as a terminal in UTF-8 gives them.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    TPdfSettings settings;
    settings.Paper = SystemPaper();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--paper=", 0) == 0) {
            if (!PaperByName(arg.substr(8), settings.Paper))
                return Fail("Unknown paper size (" + arg.substr(8) + ")."), 2;
        } else if (arg.rfind("--date=", 0) == 0) {
            settings.Date = arg.substr(7);
        } else {
            std::fprintf(stderr, "Usage: lecterna-pdf [--paper=NAME] [--date=ISO8601] < job > out.pdf\n");
            return 2;
        }
    }
    const int in = Rewindable();
    if (in < 0) return Fail("The print job could not be read.");

    // First the measure of the pages, for the one size of the text.
    TPdfExtent extent;
    {
        TRecordReader reader(in);
        TPdfEncoding encoding = TPdfEncoding::Cp437;
        char kind;
        std::string payload;
        while (reader.Next(kind, payload)) {
            if (kind == kPdfTitleRecord) settings.Title = payload;
            if (kind == kPdfEncodingRecord) encoding = EncodingOf(payload);
            if (kind == kPdfDataRecord) extent.Feed(payload, encoding);
        }
        if (reader.Broken()) return Fail("The print job could not be read.");
    }
    settings.Columns = extent.Columns();
    settings.Lines = extent.Lines();
    if (::lseek(in, 0, SEEK_SET) != 0) return Fail("The print job could not be read.");

    TOutput out;
    TPdfRenderer renderer(settings, TOutput::Write, &out);
    TRecordReader reader(in);
    char kind;
    std::string payload;
    while (renderer.Ok() && reader.Next(kind, payload)) {
        switch (kind) {
            case kPdfEncodingRecord: renderer.SetEncoding(EncodingOf(payload)); break;
            case kPdfChapterRecord: renderer.Chapter(payload); break;
            case kPdfLabelRecord: renderer.Label(payload); break;
            case kPdfDataRecord: renderer.Feed(payload); break;
            default: break;
        }
    }
    if (reader.Broken()) return Fail("The print job could not be read.");
    const bool made = renderer.Finish();
    if (!out.Flush() || !made) return Fail(renderer.Ok() ? "The PDF file could not be written." : renderer.Error());
    return 0;
}
