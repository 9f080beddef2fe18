#include "book/info_links.h"

#include <algorithm>

#include "objects/ascii_fold.h"

namespace lecterna {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (Blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string OneSpaced(std::string_view s) {
    std::string out;
    for (char c : Trimmed(s)) {
        if (Blank(c) || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A reference parsed from text (after "*note" and its blanks, or after a menu's "* "): where its label
// ends and where the whole ends (byte offsets into text), and the node it names. Done is false when text
// ends before the reference does.
struct TParsed {
    bool Done = false;
    std::size_t LabelEnd = 0;
    std::size_t End = 0;
    std::string Node;
};

// The end of a node name from at: a tab, a comma, or a full stop before a blank or the end; for a menu
// (menu true) the end of text too. npos when text ends first (a reference that goes on in the next line).
std::size_t NodeEnd(std::string_view text, std::size_t at, bool menu) {
    // A node name in another manual begins with its parenthesised name, which may hold anything.
    if (at < text.size() && text[at] == '(') {
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) return std::string_view::npos;
        at = close + 1;
    }
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == ',') return i;
        if (c == '.' && (i + 1 == text.size() || Blank(text[i + 1]) || text[i + 1] == '\n' || text[i + 1] == ')'))
            return i;
    }
    return menu ? text.size() : std::string_view::npos;
}

TParsed ParseReference(std::string_view text, bool menu) {
    TParsed p;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return p;
    p.LabelEnd = colon;
    if (colon + 1 < text.size() && text[colon + 1] == ':') {
        p.Node = OneSpaced(text.substr(0, colon));
        p.End = colon + 2;
        p.Done = true;
        return p;
    }
    std::size_t at = colon + 1;
    while (at < text.size() && (Blank(text[at]) || text[at] == '\n')) ++at;
    if (at >= text.size()) return p;  // the node is in the next line
    const std::size_t end = NodeEnd(text, at, menu);
    if (end == std::string_view::npos) return p;
    p.Node = OneSpaced(text.substr(at, end - at));
    p.End = end;
    p.Done = !p.Node.empty();
    return p;
}

// The first "*note" (any case) from at on, followed by a blank or the end of text; npos for none.
std::size_t FindNote(std::string_view text, std::size_t at) {
    for (std::size_t i = text.find('*', at); i != std::string_view::npos; i = text.find('*', i + 1)) {
        if (!EqualNoCase(text.substr(i + 1, 4), "note")) continue;
        if (i + 5 == text.size() || Blank(text[i + 5]) || text[i + 5] == '\n') return i;
    }
    return std::string_view::npos;
}

// Past "*note" and the blanks after it.
std::size_t AfterNote(std::string_view text, std::size_t note) {
    std::size_t at = note + 5;
    while (at < text.size() && (Blank(text[at]) || text[at] == '\n')) ++at;
    return at;
}

void Add(std::vector<TTextLink>& links, std::int32_t line, std::size_t start, std::size_t end, TLinkTarget target) {
    if (end <= start || start > 0xFFFF) return;
    if (!links.empty() && links.back().Start + links.back().Length > start) return;  // never overlapping
    TTextLink link;
    link.Line = line;
    link.Start = static_cast<std::uint16_t>(start);
    link.Length = static_cast<std::uint16_t>(std::min<std::size_t>(end - start, 0xFFFF - start));
    link.Target = std::move(target);
    links.push_back(std::move(link));
}

// A reference begun in the line before and left open there that ends in line: its link, from the line's
// first character to the reference's end. That end, or 0 when the line before holds none left open.
std::size_t ContinuedFrom(std::string_view before, std::string_view line, std::string_view self, std::int32_t index,
                          std::vector<TTextLink>& links) {
    std::size_t open = std::string_view::npos;
    for (std::size_t at = FindNote(before, 0); at != std::string_view::npos; at = FindNote(before, at + 1))
        if (!ParseReference(before.substr(AfterNote(before, at)), false).Done) open = at;
    if (open == std::string_view::npos) return 0;
    std::size_t indent = 0;
    while (indent < line.size() && Blank(line[indent])) ++indent;
    std::string joined(Trimmed(before.substr(AfterNote(before, open))));
    joined += ' ';
    const std::size_t from = joined.size();
    joined += line.substr(indent);
    const TParsed p = ParseReference(joined, false);
    if (!p.Done || p.End <= from) return 0;
    const std::size_t end = indent + (p.End - from);
    Add(links, index, indent, end, InfoNodeTarget(p.Node, self));
    return end;
}

// The line an index entry leads to, from its "(line N)" in rest of its line or alone in the next: N counts
// the node's lines from its header as 1, and the entry names the line below the item it indexes, so the
// item shows on top two lines above N's text line. 0 without one.
std::int32_t IndexLine(std::string_view rest, std::string_view after) {
    std::size_t at = rest.find("(line ");
    if (at == std::string_view::npos) {
        rest = Trimmed(after);
        at = rest.starts_with("(line ") ? 0 : std::string_view::npos;
    }
    if (at == std::string_view::npos) return 0;
    std::int32_t n = 0;
    for (std::size_t i = at + 6; i < rest.size() && n < 1000000; ++i) {
        if (rest[i] == ' ') continue;
        if (rest[i] < '0' || rest[i] > '9') break;
        n = n * 10 + (rest[i] - '0');
    }
    return std::max(n - 3, 0);
}

}  // namespace

TLinkTarget InfoNodeTarget(std::string_view spec, std::string_view self) {
    TLinkTarget target;
    std::string node = OneSpaced(spec);
    if (!node.empty() && node.front() == '(') {
        const std::size_t close = node.find(')');
        if (close != std::string::npos) {
            std::string manual = OneSpaced(std::string_view(node).substr(1, close - 1));
            node = OneSpaced(std::string_view(node).substr(close + 1));
            if (!EqualNoCase(manual, self)) target.Book = std::string(kInfoScheme) + manual;
        }
    }
    target.Chapter = node;
    return target;
}

void FindInfoLinks(std::string_view before, std::string_view line, std::string_view after, std::string_view self,
                   std::int32_t lineIndex, std::vector<TTextLink>& links) {
    std::size_t from = before.empty() ? 0 : ContinuedFrom(before, line, self, lineIndex, links);
    // A menu entry: "* " at the start of the line, its label the link.
    if (from == 0 && line.size() > 2 && line[0] == '*' && line[1] == ' ' && !line.starts_with("* Menu:")) {
        std::string_view body = line.substr(2);
        TParsed p = ParseReference(body, true);
        if (!p.Done && p.LabelEnd > 0) {
            // "* Label:" with the node in the next line, as long index entries are.
            std::string joined(body);
            joined += ' ';
            joined += Trimmed(after);
            p = ParseReference(joined, true);
        }
        if (p.Done) {
            TLinkTarget target = InfoNodeTarget(p.Node, self);
            target.Line = IndexLine(line.substr(2 + std::min(p.End, body.size())), after);
            Add(links, lineIndex, 2, 2 + p.LabelEnd, std::move(target));
            from = 2 + p.LabelEnd;
        }
    }
    for (std::size_t note = FindNote(line, from); note != std::string_view::npos; note = FindNote(line, note + 1)) {
        const std::size_t body = AfterNote(line, note);
        TParsed p = ParseReference(line.substr(body), false);
        if (p.Done) {
            std::size_t end = body + p.End;
            Add(links, lineIndex, note, end, InfoNodeTarget(p.Node, self));
            note = end - 1;
            continue;
        }
        // Going on in the next line: the link runs to this line's end.
        std::string joined(line.substr(body));
        joined += ' ';
        joined += Trimmed(after);
        p = ParseReference(joined, false);
        if (p.Done) {
            std::size_t end = line.size();
            while (end > note && (Blank(line[end - 1]) || line[end - 1] == '\r')) --end;
            Add(links, lineIndex, note, end, InfoNodeTarget(p.Node, self));
        }
        break;
    }
}

std::string InfoHeaderField(std::string_view header, std::string_view field) {
    for (std::size_t at = 0; (at = header.find(field, at)) != std::string_view::npos; at += field.size()) {
        const bool starts = at == 0 || Blank(header[at - 1]) || header[at - 1] == ',';
        if (!starts || header.substr(at + field.size(), 1) != ":") continue;
        std::string_view rest = header.substr(at + field.size() + 1);
        std::size_t end = 0;
        if (!Trimmed(rest).empty() && Trimmed(rest).front() == '(') end = rest.find(')');
        end = rest.find_first_of(",\t", end == std::string_view::npos ? 0 : end);
        return OneSpaced(rest.substr(0, end));
    }
    return {};
}

}  // namespace lecterna
