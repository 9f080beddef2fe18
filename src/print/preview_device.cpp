#include "print/preview_device.h"

#include <memory>

namespace lecterna {

namespace {

// Collects the characters of the line being written into a string the device points it at.
class TLineStream : public TPrintStream {
public:
    std::string* Target = nullptr;

protected:
    int Put(const char* bytes, std::size_t count) override {
        if (Target) Target->append(bytes, count);
        return 0;
    }
};

}  // namespace

TPreviewDevice::TPreviewDevice(std::int64_t maxPages)
    : TPrintDevice(std::make_unique<TLineStream>()), maxPages_(maxPages) {}

std::string& TPreviewDevice::Line() { return pages_.back().back(); }

void TPreviewDevice::BeginPage() {
    TPrintDevice::BeginPage();
    keeping_ = static_cast<std::int64_t>(pages_.size()) < maxPages_;
    if (keeping_) {
        pages_.emplace_back(1);
        static_cast<TLineStream&>(*Stream).Target = &Line();
    }
}

void TPreviewDevice::EndPage() {
    // The form feed goes nowhere: the page ends here, and the line begun after the last line end is empty.
    static_cast<TLineStream&>(*Stream).Target = nullptr;
    TPrintDevice::EndPage();
    if (keeping_ && pages_.back().size() > 1 && pages_.back().back().empty()) pages_.back().pop_back();
    keeping_ = false;
}

void TPreviewDevice::NextLine() {
    if (!keeping_) return;
    pages_.back().emplace_back();
    static_cast<TLineStream&>(*Stream).Target = &Line();
}

TPlainLines TPreviewDevice::PlainLines() {
    if (keeping_) return {};
    return {nullptr, true};
}

}  // namespace lecterna
