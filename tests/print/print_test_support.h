#pragma once
// Helpers for the print tests: a text of PStrings to print, page settings, a job kind that marks its
// header and footer, and a reader that turns device bytes back into pages and lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/collection.h"
#include "objects/pstring.h"
#include "print/collection_print_job.h"

namespace lecterna::testing {

// A TCollection that owns PString items (nullptr for an empty line).
class TTextList : public TCollection {
public:
    explicit TTextList(const std::vector<std::string>& lines) : TCollection(16, 16) {
        for (const auto& l : lines) Insert(NewStr(l));
    }
    ~TTextList() override { FreeAll(); }
    void FreeItem(void* item) override { DisposeStr(static_cast<PString>(item)); }
};

// A job's page settings, for tables of cases.
struct TGeometry {
    std::uint32_t options = 0;
    int top = 0, bottom = 66, left = 0, right = 80, linesPerPage = 66;
};

inline void Apply(TPrintJob& job, const TGeometry& g) {
    job.Options = g.options;
    job.MarginTop = static_cast<std::uint8_t>(g.top);
    job.MarginBottom = static_cast<std::uint8_t>(g.bottom);
    job.MarginLeft = static_cast<std::uint8_t>(g.left);
    job.MarginRight = static_cast<std::uint8_t>(g.right);
    job.LinesPerPage = static_cast<std::uint8_t>(g.linesPerPage);
}

// Lines "t0" .. "t<n-1>".
inline std::vector<std::string> NumberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("t" + std::to_string(i));
    return lines;
}

// A collection job whose header reads "HEAD" and whose footer starts with "FOOT".
class TMarkedJob : public TCollectionPrintJob {
public:
    static std::unique_ptr<TMarkedJob> Init(PCollection list) {
        std::unique_ptr<TMarkedJob> job(new TMarkedJob);
        if (!job->InitCollection(list)) return nullptr;
        return job;
    }
    void PrintHeader() override {
        WriteChars("HEAD");
        TCollectionPrintJob::PrintHeader();
    }
    void PrintFooter() override {
        WriteChars("FOOT");
        TCollectionPrintJob::PrintFooter();
    }
};

// Device bytes split at form feeds into pages and at CR LF into lines. A page's line list ends with the
// text after its last CR LF only when that text is not empty (it never is in sound output).
inline std::vector<std::vector<std::string>> SplitPages(const std::string& bytes) {
    std::vector<std::vector<std::string>> pages;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t ff = bytes.find('\f', start);
        std::string page = bytes.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
        std::vector<std::string> lines;
        std::size_t ls = 0;
        for (std::size_t e; (e = page.find("\r\n", ls)) != std::string::npos; ls = e + 2)
            lines.push_back(page.substr(ls, e - ls));
        if (ls < page.size()) lines.push_back(page.substr(ls));
        pages.push_back(lines);
        if (ff == std::string::npos) break;
        start = ff + 1;
    }
    return pages;
}

}  // namespace lecterna::testing
