// TLinesPrintJob over a chapter's kind of line store: empty lines, and a store that shrank after the job
// was made (the job keeps its length but prints nothing it no longer holds).
#include <gtest/gtest.h>

#include "collections/paged_collection.h"
#include "objects/pstring.h"
#include "print/collection_print_job.h"
#include "print/memory_device.h"

namespace lecterna {
namespace {

TEST(LinesPrintJob, PrintsTheLinesOfAHugeCollection) {
    auto lines = TPagedCollection::Init(10, 10);
    for (const char* l : {"ab", "", "cd", "ef"}) lines->Insert(NewStr(l));
    auto job = TLinesPrintJob::Init(lines.get());
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->LineCount, 4);
    job->MarginBottom = 4;  // five body lines a page
    lines->AtFree(3);  // the store shrinks after the job was made
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();
    EXPECT_EQ(device.Bytes(), "ab\r\n\r\ncd\r\n\r\n\r\n\f");
}

TEST(LinesPrintJob, NullCollectionGivesNoJob) { EXPECT_EQ(TLinesPrintJob::Init(nullptr), nullptr); }

}  // namespace
}  // namespace lecterna
