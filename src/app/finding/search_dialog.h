#pragma once
// The Search dialog and its data record. The dialog holds, in the order of the record, the input line
// "~T~ext to find" (up to 255 characters) and the radio buttons "~S~cope" ("~C~hapter", "~B~ook"), then
// "O~k~" (the default) and "Cancel", then the check boxes "~R~egular expression", "Match c~a~se" and
// "~W~hole words" (all off: plain text, case ignored, anywhere); it opens with the focus on the input
// line. The input line has the history list kSearchHistoryId beside it (Down or a click opens it); each
// entry's tag is the Options it was searched with, and picking it sets the check boxes so.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "book/search_pattern.h"
#include "objects/pstring.h"

namespace lecterna {

class TDialog;

inline constexpr std::uint16_t kScopeChapter = 0;
inline constexpr std::uint16_t kScopeBook = 1;

// The check boxes' bits in TSearchData::Options.
inline constexpr std::uint16_t kSearchPattern = 0x1;
inline constexpr std::uint16_t kSearchMatchCase = 0x2;
inline constexpr std::uint16_t kSearchWholeWords = 0x4;
inline constexpr std::uint16_t kSearchAllOptions = 0x7;

// The history list of search texts (the Open dialog's is 1, the directory dialog's 2).
inline constexpr std::uint8_t kSearchHistoryId = 3;

// Laid out as the dialog's controls take it: the input line's length-counted text, then the scope.
struct TSearchData {
    unsigned char Text[kMaxStringLength + 1] = {};  // Text[0] is the length
    std::uint16_t Scope = kScopeBook;
    std::uint16_t Options = 0;  // kSearchPattern, kSearchMatchCase, kSearchWholeWords

    void SetText(std::string_view text);
    std::string GetText() const;
    void SetOptions(TSearchOptions options);
    TSearchOptions GetOptions() const;
};
static_assert(sizeof(TSearchData) == kMaxStringLength + 1 + 2 * sizeof(std::uint16_t));

// A new Search dialog, not yet executed; the caller owns it. onEdit, when given, is told the text, the
// check boxes (kSearchPattern...) and the scope (kScopeChapter, kScopeBook) after each change of any of
// them while the dialog runs.
using TSearchEdit = std::function<void(const std::string& text, std::uint16_t boxes, std::uint16_t scope)>;
TDialog* NewSearchDialog(TSearchEdit onEdit = {});

}  // namespace lecterna
