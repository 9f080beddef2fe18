#pragma once
// The Search dialog and its data record. The dialog holds, in the order of the record, the input line
// "~T~ext to find" (up to 255 characters) and the radio buttons "~S~cope" ("~C~hapter", "~B~ook"), then
// "O~k~" (the default) and "Cancel"; it opens with the focus on the input line. The input line has the
// history list kSearchHistoryId beside it (Down or a click opens it).
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/pstring.h"

namespace lecterna {

class TDialog;

inline constexpr std::uint16_t kScopeChapter = 0;
inline constexpr std::uint16_t kScopeBook = 1;

// The history list of search texts (the Open dialog's is 1, the directory dialog's 2).
inline constexpr std::uint8_t kSearchHistoryId = 3;

// Laid out as the dialog's controls take it: the input line's length-counted text, then the scope.
struct TSearchData {
    unsigned char Text[kMaxStringLength + 1] = {};  // Text[0] is the length
    std::uint16_t Scope = kScopeBook;

    void SetText(std::string_view text);
    std::string GetText() const;
};
static_assert(sizeof(TSearchData) == kMaxStringLength + 1 + sizeof(std::uint16_t));

// A new Search dialog, not yet executed; the caller owns it.
TDialog* NewSearchDialog();

}  // namespace lecterna
