#include "book/chapter_source.h"

#include <zlib.h>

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
    explicit TGzipSource(std::unique_ptr<TBufStream> file) : plain_(std::move(file)) {}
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
                std::string_view in = plain_.Next();
                if (in.empty()) {
                    done_ = true;
                    // Input ended inside a member, or before any.
                    if (plain_.Complete() && (inMember_ || !anyMember_)) reason_ = "the compressed data is cut short";
                    break;
                }
                z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
                z_.avail_in = static_cast<uInt>(in.size());
            }
            if (!inMember_) {
                // After a member only another member may follow; anything else ends the text.
                if (anyMember_ && z_.next_in[0] != 0x1F) {
                    z_.avail_in = 0;
                    while (!plain_.Next().empty()) {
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

    bool Complete() const override { return done_ && reason_.empty() && plain_.Complete(); }
    std::string Reason() const override { return reason_.empty() ? plain_.Reason() : reason_; }

private:
    TPlainSource plain_;
    z_stream z_{};
    std::unique_ptr<char[]> out_;
    bool ready_ = false;
    bool done_ = false;
    bool inMember_ = false;
    bool anyMember_ = false;
    std::string reason_;
};

}  // namespace

std::unique_ptr<TChapterSource> TChapterSource::Init(std::unique_ptr<TBufStream> file, bool gzip) {
    if (!gzip) {
        std::unique_ptr<TChapterSource> plain(new (std::nothrow) TPlainSource(std::move(file)));
        return plain;
    }
    std::unique_ptr<TGzipSource> source(new (std::nothrow) TGzipSource(std::move(file)));
    if (!source || !source->Start()) return {};
    return source;
}

std::size_t TChapterSource::ReadInto(char* out, std::size_t count) {
    if (held_.empty()) held_ = Next();
    const std::size_t n = std::min(count, held_.size());
    if (n > 0) std::memcpy(out, held_.data(), n);
    held_.remove_prefix(n);
    return n;
}

bool IsGzipName(std::string_view path) { return path.size() >= 3 && EqualNoCase(path.substr(path.size() - 3), ".gz"); }

}  // namespace lecterna
