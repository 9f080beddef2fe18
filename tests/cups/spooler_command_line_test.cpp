// The spooler destinations on the command line: /l= and --port= take them, and a queue name is kept whole
// up to one byte past the longest valid name, so an overlong one is refused rather than cut into another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/command_line.h"
#include "print/spooler_request.h"

namespace lecterna {
namespace {

TEST(SpoolerCommandLine, PortOptionNamesAQueue) {
    const std::string longest(kMaxQueueName, 'q');
    struct Row {
        std::string arg;
        std::string port;
    } rows[] = {
        {"/l=lp", "lp"},
        {"/L=lp:office", "lp:office"},
        {"-l=LP:office", "LP:office"},
        {"--port=lp:office", "lp:office"},
        {"/l=lp:" + longest, "lp:" + longest},
        {"/l=lp:" + longest + "xyz", "lp:" + longest + "x"},
        {"/l=" + std::string(300, 'f'), std::string(300, 'f')},  // a print file is taken whole
        {"/l=lpt1", "lpt1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arg.substr(0, 40));
        TCommandLine line = ParseCommandLine(TArguments(std::vector<std::string>{row.arg}));
        EXPECT_FALSE(line.ShowHelp);
        EXPECT_EQ(line.Port, row.port);
    }
    EXPECT_FALSE(IsValidQueueName(SpoolerQueueName("lp:" + longest + "x")));
}

}  // namespace
}  // namespace lecterna
