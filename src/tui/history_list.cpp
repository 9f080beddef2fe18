/*
 * Stores recent texts in a table of lists indexed directly by history id, so every 8-bit id has a
 * valid slot and needs no range check.
 */
#include "tui/history_list.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lecterna {

namespace {

// Vectors, since an empty one takes no memory: 256 empty deques were 150 KB at every start.
std::array<std::vector<std::string>, 256>& Lists() {
    // Built on first use, so a call during static initialisation also finds it ready.
    static std::array<std::vector<std::string>, 256> lists;
    return lists;
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view text) {
    if (text.empty()) return;
    auto& list = Lists()[id];
    auto it = std::find(list.begin(), list.end(), text);
    // Removing the old copy keeps the texts unique: adding b to {a, b} gives {b, a}.
    if (it != list.end()) list.erase(it);
    list.emplace(list.begin(), text);
    while (static_cast<int>(list.size()) > kHistoryMax) list.pop_back();
}

int HistoryCount(std::uint8_t id) { return static_cast<int>(Lists()[id].size()); }

std::string HistoryStr(std::uint8_t id, int index) {
    const auto& list = Lists()[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

void ClearHistory() {
    for (auto& list : Lists()) list.clear();
}

}  // namespace lecterna
