#include "book/chapter_source.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "objects/ascii_fold.h"
#include "system/files.h"

namespace lecterna {
namespace {

// Read to the end of the file, not to its stated size: files of /proc state 0. A file that ends before the
// size it had at opening was cut while it was read.
class TPlainSource final : public TChapterSource {
public:
    explicit TPlainSource(std::unique_ptr<TBufStream> file) : file_(std::move(file)), size_(file_->GetSize()) {}

    std::string_view Next() override {
        file_->Consume(pending_);
        pending_ = 0;
        if (ended_) return {};
        std::string_view chunk = file_->Peek();
        if (chunk.empty()) ended_ = true;
        pending_ = chunk.size();
        read_ += static_cast<std::int64_t>(chunk.size());
        return chunk;
    }
    bool Complete() const override { return file_->Status == stOk && !Cut(); }
    bool Plain() const override { return true; }
    std::string Reason() const override {
        if (file_->Status != stOk) return "it could not be read to its end (" + SystemErrorText(file_->ErrorInfo) + ")";
        return Cut() ? std::string(kChangedWhileRead) : std::string();
    }
    std::size_t ReadInto(char* out, std::size_t count) override {
        file_->Consume(pending_);
        pending_ = 0;
        if (ended_) return 0;
        const std::size_t n = file_->ReadSome(out, count);
        if (n == 0) ended_ = true;
        read_ += static_cast<std::int64_t>(n);
        return n;
    }

private:
    bool Cut() const { return ended_ && read_ < size_; }

    std::unique_ptr<TBufStream> file_;
    std::int64_t size_;
    std::int64_t read_ = 0;
    std::size_t pending_ = 0;  // bytes of the last chunk still to consume
    bool ended_ = false;
};

constexpr std::size_t kInflated = 65536;

class TGzipSource final : public TChapterSource {
public:
    explicit TGzipSource(std::unique_ptr<TChapterSource> raw) : plain_(std::move(raw)) {}
    ~TGzipSource() override {
        if (ready_) inflateEnd(&z_);
    }

    bool Start() {
        out_.reset(new (std::nothrow) char[kInflated]);
        if (!out_) return false;
        ready_ = inflateInit2(&z_, 15 + 16) == Z_OK;  // gzip wrapping only
        return ready_;
    }

    std::string_view Next() override {
        while (!done_) {
            if (z_.avail_in == 0) {
                std::string_view in = plain_->Next();
                if (in.empty()) {
                    done_ = true;
                    // Input ended inside a member, or before any.
                    if (plain_->Complete() && (inMember_ || !anyMember_)) reason_ = "the compressed data is cut short";
                    break;
                }
                z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
                z_.avail_in = static_cast<uInt>(in.size());
            }
            if (!inMember_) {
                // After a member only another member may follow; anything else ends the text.
                if (anyMember_ && z_.next_in[0] != 0x1F) {
                    z_.avail_in = 0;
                    while (!plain_->Next().empty()) {
                    }
                    done_ = true;
                    break;
                }
                inMember_ = anyMember_ = true;
            }
            z_.next_out = reinterpret_cast<Bytef*>(out_.get());
            z_.avail_out = static_cast<uInt>(kInflated);
            const int r = inflate(&z_, Z_NO_FLUSH);
            const std::size_t made = kInflated - z_.avail_out;
            if (r == Z_STREAM_END) {
                inMember_ = false;
                inflateReset(&z_);
            } else if (r == Z_MEM_ERROR) {
                reason_ = "not enough memory to unpack it";
                done_ = true;
            } else if (r != Z_OK && r != Z_BUF_ERROR) {
                reason_ = std::string("the compressed data is damaged (") + (z_.msg ? z_.msg : "bad data") + ")";
                done_ = true;
            }
            if (made > 0) return {out_.get(), made};
        }
        return {};
    }

