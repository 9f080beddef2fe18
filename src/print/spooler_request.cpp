#include "print/spooler_request.h"

#include <algorithm>

namespace lecterna {
namespace {

// The sheet inside quarter-inch margins, in hundredths of an inch: the width of A4 (8.27 in) and the
// length of Letter (11 in), the smaller of each.
constexpr std::int64_t kTextWidth = 775;
constexpr std::int64_t kTextLength = 1050;
constexpr int kMarginPoints = 18;

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// Hundredths written with a decimal point that no locale can change.
std::string Hundredths(int h) {
    std::string cents = std::to_string(h % 100);
    return std::to_string(h / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

bool IsSpoolerDestination(std::string_view destination) {
    return SameLetters(destination.substr(0, 3), "lp:") || SameLetters(destination, "lp");
}

std::string_view SpoolerQueueName(std::string_view destination) {
    return destination.size() > 3 ? destination.substr(3) : std::string_view();
}

bool IsValidQueueName(std::string_view name) {
    if (name.empty() || name.size() > kMaxQueueName || name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

// Room for one line more than the page holds, and half a line of slack, since the filter starts a new
// sheet when a full one gets another line end before the form feed.
int SpoolerLinesPerInch(std::int64_t lines) {
    lines = std::clamp<std::int64_t>(lines, 0, 100000);
    return static_cast<int>(std::max<std::int64_t>(600, CeilDiv((2 * lines + 3) * 100 * 100, 2 * kTextLength)));
}

// Half a character of slack.
int SpoolerCharsPerInch(std::int64_t columns) {
    columns = std::clamp<std::int64_t>(columns, 0, 100000);
    return static_cast<int>(std::max<std::int64_t>(1000, CeilDiv((2 * columns + 1) * 100 * 100, 2 * kTextWidth)));
}

std::vector<std::string> SpoolerArguments(std::string_view queue, std::string_view title, TPageExtent extent) {
    std::vector<std::string> args;
    if (!queue.empty()) args.insert(args.end(), {"-d", std::string(queue)});
    args.insert(args.end(), {"-t", title.empty() ? std::string("Lecterna") : std::string(title)});
    std::string margin = std::to_string(kMarginPoints);
    const std::string options[] = {"document-format=text/plain",
                                   "lpi=" + Hundredths(SpoolerLinesPerInch(extent.Lines)),
                                   "cpi=" + Hundredths(SpoolerCharsPerInch(extent.Columns)),
                                   "page-top=" + margin,
                                   "page-bottom=" + margin,
                                   "page-left=" + margin,
                                   "page-right=" + margin};
    for (const std::string& option : options) args.insert(args.end(), {"-o", option});
    return args;
}

}  // namespace lecterna
