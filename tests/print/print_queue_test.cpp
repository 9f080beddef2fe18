// The print queue: runs a job on the current destination, appends later jobs to the run's print file,
// and turns a destination that cannot be written into one message.
#include "print/print_queue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "print/file_device.h"
#include "print/memory_device.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TMarkedJob;
using testing::TTempDir;
using testing::TTextList;

// The job is given the list's address, so the callers keep the list as a local that outlives the
// Print call. A one-item list fills one page: its text, two empty lines and a form feed.
std::unique_ptr<TPrintJob> SmallJob(TTextList& text) {
    auto job = TMarkedJob::Init(&text);
    job->MarginBottom = 2;  // two body lines and one more: a short page
    return job;
}

// The first Print on a path replaces what the file held, and a later Print from the same queue
// adds to it. That memory belongs to the queue object, not to the file.
TEST(PrintQueue, FileOfTheRunIsEmptiedOnceThenAppended) {
    TTempDir dir;
    std::string path = dir / "book.prn";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the queue opens the path.
    std::ofstream(path) << "from an earlier run";
    TTextList one({"one"}), two({"two"});
    TPrintQueue queue;
    EXPECT_EQ(queue.Destination(), "LPT1");
    queue.SetDestination(path);
    TPrintOutcome first = queue.Print(SmallJob(one));
    EXPECT_TRUE(first.Printed);
    EXPECT_FALSE(first.Failed);
    EXPECT_EQ(first.Message, "1 page printed to " + path + ".");
    EXPECT_TRUE(queue.Print(SmallJob(two)).Printed);
    // Each job gives its line, two empty lines and a form feed. SmallJob requests no header or
    // footer, so neither HEAD nor FOOT shows up.
    EXPECT_EQ(ReadFile(path), "one\r\n\r\n\r\n\ftwo\r\n\r\n\r\n\f");

    // A fresh queue has not yet printed to this path, so its first job empties the file again and
    // both earlier pages go.
    TPrintQueue nextRun(path);
    EXPECT_TRUE(nextRun.Print(SmallJob(two)).Printed);
    EXPECT_EQ(ReadFile(path), "two\r\n\r\n\r\n\f");
}

TEST(PrintQueue, DestinationThatCannotBeWrittenGivesOneMessage) {
    TTempDir dir;
    TTextList text({"x"});
    struct {
        const char* name;
        TPrintQueue::TDeviceOpener opener;
        const char* message;
    } rows[] = {
        {"missing port",
         [&](std::string_view, bool) { return std::make_unique<TPortPrintDevice>("LPT1", dir / "lp0"); },
         "Printer not ready (LPT1)."},
        {"file in a missing folder",
         [&](std::string_view, bool) { return std::make_unique<TFilePrintDevice>(dir / "no/x.prn", false); },
         "Error writing print file."},
        {"write fails part way",
         [](std::string_view, bool) {
             auto device = std::make_unique<TMemoryPrintDevice>();
             // The whole page would be 8 bytes: "x", three CR LF pairs and a form feed. A limit of
             // 2 therefore breaks the job inside its first line, after the device opened without
             // trouble.
             device->FailAfter(2);
             return device;
         },
         "Error writing print file."},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPrintQueue queue;
        // The opener supplies the device in place of the usual choice by name, so each row can
        // fail in its own way whatever the queue's destination is.
        queue.SetDeviceOpener(row.opener);
        TPrintOutcome outcome = queue.Print(SmallJob(text));
        EXPECT_FALSE(outcome.Printed);
        EXPECT_TRUE(outcome.Failed);
        EXPECT_EQ(outcome.Message, row.message);
    }
}

// The append flag is kept per destination, not just for the last one used: going to b.prn and back
// must not empty a.prn.
TEST(PrintQueue, AppendFollowsTheDestination) {
    std::vector<std::pair<std::string, bool>> opened;
    TPrintQueue queue("a.prn");
    queue.SetDeviceOpener([&](std::string_view destination, bool append) {
        // The name arrives as a view, so it is copied into a string that stays valid until the
        // comparison at the end.
        opened.emplace_back(std::string(destination), append);
        return std::make_unique<TMemoryPrintDevice>();
    });
    TTextList text({"x"});
    queue.Print(SmallJob(text));
    queue.SetDestination("b.prn");
    queue.Print(SmallJob(text));
    queue.SetDestination("a.prn");
    queue.Print(SmallJob(text));
    std::vector<std::pair<std::string, bool>> expected{{"a.prn", false}, {"b.prn", false}, {"a.prn", true}};
    EXPECT_EQ(opened, expected);
}

// Margins that leave no body line are a failure only when there is text to lose, which is why the
// same settings are tried with five lines and then with none.
TEST(PrintQueue, PagesWithoutRoomForTextPrintNothing) {
    TTempDir dir;
    std::string path = dir / "kept.prn";
    std::ofstream(path) << "an earlier printout";
    TTextList text(testing::NumberedLines(5));
    auto job = TMarkedJob::Init(&text);
    // Top 50 and a header put the first body line below the footer's line 10.
    job->Options = poMargins | poHeader | poFooter;
    job->MarginTop = 50;
    job->MarginBottom = 10;
    TPrintQueue queue(path);
    TPrintOutcome outcome = queue.Print(std::move(job));
    EXPECT_TRUE(outcome.Failed);
    EXPECT_FALSE(outcome.Printed);
    EXPECT_EQ(outcome.Message, "Nothing was printed: a page has no room for text (Top 50, Bottom 10).");
    // A queue's first job on a path would empty the file, so the old text survives only if the
    // page settings are rejected before the file is opened for writing.
    EXPECT_EQ(ReadFile(path), "an earlier printout");

    // The same settings with no text to print are no fault: an empty job prints nothing, silently.
    TTextList none({});
    auto empty = TMarkedJob::Init(&none);
    empty->Options = poMargins | poHeader | poFooter;
    empty->MarginTop = 50;
    empty->MarginBottom = 10;
    EXPECT_FALSE(queue.Print(std::move(empty)).Failed);
}

// The rows cover the singular for one page, "printed to" against "sent to" for spooled jobs, and a
// request id that is left out, brackets included, when empty.
TEST(PrintQueue, PrintedMessageSaysHowManyPagesWentWhere) {
    struct {
        std::int64_t pages;
        const char* destination;
        bool spooled;
        const char* id;
        const char* message;
    } rows[] = {
        {12, "out.prn", false, "", "12 pages printed to out.prn."},
        {1, "LPT2", false, "", "1 page printed to LPT2."},
        {12, "lp", true, "q-12", "12 pages sent to lp (request id q-12)."},
        {3, "lp:office", true, "", "3 pages sent to lp:office."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(PrintedMessage(row.pages, row.destination, row.spooled, row.id), row.message);
    }
}

// A null job is accepted and is neither a success nor a failure, so callers must not read a false
// Printed as an error.
TEST(PrintQueue, NoJobNothingToReport) {
    TPrintQueue queue;
    TPrintOutcome outcome = queue.Print(nullptr);
    EXPECT_FALSE(outcome.Printed);
    EXPECT_FALSE(outcome.Failed);
}

}  // namespace
}  // namespace lecterna
