#pragma once
// The print spooler destinations and the command line that hands a job to the spooler. "lp" (in any
// case) is the system's default queue and "lp:NAME" a named one; a job goes to the spooler's "lp"
// command as UTF-8 text on its standard input.
//
// The spooler's text filter lays text out on pages of its own, so the request says how to keep ours
// whole: the document is plain text (never guessed from its first bytes, which a chapter could make look
// like PostScript), quarter-inch page margins, and lines and characters per inch chosen so that the
// longest page and the widest line of the job fit inside those margins on Letter and on A4 alike. Our
// form feed then ends every sheet, and no page is split or wrapped. The options never go below the
// spooler's usual 6 lines and 10 characters per inch, so short pages keep the usual type size. A raw
// queue ignores all of this and passes the bytes on unchanged, so no raw option is ever sent: it would
// send plain text unfiltered to printers that cannot take it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

inline constexpr std::size_t kMaxQueueName = 127;

// True for "lp" and for "lp:" followed by anything (valid or not), the prefix in any case.
bool IsSpoolerDestination(std::string_view destination);

// The text after "lp:" of a spooler destination; "" for the default queue "lp" (and for "lp:", which names
// no valid queue).
std::string_view SpoolerQueueName(std::string_view destination);

// A queue name that is safe to pass on: 1 to 127 letters, digits, '-', '_' and '.', not starting with '-'.
bool IsValidQueueName(std::string_view name);

// What a job's pages need: the most line ends on one page and the most characters on one line.
struct TPageExtent {
    std::int64_t Lines = 0;
    std::int64_t Columns = 0;
};

// Lines and characters per inch in hundredths (643 is 6.43) that fit extent on the sheet.
int SpoolerLinesPerInch(std::int64_t lines);
int SpoolerCharsPerInch(std::int64_t columns);

// The arguments for "lp" after its name: "-d" and queue as two words when queue is not empty, "-t" and
// title (UTF-8; "Lecterna" when empty), then each option as "-o" and "name=value".
std::vector<std::string> SpoolerArguments(std::string_view queue, std::string_view title, TPageExtent extent);

}  // namespace lecterna
