#pragma once
// TPrintDevice: where a print job sends its pages. A job calls BeginPage, NextLine and EndPage, and writes
// characters to GetStream. The bytes that reach the destination are plain: nothing at a page begin, CR LF
// at every line end, a form feed (0x0C) at every page end, and each text line's characters without any
// length byte. A device that cannot be written records the first failure in Status and drops the rest, so
// a job always runs to its end and the failure is reported once, by whoever runs the job.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/object.h"
#include "print/print_stream.h"

namespace lecterna {

// Where a page's body lines may go as plain bytes, past the per-line hooks of device and job.
struct TPlainLines {
    TPrintStream* Stream = nullptr;  // takes each body line's characters and its CR LF
    bool Dropped = false;  // the page's lines and bytes go nowhere, to its end: only counting them matters
    explicit operator bool() const { return Stream || Dropped; }
};

class TPrintDevice : public TObject {
public:
    // stream must not be empty; the device owns it.
    explicit TPrintDevice(std::unique_ptr<TPrintStream> stream);
    ~TPrintDevice() override;  // closes the stream

    virtual void BeginPage();
    // A kind that overrides EndPage calls this one, which counts the page.
    virtual void EndPage();
    virtual void NextLine();

    // What a device that makes a document keeps beside the lines; the others ignore both. A chapter job
    // names its chapter (title in code page 437, without "~" marks) before its first page, and each
    // page's number as printed ("iv", "12"; "" when it prints none) before that page begins.
    virtual void BeginChapter(std::string_view title);
    virtual void LabelPage(std::string_view label);

    // Pages ended on this device so far.
    std::int64_t Pages() const { return pages_; }

    // The stream that takes the characters of a line. Owned by the device.
    TPrintStream* GetStream() const { return Stream.get(); }

    // Sends what is still buffered and releases the destination. True when every byte went out.
    bool Finish();

    // stOk, or the first failure (stInitError when the destination could not be opened).
    int Status() const { return Stream->Status; }
    int ErrorInfo() const { return Stream->ErrorInfo; }

    // Whether the text of the job now running is UTF-8 (else code page 437); the job tells at its start.
    virtual void SetTextUtf8(bool on) { textUtf8_ = on; }
    bool TextUtf8() const { return textUtf8_; }
    // True for a destination that takes code page 437 whatever the text (a printer on a parallel port).
    virtual bool TakesCp437() const { return false; }
    // True for a destination that shows bold and underline: a job whose text has them tells it by overstrike
    // (OverstrikeStyles, print/body_lines.h). Others get the text alone.
    virtual bool TakesStyles() const { return false; }

    // The one message that tells the user this device failed.
    virtual std::string FailureMessage() const;

    // Where the body lines of the page now being laid out may be written as plain bytes; empty when they
    // must go through NextLine and the stream one write at a time. Only a final kind answers with its
    // stream, so no kind derived from one that does can override a hook and be bypassed; this base, open
    // to derivation, answers empty.
    virtual TPlainLines PlainLines();

    // True when the device's pages are nothing but their bytes (its page hooks are the plain ones, it keeps
    // no labels or chapters) and its stream buffers them: pages laid out elsewhere may then come whole
    // through WritePages. Only a final kind answers true; this base answers false.
    virtual bool TakesWholePages() const;
    // Takes count whole pages laid out elsewhere as bytes, which the caller keeps as they are until the
    // next WritePages or FinishPages returns.
    virtual void WritePages(std::string_view bytes, std::int64_t count);
    // Sends what WritePages was given, so that its bytes may go.
    virtual void FinishPages();

protected:
    // The answer of TakesWholePages for a final kind whose page hooks are the plain ones.
    bool StreamTakesWholePages() const { return Stream->Mode() == TPrintStream::TMode::Buffered; }

    // The answer for a device whose line ends are the plain ones: its stream, by how it takes writes.
    TPlainLines StreamLines() const;

    std::unique_ptr<TPrintStream> Stream;

private:
    std::int64_t pages_ = 0;
    bool textUtf8_ = false;
};
using PPrintDevice = TPrintDevice*;

// A device that sends its pages nowhere: for counting them, as fast as they can be laid out.
class TNullPrintDevice final : public TPrintDevice {
public:
    TNullPrintDevice();
    TPlainLines PlainLines() override { return StreamLines(); }
};

}  // namespace lecterna
