#pragma once
// TLoadError: why a profile or a book could not be built, beside the empty result: the file could not be
// read, or the line of the first hard error and its kind. LoadErrorMessage gives the text the user sees.
#include <string>

namespace lecterna {

enum class TLoadFault {
    None,
    Unreadable,  // missing, not a regular file, or a read failed
    EntryBeforeSection,  // an entry line before the first header
    EntryWithoutEquals,  // an entry line with no "="
    EmptyKey,  // an entry line whose key is empty
    EmptySectionName,  // a header whose name comes out empty
    NulByte,  // an entry or header holding a NUL byte, which would cut a path short
    TooManyItems,  // a collection refused one more section or entry
    NoMemory,  // LowMemory refused an entry or a section
    NoBookSection,  // a book file without a "BOOK" section
    Cancelled,  // the user stopped the load
};

struct TLoadError {
    TLoadFault Fault = TLoadFault::None;
    int Line = 0;  // 1-based line of the fault; 0 when it has none
};

// True for the faults of the file's syntax, which carry a line number.
bool IsSyntaxFault(TLoadFault fault);

// "Error opening book file." (unreadable), "Error in book file, line N." (a syntax fault or too many
// items), "Not a book file: no BOOK section."; empty for None and NoMemory, where the caller shows its
// own out-of-memory message.
std::string LoadErrorMessage(const TLoadError& error);

// What is wrong in a few words, for the line under the message: "an entry before any section", ...;
// empty for the faults that are not in the file's text.
std::string LoadFaultReason(TLoadFault fault);

}  // namespace lecterna
