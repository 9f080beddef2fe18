#pragma once
// The history lists: for each history id (0 to 255) the texts entered in the input lines that carry it,
// the most recent first, kept for the run of the program (in memory only). A text already in the list
// moves to the front instead of being stored twice; empty texts are not stored; each list keeps at most
// kHistoryMax entries, dropping the oldest. Each entry carries a tag the list's owner gives it (the
// Search dialog keeps its check boxes there), 0 unless given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lecterna {

inline constexpr int kHistoryMax = 32;

// Without a tag, a text already in the list keeps its own.
void HistoryAdd(std::uint8_t id, std::string_view text, std::optional<std::uint16_t> tag = std::nullopt);
int HistoryCount(std::uint8_t id);
// Entry index (0 the most recent) of list id; "" for an index out of range.
std::string HistoryStr(std::uint8_t id, int index);
// The tag of entry index, or of the entry text; 0 when there is none.
std::uint16_t HistoryTag(std::uint8_t id, int index);
std::uint16_t HistoryTagOf(std::uint8_t id, std::string_view text);
// Empties every list (for tests and a fresh start).
void ClearHistory();

}  // namespace lecterna
