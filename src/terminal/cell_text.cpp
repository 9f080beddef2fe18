#include "terminal/cell_text.h"

#include <map>
#include <mutex>
#include <vector>

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {
namespace {

struct TMarkTable {
    std::mutex lock;
    std::vector<std::u32string> runs{std::u32string()};  // index 0: no marks
    std::map<std::u32string, std::uint16_t> index;
};

TMarkTable& Table() {
    static TMarkTable table;
    return table;
}

}  // namespace

char32_t ShownChar(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return cp;
    if (cp < 0x20 || cp == 0x7F) return Cp437Glyph(static_cast<std::uint8_t>(cp));
    if (cp < 0xA0 || IsRawByteChar(cp)) return kReplacementChar;
    if (cp == 0xAD) return U'-';
    switch (KindOfChar(cp)) {
        case TCharKind::Format: return U'\u00B7';
        case TCharKind::Unassigned: return kReplacementChar;
        default: return cp;
    }
}

std::uint16_t JoinMark(std::uint16_t marks, char32_t mark) {
    TMarkTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (marks >= t.runs.size()) return marks;
    std::u32string run = t.runs[marks];
    if (static_cast<int>(run.size()) >= kMaxCellMarks) return marks;
    run.push_back(mark);
    auto found = t.index.find(run);
    if (found != t.index.end()) return found->second;
    if (t.runs.size() > 0xFFFF) return marks;
    auto added = static_cast<std::uint16_t>(t.runs.size());
    t.runs.push_back(run);
    t.index.emplace(std::move(run), added);
    return added;
}

std::u32string MarkRun(std::uint16_t marks) {
    if (marks == 0) return {};
    TMarkTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    return marks < t.runs.size() ? t.runs[marks] : std::u32string();
}

void AppendMarks(std::string& out, std::uint16_t marks) {
    if (marks == 0) return;
    TMarkTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (marks >= t.runs.size()) return;
    for (char32_t m : t.runs[marks]) AppendUtf8(out, m);
}

void AppendCellText(std::string& out, const TCell& cell) {
    if (cell.Continues()) return;
    if (cell.ch < 0x80)
        out += static_cast<char>(cell.ch);
    else
        AppendUtf8(out, cell.ch);
    AppendMarks(out, cell.marks);
}

}  // namespace lecterna
