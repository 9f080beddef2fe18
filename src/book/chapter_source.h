#pragma once
// TChapterSource: the bytes of an open chapter file in chunks, as stored or unpacked: gzip, xz, bzip2 and
// zstd data are told by their first bytes (and gzip by a name ending in ".gz"). The file is read to its end,
// whatever size it states (a file of /proc states 0); one that ends short of the size it had at opening
// changed while it was read. Compressed data runs to the end of its last member, stream or frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/stream.h"

namespace lecterna {

// The reason given for a file that ended short of its size at opening.
inline constexpr std::string_view kChangedWhileRead = "changed while it was read";

enum class TCompression { None, Gzip, Xz, Bzip2, Zstd };

class TChapterSource {
public:
    virtual ~TChapterSource() = default;

    // A source over file, which it then owns; gzip says it is gzip data whatever its first bytes. Empty when
    // memory for it is refused.
    static std::unique_ptr<TChapterSource> Init(std::unique_ptr<TBufStream> file, bool gzip);
    // A source that unpacks kind (not None) from the bytes of raw, which it then owns: a pipe's, say. Its
    // Complete and Reason tell of raw too. Empty when memory for it is refused.
    static std::unique_ptr<TChapterSource> Unpack(std::unique_ptr<TChapterSource> raw, TCompression kind);

    // The next bytes, valid until the next call; empty at the end or on a failure.
    virtual std::string_view Next() = 0;
    // The next bytes copied to out, up to count of them: their number, 0 at the end or on a failure. A plain
    // file is read straight into out. A reader uses this or Next, not both.
    virtual std::size_t ReadInto(char* out, std::size_t count);
    // Once Next gave nothing: true when every byte was read.
    virtual bool Complete() const = 0;
    // Why the text could not be read whole, as the reason a message gives after the file's name ("the
    // compressed data is cut short", "it could not be read to its end (input/output error)"); empty for a
    // complete text.
    virtual std::string Reason() const { return {}; }
    // True when the bytes are the file's as stored, not unpacked.
    virtual bool Plain() const { return false; }

private:
    std::string_view held_;  // what ReadInto took from Next and has not given yet
};

// Whether a chapter file name names gzip data: it ends in ".gz", in any case.
bool IsGzipName(std::string_view path);
// The length of a name's ending that says its data is compressed (".gz", ".xz", ".bz2", ".zst", in any case),
// 0 for none.
std::size_t CompressedSuffix(std::string_view name);

// The kind of compressed data the first bytes of a file begin, None for any other.
TCompression CompressionOf(std::string_view start);
// True when start is too short to tell but could still begin compressed data: the next bytes decide.
bool MayBeginCompressed(std::string_view start);

}  // namespace lecterna
