/*
 * Maps a load fault to the texts shown to the user: a headline that gives the line number for
 * syntax faults, and a short reason for the same set of faults.
 */
#include "book/load_error.h"

#include "objects/format.h"

namespace lecterna {

bool IsSyntaxFault(TLoadFault fault) {
    switch (fault) {
        case TLoadFault::EntryBeforeSection:
        case TLoadFault::EntryWithoutEquals:
        case TLoadFault::EmptyKey:
        case TLoadFault::EmptySectionName:
        case TLoadFault::NulByte:
        // Counted here so that its message names the line where the collection was full.
        case TLoadFault::TooManyItems: return true;
        default: return false;
    }
}

std::string LoadFaultReason(TLoadFault fault) {
    // Keep these cases in step with IsSyntaxFault: a fault added only there gets a line number but
    // no reason.
    switch (fault) {
        case TLoadFault::EntryBeforeSection: return "an entry before any section";
        case TLoadFault::EntryWithoutEquals: return "a line without \"=\"";
        case TLoadFault::EmptyKey: return "an entry without a key";
        case TLoadFault::EmptySectionName: return "a section without a name";
        case TLoadFault::NulByte: return "a NUL byte in the line";
        case TLoadFault::TooManyItems: return "too many sections or entries";
        default: return {};
    }
}

std::string LoadErrorMessage(const TLoadError& error) {
    if (error.Fault == TLoadFault::Unreadable) return "Error opening book file.";
    if (error.Fault == TLoadFault::NoBookSection) return "Not a book file: no BOOK section.";
    if (IsSyntaxFault(error.Fault)) return FormatStr("Error in book file, line %d.", {std::int64_t{error.Line}});
    // None, NoMemory and Cancelled end here with no text.
    return {};
}

}  // namespace lecterna
