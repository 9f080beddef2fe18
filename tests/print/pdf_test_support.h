#pragma once
// Reading a PDF back with poppler's tools (pdfinfo, pdftotext, pdffonts) and qpdf, for the PDF tests: its
// page count, each page's text as pdftotext lays it out, its fonts, outline and page labels. Each tool
// is found on PATH; a test without one skips, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "system/process.h"

namespace lecterna::testing {

inline std::string ToolOutput(const std::string& tool, const std::vector<std::string>& args) {
    const std::string path = FindProgram(tool);
    if (path.empty()) return {};
    return RunProgram(path, args, -1).Output;
}

inline bool HaveTool(const std::string& tool) { return !FindProgram(tool).empty(); }

// The skip for a missing tool, as the run's list of skipped tests shows it.
#define LECTERNA_NEED_TOOL(tool) \
    if (!::lecterna::testing::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (poppler-utils, qpdf)"

// "Pages:" of pdfinfo; -1 when it tells none.
inline long PdfPages(const std::string& pdf) {
    std::smatch m;
    const std::string info = ToolOutput("pdfinfo", {pdf});
    static const std::regex pages("Pages: +([0-9]+)");
    return std::regex_search(info, m, pages) ? std::stol(m[1]) : -1;
}

// The width of one column: the median over the first page's words of three characters and more of the
// width of the box pdftotext gives the word over its length (a word set in another font is off the grid).
inline double PdfPitch(const std::string& pdf) {
    const std::string html = ToolOutput("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    static const std::regex word("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]+)</word>");
    std::vector<double> pitches;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
        const std::string text = (*it)[3];
        std::size_t chars = 0;
        for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
        if (chars >= 3) pitches.push_back((std::stod((*it)[2]) - std::stod((*it)[1])) / static_cast<double>(chars));
    }
    if (pitches.empty()) return 6;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

// The pages' text from pdftotext -layout, set on the grid of the PDF's own column width.
inline std::vector<std::string> PdfPageTexts(const std::string& pdf, const std::string& folder) {
    const std::string out = folder + "/text.txt";
    char pitch[32];
    std::snprintf(pitch, sizeof pitch, "%.4f", PdfPitch(pdf));
    ToolOutput("pdftotext", {"-layout", "-fixed", pitch, "-enc", "UTF-8", pdf, out});
    const std::string text = ReadFile(out);
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    if (start < text.size() && text.find_first_not_of("\n", start) != std::string::npos)
        pages.push_back(text.substr(start));
    return pages;
}

// A page's lines as both sides can give them: trailing blanks cut, runs of empty lines as one, none at
// the top or the bottom, and the indent that every line shares taken off (a PDF page has no columns
// before its leftmost character).
inline std::vector<std::string> Comparable(const std::vector<std::string>& raw) {
    std::vector<std::string> lines;
    for (std::string line : raw) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line.empty() && (lines.empty() || lines.back().empty())) continue;
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t indent = std::string::npos;
    for (const std::string& l : lines)
        if (!l.empty()) indent = std::min(indent, l.find_first_not_of(' '));
    if (indent != std::string::npos)
        for (std::string& l : lines) l = l.empty() ? l : l.substr(indent);
    return lines;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// qpdf's JSON of the outline titles and the page labels, each label as "index:prefix:style:start".
inline std::string QpdfJson(const std::string& pdf) {
    return ToolOutput("qpdf", {"--json", "--json-key=pagelabels", "--json-key=outlines", pdf});
}

inline std::vector<std::string> OutlineTitles(const std::string& json) {
    std::vector<std::string> titles;
    static const std::regex title("\"title\": \"([^\"]*)\"");
    for (std::sregex_iterator it(json.begin(), json.end(), title), end; it != end; ++it) titles.push_back((*it)[1]);
    return titles;
}

// "0 i", "2 D1" ...: each label range's first page index and its prefix, or D and the first number.
inline std::vector<std::string> PageLabelRanges(const std::string& json) {
    std::vector<std::string> ranges;
    static const std::regex range(
        "\"index\": ([0-9]+),\\s*\"label\": \\{\\s*(\"/P\": \"u:([^\"]*)\"|\"/S\": \"/D\",\\s*\"/St\": ([0-9]+))");
    for (std::sregex_iterator it(json.begin(), json.end(), range), end; it != end; ++it) {
        const std::string index = (*it)[1];
        ranges.push_back(index + " " + ((*it)[3].matched ? std::string((*it)[3]) : "D" + std::string((*it)[4])));
    }
    return ranges;
}

}  // namespace lecterna::testing
