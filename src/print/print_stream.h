#pragma once
// TPrintStream: the write-only byte sink behind a print device. Raw writes pass through as they are; a text
// line written with WriteStr goes out as its characters alone, since a printer takes plain bytes and no
// length byte. The first failed write sets Status (stWriteError, errno in ErrorInfo); from then on every
// write is dropped, so one failure is reported once and nothing is sent after a gap.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/stream.h"

namespace lecterna {

class TPrintStream : public TStream {
public:
    // Reading is refused: stReadError, the buffer zero-filled.
    void Read(void* buf, std::size_t count) override;
    void Write(const void* buf, std::size_t count) override;
    // The count of bytes accepted so far.
    std::int64_t GetPos() override { return written_; }
    std::int64_t GetSize() override { return written_; }
    // A print stream cannot seek: stError.
    void Seek(std::int64_t pos) override;
    // Sends what the kind buffers; a failure sets Status.
    void Flush() override;
    // Flushes and releases the destination (a failed close counts as a failed write). Later writes are
    // dropped. Safe to call twice.
    void Close();

    // A text line: its characters only (cut to 255), no length byte. Hides the length-counted form on
    // purpose; jobs reach the stream through TPrintDevice::GetStream, which returns this type.
    void WriteStr(std::string_view s);

protected:
    // Takes count bytes; returns 0 on success or an errno value.
    virtual int Put(const char* bytes, std::size_t count) = 0;
    // Sends buffered bytes; 0 or an errno value.
    virtual int Send() { return 0; }
    // Releases the destination after the last Send; 0 or an errno value.
    virtual int Release() { return 0; }

private:
    std::int64_t written_ = 0;
    bool closed_ = false;
};
using PPrintStream = TPrintStream*;

}  // namespace lecterna
