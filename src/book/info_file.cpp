#include "book/info_file.h"

#include <unordered_set>

namespace lecterna {

namespace {

constexpr char kSeparator = '\x1f';

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// A separator at at: its length (0x1F, an optional form feed, a newline), or 0 when none is there.
std::size_t SeparatorAt(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size() || bytes[at] != kSeparator) return 0;
    std::size_t i = at + 1;
    if (i < bytes.size() && bytes[i] == '\f') ++i;
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') return i + 1 - at;
    return 0;
}

// The value of a "Node:" field of a header line; empty when it has none.
std::string NodeName(std::string_view header) {
    std::size_t at = 0;
    for (;;) {
        at = header.find("Node:", at);
        if (at == std::string_view::npos) return {};
        if (at == 0 || header[at - 1] == ' ' || header[at - 1] == '\t' || header[at - 1] == ',') break;
        at += 5;
    }
    std::string_view rest = header.substr(at + 5);
    rest = rest.substr(0, rest.find_first_of(",\t"));
    return std::string(Trimmed(rest));
}

// Calls line for each line of block (without its line end).
template <typename F>
void EachLine(std::string_view block, F&& line) {
    while (!block.empty()) {
        std::size_t end = block.find('\n');
        line(block.substr(0, end));
        if (end == std::string_view::npos) break;
        block.remove_prefix(end + 1);
    }
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void ReadIndirect(std::string_view block, TInfoFile& file) {
    EachLine(block, [&](std::string_view raw) {
        std::string_view line = Trimmed(raw);
        std::size_t colon = line.rfind(':');
        if (line.empty() || colon == std::string_view::npos || colon == 0) return;
        if (!AllDigits(Trimmed(line.substr(colon + 1)))) return;
        file.Parts.emplace_back(Trimmed(line.substr(0, colon)));
    });
}

void ReadTagTable(std::string_view block, TInfoFile& file) {
    file.HasTagTable = true;
    EachLine(block, [&](std::string_view raw) {
        std::string_view line = Trimmed(raw);
        if (line.empty() || line == "(Indirect)") return;
        const std::size_t mark = line.find('\x7f');
        const bool entry = (StartsWith(line, "Node:") || StartsWith(line, "Ref:")) && mark != std::string_view::npos &&
                           AllDigits(line.substr(mark + 1));
        if (!entry) {
            file.TagTableDamaged = true;
            return;
        }
        if (StartsWith(line, "Node:")) file.Tagged.emplace_back(Trimmed(line.substr(5, mark - 5)));
    });
}

}  // namespace

TInfoFile ParseInfoFile(std::string_view bytes) {
    TInfoFile file;
    bool inTagTable = false;  // a tag table was begun and its "End Tag Table" not yet seen
    auto findNext = [&](std::size_t from) {
        for (std::size_t i = bytes.find(kSeparator, from); i != std::string_view::npos;
             i = bytes.find(kSeparator, i + 1))
            if (SeparatorAt(bytes, i)) return i;
        return std::string_view::npos;
    };
    std::size_t next = findNext(0);
    while (next != std::string_view::npos) {
        const std::size_t at = next + SeparatorAt(bytes, next);
        next = findNext(at);
        const std::size_t blockEnd = next == std::string_view::npos ? bytes.size() : next;
        std::string_view block = bytes.substr(at, blockEnd - at);
        std::size_t headerEnd = block.find('\n');
        std::string_view header = block.substr(0, headerEnd);
        std::string_view body = headerEnd == std::string_view::npos ? std::string_view() : block.substr(headerEnd + 1);
        std::string_view first = Trimmed(header);
        if (StartsWith(first, "Indirect:")) {
            ReadIndirect(body, file);
        } else if (StartsWith(first, "Tag Table:")) {
            inTagTable = true;
            ReadTagTable(body, file);
        } else if (StartsWith(first, "End Tag Table")) {
            inTagTable = false;
        } else if (std::string name = NodeName(header); !name.empty()) {
            const std::size_t begin = headerEnd == std::string_view::npos ? blockEnd : at + headerEnd + 1;
            file.Nodes.push_back({std::move(name), 0, begin, blockEnd});
        }
    }
    if (inTagTable) file.TagTableDamaged = true;
    // A whole manual's tag table names its own nodes; one it names that no separator begins is damage.
    if (file.HasTagTable && !file.TagTableDamaged && file.Parts.empty()) {
        std::unordered_set<std::string> names;
        for (const TInfoNode& node : file.Nodes) names.insert(node.Name);
        for (const std::string& tagged : file.Tagged)
            if (!names.count(tagged)) {
                file.TagTableDamaged = true;
                break;
            }
    }
    return file;
}

TInfoManual ReadInfoManual(std::string bytes, TInfoPartReader readPart) {
    TInfoManual manual;
    manual.Bytes.push_back(std::move(bytes));
    TInfoFile main = ParseInfoFile(manual.Bytes[0]);
    manual.Nodes = std::move(main.Nodes);
    for (const std::string& name : main.Parts) {
        std::string part;
        if (!readPart(name, part)) {
            manual.Problems.push_back("Part " + name + " of the manual cannot be read; its nodes are missing.");
            continue;
        }
        manual.Bytes.push_back(std::move(part));
        TInfoFile file = ParseInfoFile(manual.Bytes.back());
        for (TInfoNode& node : file.Nodes) {
            node.Part = manual.Bytes.size() - 1;
            manual.Nodes.push_back(std::move(node));
        }
    }
    if (main.TagTableDamaged) manual.Problems.emplace_back(kInfoTagTableDamaged);
    if (manual.Nodes.empty()) manual.Problems.emplace_back("The manual holds no node.");
    return manual;
}

std::string_view InfoNodeText(const TInfoManual& manual, const TInfoNode& node) {
    if (node.Part >= manual.Bytes.size()) return {};
    std::string_view bytes = manual.Bytes[node.Part];
    if (node.Begin > node.End || node.End > bytes.size()) return {};
    return bytes.substr(node.Begin, node.End - node.Begin);
}

}  // namespace lecterna