    bool Complete() const override { return done_ && reason_.empty() && plain_->Complete(); }
    std::string Reason() const override { return reason_.empty() ? plain_->Reason() : reason_; }

private:
    std::unique_ptr<TChapterSource> plain_;
    z_stream z_{};
    std::unique_ptr<char[]> out_;
    bool ready_ = false;
    bool done_ = false;
    bool inMember_ = false;
    bool anyMember_ = false;
    std::string reason_;
};

// The unpacking the other compressed kinds share: input from the file in its chunks, output in a buffer of
// its own, and the same three reasons a text stops short as gzip's.
class TUnpackSource : public TChapterSource {
public:
    explicit TUnpackSource(std::unique_ptr<TChapterSource> raw) : plain_(std::move(raw)) {}

    bool Start() {
        out_.reset(new (std::nothrow) char[kInflated]);
        return out_ && Begin();
    }

    std::string_view Next() override {
        while (!done_) {
            if (in_.empty() && !atEnd_) {
                in_ = plain_->Next();
                if (in_.empty()) atEnd_ = true;
            }
            if (!inFrame_ && (in_.empty() || (anyFrame_ && !NextFrame(in_)))) {
                // The end, or after a frame something that is not another: that ends the text.
                if (!anyFrame_ && plain_->Complete()) reason_ = "the compressed data is cut short";
                while (!atEnd_ && !plain_->Next().empty()) {
                }
                done_ = true;
                break;
            }
            std::size_t made = 0;
            const bool hungry = in_.empty();
            inFrame_ = anyFrame_ = true;
            switch (Step(in_, out_.get(), kInflated, made)) {
                case TStep::FrameEnd: inFrame_ = false; break;
                case TStep::NoMemory:
                    reason_ = "not enough memory to unpack it";
                    done_ = true;
                    break;
                case TStep::Damaged:
                    reason_ = "the compressed data is damaged (" + damage_ + ")";
                    done_ = true;
                    break;
                case TStep::More:
                    if (hungry && made == 0) {  // the input ended inside a frame
                        if (plain_->Complete()) reason_ = "the compressed data is cut short";
                        done_ = true;
                    }
                    break;
            }
            if (made > 0) return {out_.get(), made};
        }
        return {};
    }

