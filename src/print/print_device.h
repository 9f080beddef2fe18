#pragma once
// TPrintDevice: where a print job sends its pages. A job calls BeginPage, NextLine and EndPage, and writes
// characters to GetStream. The bytes that reach the destination are plain: nothing at a page begin, CR LF
// at every line end, a form feed (0x0C) at every page end, and each text line's characters without any
// length byte. A device that cannot be written records the first failure in Status and drops the rest, so
// a job always runs to its end and the failure is reported once, by whoever runs the job.
#include <cstdint>
#include <memory>
#include <string>

#include "objects/object.h"
#include "print/print_stream.h"

namespace lecterna {

class TPrintDevice : public TObject {
public:
    // stream must not be empty; the device owns it.
    explicit TPrintDevice(std::unique_ptr<TPrintStream> stream);
    ~TPrintDevice() override;  // closes the stream

    virtual void BeginPage();
    // A kind that overrides EndPage calls this one, which counts the page.
    virtual void EndPage();
    virtual void NextLine();

    // Pages ended on this device so far.
    std::int64_t Pages() const { return pages_; }

    // The stream that takes the characters of a line. Owned by the device.
    TPrintStream* GetStream() const { return Stream.get(); }

    // Sends what is still buffered and releases the destination. True when every byte went out.
    bool Finish();

    // stOk, or the first failure (stInitError when the destination could not be opened).
    int Status() const { return Stream->Status; }
    int ErrorInfo() const { return Stream->ErrorInfo; }

    // The one message that tells the user this device failed.
    virtual std::string FailureMessage() const;

protected:
    std::unique_ptr<TPrintStream> Stream;

private:
    std::int64_t pages_ = 0;
};
using PPrintDevice = TPrintDevice*;

}  // namespace lecterna
