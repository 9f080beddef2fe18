#include "app/reading/page_span.h"

#include <memory>

#include "book/text_utils.h"
#include "print/chapter_print_job.h"
#include "print/page_number.h"

namespace lecterna {

namespace {

bool ParseDecimal(std::string_view text, std::int64_t& page) {
    if (text.empty() || text.size() > 18) return false;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    page = n;
    return true;
}

int RomanDigit(char c) {
    switch (c) {
        case 'i': return 1;
        case 'v': return 5;
        case 'x': return 10;
        case 'l': return 50;
        case 'c': return 100;
        case 'd': return 500;
        case 'm': return 1000;
        default: return 0;
    }
}

// Sums the numerals (a smaller one before a larger one subtracts), then accepts only the form the
// printout writes for that number, so "iiii" or "ic" are refused.
bool ParseRoman(std::string_view text, std::int64_t& page) {
    if (text.empty() || text.size() > 15) return false;
    const std::string lower = [&] {
        std::string s(text);
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    }();
    std::int64_t n = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const int d = RomanDigit(lower[i]);
        if (d == 0) return false;
        const int next = i + 1 < lower.size() ? RomanDigit(lower[i + 1]) : 0;
        n += d < next ? -d : d;
    }
    if (n < 1 || n > 3999 || RomanPageNumber(n) != lower) return false;
    page = n;
    return true;
}

}  // namespace

TPageSpan ChapterPageSpan(PChapter chapter, PBook book) {
    TPageSpan span;
    std::unique_ptr<TChapterPrintJob> job = TChapterPrintJob::Init(chapter, book);
    if (!job) return span;
    span.First = job->PageNo;
    span.Roman = chapter->GetBoolean("PageNumbers") && UpperCase(chapter->GetString("PageNumberStyle")) == "ROMAN";
    TPrintDevice device(std::make_unique<TNullPrintStream>());
    job->Device = &device;
    job->Run();
    span.Pages = device.Pages();
    return span;
}

std::string PageLabel(std::int64_t page, bool roman) {
    if (roman && page >= 1 && page <= 3999) return RomanPageNumber(page);
    return std::to_string(page);
}

bool ParsePageNumber(std::string_view text, std::int64_t& page) {
    const std::string trimmed = Trim(text);
    return ParseDecimal(trimmed, page) || ParseRoman(trimmed, page);
}

}  // namespace lecterna
