#pragma once
// The history lists: for each history id (0 to 255) the texts entered in the input lines that carry it,
// the most recent first, kept for the run of the program (in memory only). A text already in the list
// moves to the front instead of being stored twice; empty texts are not stored; each list keeps at most
// kHistoryMax entries, dropping the oldest.
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

inline constexpr int kHistoryMax = 32;

void HistoryAdd(std::uint8_t id, std::string_view text);
int HistoryCount(std::uint8_t id);
// Entry index (0 the most recent) of list id; "" for an index out of range.
std::string HistoryStr(std::uint8_t id, int index);
// Empties every list (for tests and a fresh start).
void ClearHistory();

}  // namespace lecterna
