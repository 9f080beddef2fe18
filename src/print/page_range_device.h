#pragma once
// TPageRangeDevice: passes on only the pages of a job whose numbers lie in a range, so that a range of a
// chapter's pages is printed exactly as those pages look in the whole printout. Pages are told apart by
// the job's PageNo at each page begin; bytes of other pages are dropped. A failure of the target is the
// range device's failure too.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_device.h"
#include "print/print_job.h"

namespace lecterna {

struct TPageRange {
    std::int64_t First = std::numeric_limits<std::int64_t>::min();  // every page by default
    std::int64_t Last = std::numeric_limits<std::int64_t>::max();
    bool Holds(std::int64_t page) const { return page >= First && page <= Last; }
};

class TPageRangeDevice final : public TPrintDevice {
public:
    // Both target and job are borrowed and must outlive the device.
    TPageRangeDevice(TPrintDevice& target, const TPrintJob& job, TPageRange range);

    void BeginPage() override;
    void EndPage() override;
    void NextLine() override;
    // Passed on with the first page in the range after them.
    void BeginChapter(std::string_view title) override;
    void LabelPage(std::string_view label) override;
    // The target's, on a page in the range; dropped on any other.
    TPlainLines PlainLines() override;
    // The target's: the text reaches it as it takes it.
    void SetTextUtf8(bool on) override {
        TPrintDevice::SetTextUtf8(on);
        target_.SetTextUtf8(on);
    }
    bool TakesCp437() const override { return target_.TakesCp437(); }
    bool TakesStyles() const override { return target_.TakesStyles(); }
    // The target's, when the range holds every page.
    bool TakesWholePages() const override;
    void WritePages(std::string_view bytes, std::int64_t count) override { target_.WritePages(bytes, count); }
    void FinishPages() override { target_.FinishPages(); }

private:
    bool Active() const;
    TPrintDevice& target_;
    const TPrintJob& job_;
    TPageRange range_;
    std::vector<std::string> chapters_;  // not yet passed on
    std::string label_;
    bool labelled_ = false;
};

}  // namespace lecterna
