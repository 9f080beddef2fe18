#include "tui/static_text_layout.h"

#include "objects/utf8_text.h"

namespace lecterna {
namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Skips one line break (CR LF counts as one) at pos.
std::size_t SkipBreak(std::string_view s, std::size_t pos) {
    if (pos < s.size() && s[pos] == '\r') {
        ++pos;
        if (pos < s.size() && s[pos] == '\n') ++pos;
    } else if (pos < s.size() && s[pos] == '\n') {
        ++pos;
    }
    return pos;
}

}  // namespace

std::vector<TTextLine> LayoutStaticText(std::string_view s, int width) {
    std::vector<TTextLine> lines;
    if (width < 1) return lines;
    const std::size_t w = static_cast<std::size_t>(width);
    std::size_t pos = 0;
    bool centre = false;
    bool lineStart = true;  // at the start of a line that a break began
    while (pos < s.size()) {
        if (lineStart && s[pos] == kCentreMark) {
            centre = true;
            ++pos;
        }
        // As many characters as fit in the width (UTF-8: columns, not bytes).
        std::size_t end = pos;
        while (end < s.size() && !IsBreak(s[end]) && static_cast<unsigned char>(s[end]) < 0x80 && end - pos < w) ++end;
        if (end < s.size() && !IsBreak(s[end]) && static_cast<unsigned char>(s[end]) >= 0x80) {
            std::size_t stop = s.find_first_of("\r\n", pos);
            std::string_view rest = s.substr(pos, stop == std::string_view::npos ? std::string_view::npos : stop - pos);
            end = pos + FitBytes(rest, w);
        }
        std::size_t next = end;
        bool hardBreak = end >= s.size() || IsBreak(s[end]);
        if (!hardBreak && s[end] != ' ') {
            // The line is full in the middle of a word: go back to the last blank, if there is one.
            std::size_t blank = end;
            while (blank > pos && s[blank - 1] != ' ') --blank;
            if (blank > pos) end = next = blank;
        }
        std::size_t textEnd = end;
        while (textEnd > pos && s[textEnd - 1] == ' ' && !hardBreak) --textEnd;
        TTextLine line;
        line.text = std::string(s.substr(pos, textEnd - pos));
        if (centre) line.indent = (width - static_cast<int>(TextColumns(line.text))) / 2;
        lines.push_back(std::move(line));
        pos = next;
        if (!hardBreak) {
            while (pos < s.size() && s[pos] == ' ') ++pos;  // blanks at a wrap are not carried over
            lineStart = false;
            if (pos >= s.size() || !IsBreak(s[pos])) continue;
        }
        // A line break (also one that follows a wrap) ends the paragraph and its centring.
        pos = SkipBreak(s, pos);
        centre = false;
        lineStart = true;
    }
    return lines;
}

}  // namespace lecterna
