// The spooler destinations, the queue names that may be passed on, and the command line that keeps a
// job's pages whole.
#include "print/spooler_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lecterna {
namespace {

TEST(SpoolerRequest, DestinationsAndQueueNames) {
    struct Row {
        std::string destination;
        bool spooler;
        std::string queue;
    };
    const Row rows[] = {
        {"lp", true, ""},    {"LP", true, ""},          {"lp:office", true, "office"},
        {"Lp:A", true, "A"}, {"lp:", true, ""},         {"lpt1", false, ""},
        {"lp1", false, ""},  {"l", false, ""},          {"", false, ""},
        {"./lp", false, ""}, {"lp:lp:x", true, "lp:x"}, {"xlp:q", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destination);
        EXPECT_EQ(IsSpoolerDestination(row.destination), row.spooler);
        if (row.spooler) {
            EXPECT_EQ(SpoolerQueueName(row.destination), row.queue);
        }
    }
}

TEST(SpoolerRequest, QueueNamesThatMayBePassedOn) {
    struct Row {
        std::string name;
        bool valid;
    };
    const Row rows[] = {
        {"office", true},
        {"HP_LaserJet-4.2nd", true},
        {"a", true},
        {"9", true},
        {std::string(127, 'q'), true},
        {std::string(128, 'q'), false},
        {"", false},
        {"-d", false},  // would read as an option of lp
        {"a-", true},
        {"two words", false},
        {"a/b", false},
        {"a#b", false},
        {"a;rm", false},
        {"caf\x82", false},  // code page 437 e acute
        {std::string("a\0b", 3), false},
        {"tab\t", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsValidQueueName(row.name), row.valid);
    }
}

TEST(SpoolerRequest, LinesAndCharactersPerInchFitThePage) {
    // The filter's page holds floor(inches * lpi) lines; ours needs one line more than its line ends, on
    // the 10.5 inches of Letter inside the margins. Columns need 7.75 inches, the width of A4 inside them.
    for (std::int64_t lines : {0, 1, 20, 63, 64, 66, 67, 68, 120, 255, 1000}) {
        SCOPED_TRACE(lines);
        int lpi = SpoolerLinesPerInch(lines);
        EXPECT_GE(lpi, 600);
        EXPECT_GE(1050 * lpi / 10000, lines + 1);
        // The least that leaves half a line to spare: the filter's arithmetic need not round our way.
        if (lpi > 600) {
            EXPECT_LT(2 * 1050 * (lpi - 1), (2 * lines + 3) * 10000) << "squeezed more than needed";
        }
    }
    for (std::int64_t columns : {0, 40, 77, 78, 80, 81, 132, 255}) {
        SCOPED_TRACE(columns);
        int cpi = SpoolerCharsPerInch(columns);
        EXPECT_GE(cpi, 1000);
        EXPECT_GE(775 * cpi / 10000, columns);
        if (cpi > 1000) {
            EXPECT_LT(2 * 775 * (cpi - 1), (2 * columns + 1) * 10000) << "squeezed more than needed";
        }
    }
    EXPECT_EQ(SpoolerLinesPerInch(66), 643);
    EXPECT_EQ(SpoolerCharsPerInch(80), 1039);
    EXPECT_EQ(SpoolerLinesPerInch(-5), 600);
    EXPECT_GT(SpoolerLinesPerInch(INT64_MAX), 600);
}

TEST(SpoolerRequest, Arguments) {
    std::vector<std::string> named = SpoolerArguments("office", "Guide", {66, 80});
    std::vector<std::string> expected = {
        "-d", "office",         "-t", "Guide",        "-o", "document-format=text/plain",
        "-o", "lpi=6.43",       "-o", "cpi=10.39",    "-o", "page-top=18",
        "-o", "page-bottom=18", "-o", "page-left=18", "-o", "page-right=18"};
    EXPECT_EQ(named, expected);

    // The default queue takes no -d; an empty title still names the job; short pages keep 6 and 10.
    std::vector<std::string> plain = SpoolerArguments("", "", {10, 5});
    ASSERT_GE(plain.size(), 8u);
    EXPECT_EQ(plain[0], "-t");
    EXPECT_EQ(plain[1], "Lecterna");
    EXPECT_EQ(plain[5], "lpi=6.00");
    EXPECT_EQ(plain[7], "cpi=10.00");
    // A title that looks like an option is one word after -t.
    EXPECT_EQ(SpoolerArguments("", "-d evil", {})[1], "-d evil");
}

}  // namespace
}  // namespace lecterna
