/*
 * Runs the listing program once for the queue names and once for the default, and parses both
 * texts into one TSpoolerQueues. The parser takes the names first because a default is accepted
 * only when it is among them. Without the program or a successful first run the result is empty.
 */
#include "print/spooler_queues.h"

#include <algorithm>

#include "book/text_utils.h"
#include "print/spooler_process.h"
#include "print/spooler_request.h"

namespace lecterna {

TSpoolerQueues ParseSpoolerQueues(std::string_view names, std::string_view defaultLine) {
    TSpoolerQueues queues;
    std::size_t start = 0;
    while (start < names.size()) {
        std::size_t end = names.find('\n', start);
        if (end == std::string_view::npos) end = names.size();
        std::string name = Trim(names.substr(start, end - start));
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // A repeated name keeps its first place.
        if (IsValidQueueName(name) && std::find(queues.Names.begin(), queues.Names.end(), name) == queues.Names.end())
            queues.Names.push_back(name);
        start = end + 1;
    }
    // "system default destination: office"; the words before the colon depend on the language.
    std::string_view line = defaultLine.substr(0, defaultLine.find('\n'));
    // The last ": " counts, as the words before it may hold one too.
    std::size_t colon = line.rfind(": ");
    if (colon != std::string_view::npos) {
        std::string name = Trim(line.substr(colon + 2));
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (std::find(queues.Names.begin(), queues.Names.end(), name) != queues.Names.end()) queues.Default = name;
    }
    return queues;
}

TSpoolerQueues ListSpoolerQueues(std::string_view program, int timeoutMs) {
    const std::string path = FindProgram(program);
    if (path.empty()) return {};
    TProgramRun names = RunProgram(path, {"-e"}, -1, timeoutMs);
    if (!names.Succeeded()) return {};
    // Each run has its own limit, so 5000 ms can add up to 10000; a failed second run costs only
    // the default.
    TProgramRun defaultLine = RunProgram(path, {"-d"}, -1, timeoutMs);
    return ParseSpoolerQueues(names.Output, defaultLine.Succeeded() ? defaultLine.Output : std::string());
}

}  // namespace lecterna
