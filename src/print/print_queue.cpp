#include "print/print_queue.h"

#include <utility>

#include "print/print_destination.h"

namespace lecterna {

TPrintQueue::TPrintQueue(std::string destination) : destination_(std::move(destination)), opener_(OpenPrintDevice) {}

TPrintOutcome TPrintQueue::Print(std::unique_ptr<TPrintJob> job) {
    TPrintOutcome outcome;
    if (!job) return outcome;
    std::unique_ptr<TPrintDevice> device = opener_(destination_, started_.count(destination_) != 0);
    if (device->Status() == stInitError) {
        outcome.Failed = true;
        outcome.Message = device->FailureMessage();
        return outcome;
    }
    started_.insert(destination_);
    job->Device = device.get();
    job->Run();
    job.reset();  // the job borrows the device, so it goes first
    outcome.Failed = !device->Finish();
    outcome.Printed = !outcome.Failed;
    if (outcome.Failed) outcome.Message = device->FailureMessage();
    return outcome;
}

}  // namespace lecterna
