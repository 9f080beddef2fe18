#include "print/page_range_device.h"

#include <cerrno>

namespace lecterna {
namespace {

// Forwards to the target's stream while its page is in the range.
class TRangeStream : public TPrintStream {
public:
    explicit TRangeStream(TPrintDevice& target) : target_(target) {}
    bool Active = false;

protected:
    int Put(const char* bytes, std::size_t count) override {
        if (!Active) return 0;
        TPrintStream& out = *target_.GetStream();
        out.Write(bytes, count);
        // 0 means success here, so EIO stands in when the target failed without an error code.
        return out.Status == stOk ? 0 : (out.ErrorInfo ? out.ErrorInfo : EIO);
    }

private:
    TPrintDevice& target_;
};

}  // namespace

TPageRangeDevice::TPageRangeDevice(TPrintDevice& target, const TPrintJob& job, TPageRange range)
    : TPrintDevice(std::make_unique<TRangeStream>(target)), target_(target), job_(job), range_(range) {}

bool TPageRangeDevice::Active() const { return static_cast<const TRangeStream&>(*Stream).Active; }

void TPageRangeDevice::BeginPage() {
    bool active = range_.Holds(job_.PageNo);
    static_cast<TRangeStream&>(*Stream).Active = active;
    if (active) {
        for (const std::string& title : chapters_) target_.BeginChapter(title);
        chapters_.clear();
        if (labelled_) target_.LabelPage(label_);
        target_.BeginPage();
    }
    labelled_ = false;
}

void TPageRangeDevice::BeginChapter(std::string_view title) { chapters_.emplace_back(title); }

void TPageRangeDevice::LabelPage(std::string_view label) {
    label_ = std::string(label);
    labelled_ = true;
}

void TPageRangeDevice::EndPage() {
    if (Active()) target_.EndPage();
    // Cleared last, because Active() decides above whether the target ends its page.
    static_cast<TRangeStream&>(*Stream).Active = false;
}

void TPageRangeDevice::NextLine() {
    if (Active()) target_.NextLine();
}

bool TPageRangeDevice::TakesWholePages() const {
    return range_.First == TPageRange().First && range_.Last == TPageRange().Last && target_.TakesWholePages();
}

TPlainLines TPageRangeDevice::PlainLines() { return Active() ? target_.PlainLines() : TPlainLines{nullptr, true}; }

}  // namespace lecterna
