#pragma once
// The print spooler's queues as "lpstat" reports them, for choosing one: the names of "lpstat -e" and the
// default of "lpstat -d". Both are run directly (never through a shell) within a short time limit, so a
// spooler that does not answer only leaves the list empty. No "lpstat", or a spooler without queues,
// gives an empty list; nothing is reported.
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

inline constexpr int kQueueListTimeoutMs = 5000;

struct TSpoolerQueues {
    std::vector<std::string> Names;  // valid queue names, in the order lpstat gave them
    std::string Default;  // one of Names, or "" when there is no default
};

// Reads the output of "lpstat -e" (one name a line) and "lpstat -d" (a line ending in ": NAME", in any
// language); names that are not valid queue names are left out.
TSpoolerQueues ParseSpoolerQueues(std::string_view names, std::string_view defaultLine);

// Runs program ("lpstat", found on PATH unless it holds a '/') twice and parses what it said.
TSpoolerQueues ListSpoolerQueues(std::string_view program = "lpstat", int timeoutMs = kQueueListTimeoutMs);

}  // namespace lecterna
