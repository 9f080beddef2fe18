#pragma once
// Manual pages by name: the name a user or a page gives ("ls", "ls.1", "ls(1)"), the references to other
// pages in a page's lines ("printf(3)", "systemd.unit(5)"), and the page formatted by the machine's man.
// Man is run as a program with its arguments (never through a shell), the name always after "--", so no
// name can become an option or a command.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "system/process.h"

namespace lecterna {

struct TManPageName {
    std::string Name;  // "ls", "systemd.unit", "File::Spec"
    std::string Section;  // "1", "3p"; empty for the first page man finds
    bool operator==(const TManPageName&) const = default;
};

// A man section: a digit and at most eight letters or digits ("1", "3p", "3perl", "0p").
bool IsManSection(std::string_view text);
// A name man may be given: not empty, at most 255 bytes, no blank, control character or "/" (man would read
// a path as a file), and not beginning with "-".
bool IsManPageName(std::string_view text);
// "ls", "ls.1" or "ls(1)" as a name and a section; a suffix that is no section stays part of the name
// ("systemd.unit"). False when it names no page (IsManPageName).
bool ParseManPageName(std::string_view text, TManPageName& page);
// "ls(1)", or "ls" without a section.
std::string ManPageTitle(const TManPageName& page);

// A reference to a page in a line of text: the bytes [Begin, End) of the line, and the page.
struct TManReference {
    std::size_t Begin = 0;
    std::size_t End = 0;
    TManPageName Page;
    bool operator==(const TManReference&) const = default;
};

// The references in line, in order: a name (letters, digits and "_.:+-", the typographic hyphen read as
// "-") followed at once by a section in brackets, "printf(3)". "f(x)" is none: x is no section. A name
// broken at the end of a line is joined with the start of the next: before and after are the lines around
// line. A break at a "-" keeps it ("systemd-" + "resolved(8)"), a break at the typographic hyphen, which
// the formatter adds, drops it. Each part is a reference of its own line, naming the whole page.
std::vector<TManReference> FindManReferences(std::string_view line, std::string_view before = {},
                                             std::string_view after = {});

// The arguments man gets for page: "-s SECTION" when there is one, then "--" and the name.
std::vector<std::string> ManArguments(const TManPageName& page);

// A page as man formatted it.
struct TManPageText {
    int Fd = -1;  // the formatted text, read from its start; the caller's to close. -1 when there is none
    std::string Title;  // the page's name with the section its header gives, "ls(1)"
    std::string Problem;  // why there is no text, a sentence for the user; empty when cancelled
    bool Cancelled = false;
};

// Whether man has page, asked without formatting it (man -w): empty when it has, or when man could not
// say; else the sentence FormatManPage would give, as "No manual entry for ls.".
std::string ManPageProblem(const TManPageName& page);

// Formats page with the man on PATH, width columns wide, keeping the overstrike of bold and underline.
// cancel (when given) is asked while man runs, as RunProgram asks it.
TManPageText FormatManPage(const TManPageName& page, int width, TCancelCheck cancel = nullptr,
                           void* cancelContext = nullptr);

}  // namespace lecterna