    bool Complete() const override { return done_ && reason_.empty() && plain_->Complete(); }
    std::string Reason() const override { return reason_.empty() ? plain_->Reason() : reason_; }

protected:
    enum class TStep { More, FrameEnd, Damaged, NoMemory };
    // Readies the decoder; false when it cannot be had.
    virtual bool Begin() = 0;
    // Unpacks from in (taking what it used off its front) into out, at most room bytes (made tells how many).
    // Damaged sets damage_ to what the library says.
    virtual TStep Step(std::string_view& in, char* out, std::size_t room, std::size_t& made) = 0;
    // After a frame ended, with in (not empty) to come: true when in starts another frame, the decoder readied
    // for it.
    virtual bool NextFrame(std::string_view in) = 0;
    std::string damage_;

private:
    std::unique_ptr<TChapterSource> plain_;
    std::unique_ptr<char[]> out_;
    std::string_view in_;
    bool atEnd_ = false;
    bool done_ = false;
    bool inFrame_ = false;
    bool anyFrame_ = false;
    std::string reason_;
};

constexpr std::string_view kXzMagic{
    "\xFD"
    "7zXZ\0",
    6};
constexpr std::string_view kZstdMagic{"\x28\xB5\x2F\xFD", 4};

class TXzSource final : public TUnpackSource {
public:
    using TUnpackSource::TUnpackSource;
    ~TXzSource() override { lzma_end(&z_); }

private:
    bool Begin() override { return lzma_stream_decoder(&z_, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; }
    TStep Step(std::string_view& in, char* out, std::size_t room, std::size_t& made) override {
        z_.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
        z_.avail_in = in.size();
        z_.next_out = reinterpret_cast<std::uint8_t*>(out);
        z_.avail_out = room;
        // Streams written one after another read as one text: the decoder is told where the input ends.
        const lzma_ret r = lzma_code(&z_, in.empty() ? LZMA_FINISH : LZMA_RUN);
        in.remove_prefix(in.size() - z_.avail_in);
        made = room - z_.avail_out;
        switch (r) {
            case LZMA_OK: return TStep::More;
            case LZMA_STREAM_END: return TStep::FrameEnd;
            case LZMA_MEM_ERROR:
            case LZMA_MEMLIMIT_ERROR: return TStep::NoMemory;
            case LZMA_BUF_ERROR: return TStep::More;  // no progress: the input ended inside a stream
            case LZMA_FORMAT_ERROR: damage_ = "not in the xz format"; return TStep::Damaged;
            case LZMA_OPTIONS_ERROR: damage_ = "unsupported options"; return TStep::Damaged;
            default: damage_ = "corrupt data"; return TStep::Damaged;
        }
    }
    bool NextFrame(std::string_view) override { return false; }  // the decoder takes every stream itself
    lzma_stream z_ = LZMA_STREAM_INIT;
};

class TBzip2Source final : public TUnpackSource {
public:
    using TUnpackSource::TUnpackSource;
    ~TBzip2Source() override {
        if (ready_) BZ2_bzDecompressEnd(&z_);
    }

private:
    bool Begin() override {
        ready_ = BZ2_bzDecompressInit(&z_, 0, 0) == BZ_OK;
        return ready_;
    }
    TStep Step(std::string_view& in, char* out, std::size_t room, std::size_t& made) override {
        z_.next_in = const_cast<char*>(in.data());
        z_.avail_in = static_cast<unsigned>(std::min<std::size_t>(in.size(), 1u << 30));
        const unsigned given = z_.avail_in;
        z_.next_out = out;
        z_.avail_out = static_cast<unsigned>(room);
        const int r = BZ2_bzDecompress(&z_);
        in.remove_prefix(given - z_.avail_in);
        made = room - z_.avail_out;
        switch (r) {
            case BZ_OK: return TStep::More;
            case BZ_STREAM_END: return TStep::FrameEnd;
            case BZ_MEM_ERROR: return TStep::NoMemory;
            case BZ_DATA_ERROR_MAGIC: damage_ = "not in the bzip2 format"; return TStep::Damaged;
            default: damage_ = "corrupt data"; return TStep::Damaged;
        }
    }
    bool NextFrame(std::string_view in) override {
        if (!in.starts_with("BZh")) return false;
        BZ2_bzDecompressEnd(&z_);
        z_ = bz_stream{};
        ready_ = BZ2_bzDecompressInit(&z_, 0, 0) == BZ_OK;
        return ready_;
    }
    bz_stream z_{};
    bool ready_ = false;
};

class TZstdSource final : public TUnpackSource {
public:
    using TUnpackSource::TUnpackSource;
    ~TZstdSource() override { ZSTD_freeDStream(z_); }

private:
    bool Begin() override {
        z_ = ZSTD_createDStream();
        return z_ && !ZSTD_isError(ZSTD_initDStream(z_));
    }
    TStep Step(std::string_view& in, char* out, std::size_t room, std::size_t& made) override {
        ZSTD_inBuffer input{in.data(), in.size(), 0};
        ZSTD_outBuffer output{out, room, 0};
        const std::size_t r = ZSTD_decompressStream(z_, &output, &input);
        in.remove_prefix(input.pos);
        made = output.pos;
        if (ZSTD_isError(r)) {
            if (ZSTD_getErrorCode(r) == ZSTD_error_memory_allocation) return TStep::NoMemory;
            damage_ = ZSTD_getErrorName(r);
            return TStep::Damaged;
        }
        return r == 0 ? TStep::FrameEnd : TStep::More;
    }
    bool NextFrame(std::string_view in) override { return in.starts_with(kZstdMagic); }
    ZSTD_DStream* z_ = nullptr;
};

// Whether bytes begin as bzip2 data does: "BZh", the block size, then the magic of a block or of the end.
bool Bzip2Start(std::string_view bytes) {
    if (bytes.size() < 10 || !bytes.starts_with("BZh") || bytes[3] < '1' || bytes[3] > '9') return false;
    const std::string_view magic = bytes.substr(4, 6);
    return magic == "\x31\x41\x59\x26\x53\x59" || magic == "\x17\x72\x45\x38\x50\x90";
}

template <class T>
std::unique_ptr<TChapterSource> Unpacking(std::unique_ptr<TChapterSource> raw) {
    std::unique_ptr<T> source(new (std::nothrow) T(std::move(raw)));
    if (!source || !source->Start()) return {};
    return source;
}

}  // namespace

TCompression CompressionOf(std::string_view start) {
    if (start.starts_with("\x1F\x8B")) return TCompression::Gzip;
    if (start.starts_with(kXzMagic)) return TCompression::Xz;
    if (start.starts_with(kZstdMagic)) return TCompression::Zstd;
    if (Bzip2Start(start)) return TCompression::Bzip2;
    return TCompression::None;
}

bool MayBeginCompressed(std::string_view start) {
    auto begins = [start](std::string_view magic) { return start.size() < magic.size() && magic.starts_with(start); };
    if (begins("\x1F\x8B") || begins(kXzMagic) || begins(kZstdMagic)) return true;
    // bzip2: "BZh", a digit, then the magic of a block or of the end; ten bytes in all.
    if (start.size() >= 10) return false;
    if (start.size() <= 3) return std::string_view("BZh").starts_with(start);
    if (!start.starts_with("BZh") || start[3] < '1' || start[3] > '9') return false;
    const std::string_view rest = start.substr(4);
    return std::string_view("\x31\x41\x59\x26\x53\x59").starts_with(rest) ||
           std::string_view("\x17\x72\x45\x38\x50\x90").starts_with(rest);
}

std::unique_ptr<TChapterSource> TChapterSource::Init(std::unique_ptr<TBufStream> file, bool gzip) {
    const TCompression kind = gzip ? TCompression::Gzip : CompressionOf(file->Peek());
    std::unique_ptr<TChapterSource> plain(new (std::nothrow) TPlainSource(std::move(file)));
    if (!plain || kind == TCompression::None) return plain;
    return Unpack(std::move(plain), kind);
}

std::unique_ptr<TChapterSource> TChapterSource::Unpack(std::unique_ptr<TChapterSource> raw, TCompression kind) {
    switch (kind) {
        case TCompression::None: return raw;
        case TCompression::Xz: return Unpacking<TXzSource>(std::move(raw));
        case TCompression::Bzip2: return Unpacking<TBzip2Source>(std::move(raw));
        case TCompression::Zstd: return Unpacking<TZstdSource>(std::move(raw));
        case TCompression::Gzip: break;
    }
    std::unique_ptr<TGzipSource> source(new (std::nothrow) TGzipSource(std::move(raw)));
    if (!source || !source->Start()) return {};
    return source;
}

std::size_t TChapterSource::ReadInto(char* out, std::size_t count) {
    // Next would invalidate bytes still held, so it is asked only when none are left. A 65536-byte
    // chunk read with count 50000 gives 50000, then 15536: a short count is not the end.
    if (held_.empty()) held_ = Next();
    const std::size_t n = std::min(count, held_.size());
    if (n > 0) std::memcpy(out, held_.data(), n);
    held_.remove_prefix(n);
    return n;
}

bool IsGzipName(std::string_view path) { return path.size() >= 3 && EqualNoCase(path.substr(path.size() - 3), ".gz"); }

std::size_t CompressedSuffix(std::string_view name) {
    for (std::string_view suffix :
         {std::string_view(".gz"), std::string_view(".xz"), std::string_view(".bz2"), std::string_view(".zst")})
        if (name.size() > suffix.size() && EqualNoCase(name.substr(name.size() - suffix.size()), suffix))
            return suffix.size();
    return 0;
}

}  // namespace lecterna
