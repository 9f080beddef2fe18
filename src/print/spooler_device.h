#pragma once
// TSpoolerPrintDevice: prints to a queue of the system's print spooler ("lp" or "lp:NAME"). The pages are
// the usual plain bytes in UTF-8, which the spooler's text filter reads: a UTF-8 text as it is, a code page
// 437 one with each character turned into UTF-8; the device's own CR LF and form feed stay control characters. The job
// is gathered in an unnamed temporary file while it runs and measured, and Finish hands it to "lp" (started directly,
// without a shell) with options made from the longest page and the widest line (see spooler_request.h).
//
// Failures, each told once by FailureMessage: a queue name that is not valid, or no "lp" program, leave
// Status stInitError at once; "lp" that cannot start, ends with an error or outlasts its time limit makes
// Finish fail, and the message carries what "lp" wrote on its standard error. A job that sent nothing is
// not handed over at all.
#include <memory>
#include <string>
#include <string_view>

#include "book/book.h"
#include "print/print_device.h"
#include "print/spooler_process.h"
#include "print/spooler_request.h"

namespace lecterna {

class TSpoolerPrintStream : public TPrintStream {
public:
    // See TSpoolerPrintDevice.
    TSpoolerPrintStream(std::string_view destination, std::string_view title, std::string_view program, int timeoutMs);
    ~TSpoolerPrintStream() override;
    TSpoolerPrintStream(const TSpoolerPrintStream&) = delete;
    TSpoolerPrintStream& operator=(const TSpoolerPrintStream&) = delete;

    // While on, the bytes written are the device's line and page ends: sent as they are, and counted.
    void SetControl(bool on) { control_ = on; }
    // While on, the text written is UTF-8: it goes as it is (a byte that is not UTF-8 as U+FFFD), its
    // width counted in screen columns; else each byte is code page 437 and turned into UTF-8.
    void SetUtf8(bool on) { utf8_ = on; }

    // The longest page and widest line so far, the page still open included.
    TPageExtent Extent() const;
    // The message for a failure; empty while there is none.
    const std::string& Failure() const { return failure_; }
    // The spooler's name for the job once it took it ("q-12"); empty before or when it did not say.
    const std::string& RequestId() const { return requestId_; }

protected:
    int Put(const char* bytes, std::size_t count) override;
    int Send() override;
    int Release() override;

private:
    void Refuse(int err, std::string message);
    int HandOver();

    std::string destination_;
    std::string queue_;
    std::string title_;  // UTF-8
    std::string program_;
    int timeoutMs_;
    int fd_ = -1;
    bool control_ = false;
    bool utf8_ = false;
    std::string buffer_;
    std::int64_t spooled_ = 0;  // bytes in the file or the buffer
    std::int64_t column_ = 0;
    std::int64_t pageLines_ = 0;
    TPageExtent extent_;
    std::string failure_;
    std::string requestId_;
};

class TSpoolerPrintDevice : public TPrintDevice {
public:
    // destination is "lp" or "lp:NAME" (IsSpoolerDestination); title is the job's title in code page 437,
    // of which the first 80 characters are used; program is the spooler command, found on PATH unless it
    // holds a '/'.
    TSpoolerPrintDevice(std::string_view destination, std::string_view title, std::string_view program = "lp",
                        int timeoutMs = kSpoolerTimeoutMs);

    void EndPage() override;
    void NextLine() override;
    // UTF-8 text goes to the spooler as it is.
    void SetTextUtf8(bool on) override;

    // The reason of the first failure, with what "lp" said.
    std::string FailureMessage() const override;
    const std::string& RequestId() const { return Spool().RequestId(); }
    TPageExtent Extent() const { return Spool().Extent(); }

private:
    TSpoolerPrintStream& Spool() const { return static_cast<TSpoolerPrintStream&>(*Stream); }
};

// The title a job of book goes to the spooler with: its "Title" key, else the name of its file without
// folders, else empty (nullptr included).
std::string BookJobTitle(PBook book);

}  // namespace lecterna
