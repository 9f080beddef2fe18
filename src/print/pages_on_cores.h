#pragma once
// Laying out a long text's pages on several cores: the pages are cut into runs of pages where the job's
// own page loop, run on a device that keeps nothing, says each run begins (its text line, page number and
// line count), copies of the job lay the runs out at once on other cores, and the runs go to the device
// whole, in order. So the pages are byte for byte those of one core.
//
// Only a job kind that can be copied (CopyForPages) and a device that takes whole pages (TakesWholePages)
// go this way, and only a text long enough that the runs in flight (two for each copy, and a few) are a
// small part of it: a copy for every kRunsPerWorker runs, two at least. Everything else is laid out by the
// job itself.
#include <cstdint>

#include "print/print_job.h"

namespace lecterna {

// Lays out job's pages from where it stands on several cores, leaving it where its own loop would leave it,
// and returns true. False when the job should lay out (the rest of) its pages itself: nothing was done, or
// a copy ran out of memory and the pages before it went out.
bool RunPagesOnCores(TPrintJob& job);

// The most copies a job is laid out with on this machine: 0 on one core.
int PageWorkers();
// The pages of a run, and the runs of the text for each copy. For tests, both may be made smaller (0: the
// default).
inline constexpr std::int64_t kPagesPerRun = 64;
inline constexpr std::int64_t kRunsPerWorker = 64;
void SetPageRuns(std::int64_t pagesPerRun, std::int64_t runsPerWorker);

}  // namespace lecterna
