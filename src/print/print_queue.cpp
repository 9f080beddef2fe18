#include "print/print_queue.h"

#include <utility>

#include "print/print_destination.h"

namespace lecterna {

TPrintQueue::TPrintQueue(std::string destination) : destination_(std::move(destination)), opener_(OpenPrintDevice) {}

TPrintOutcome TPrintQueue::Print(std::unique_ptr<TPrintJob> job, TPageRange range) {
    TPrintOutcome outcome;
    if (!job) return outcome;
    std::unique_ptr<TPrintDevice> device = opener_(destination_, started_.count(destination_) != 0);
    if (device->Status() == stInitError) {
        outcome.Failed = true;
        outcome.Message = device->FailureMessage();
        return outcome;
    }
    started_.insert(destination_);
    {
        TPageRangeDevice pages(*device, *job, range);
        job->Device = &pages;
        job->Run();
    }
    job.reset();
    outcome.Failed = !device->Finish();
    outcome.Pages = device->Pages();
    outcome.Printed = !outcome.Failed;
    if (outcome.Failed) outcome.Message = device->FailureMessage();
    return outcome;
}

}  // namespace lecterna
