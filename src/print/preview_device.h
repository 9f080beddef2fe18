#pragma once
// TPreviewDevice: a print device that keeps the laid-out pages as lines of text, for a print preview that
// shows exactly what the job sends: each page's lines (margins, header, footer and page numbers as the
// job wrote them, without line ends and form feeds), page after page. Only the first MaxPages pages are
// kept; the later ones are counted.
#include <cstdint>
#include <string>
#include <vector>

#include "print/print_device.h"

namespace lecterna {

class TPreviewDevice final : public TPrintDevice {
public:
    explicit TPreviewDevice(std::int64_t maxPages);

    void BeginPage() override;
    void EndPage() override;
    void NextLine() override;
    // Dropped on a page past the kept ones; the kept ones go through the hooks.
    TPlainLines PlainLines() override;

    // The kept pages, each its lines in order.
    const std::vector<std::vector<std::string>>& KeptPages() const { return pages_; }

private:
    std::string& Line();
    std::vector<std::vector<std::string>> pages_;
    std::int64_t maxPages_;
    bool keeping_ = false;
};

}  // namespace lecterna
