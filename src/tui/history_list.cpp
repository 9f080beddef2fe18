#include "tui/history_list.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lecterna {

namespace {

struct TEntry {
    std::string Text;
    std::uint16_t Tag = 0;
};

// Vectors, since an empty one takes no memory: 256 empty deques were 150 KB at every start.
std::array<std::vector<TEntry>, 256>& Lists() {
    static std::array<std::vector<TEntry>, 256> lists;
    return lists;
}

std::vector<TEntry>::iterator Find(std::vector<TEntry>& list, std::string_view text) {
    return std::find_if(list.begin(), list.end(), [&](const TEntry& e) { return e.Text == text; });
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view text, std::optional<std::uint16_t> tag) {
    if (text.empty()) return;
    auto& list = Lists()[id];
    auto it = Find(list, text);
    TEntry entry{std::string(text), tag.value_or(it != list.end() ? it->Tag : 0)};
    if (it != list.end()) list.erase(it);
    list.insert(list.begin(), std::move(entry));
    while (static_cast<int>(list.size()) > kHistoryMax) list.pop_back();
}

int HistoryCount(std::uint8_t id) { return static_cast<int>(Lists()[id].size()); }

std::string HistoryStr(std::uint8_t id, int index) {
    const auto& list = Lists()[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)].Text;
}

std::uint16_t HistoryTag(std::uint8_t id, int index) {
    const auto& list = Lists()[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    return list[static_cast<std::size_t>(index)].Tag;
}

std::uint16_t HistoryTagOf(std::uint8_t id, std::string_view text) {
    auto& list = Lists()[id];
    auto it = Find(list, text);
    return it != list.end() ? it->Tag : 0;
}

void ClearHistory() {
    for (auto& list : Lists()) list.clear();
}

}  // namespace lecterna
