#pragma once
// Abandoning a print job: while a job waits on its destination (a stalled device or FIFO, the spooler's
// command), the check is asked about every tenth of a second; true abandons the job, which then fails
// with ECANCELED and the message "Printing cancelled.". The application sets the check while it prints.
namespace lecterna {

using TPrintCancelCheck = bool (*)();
void SetPrintCancelCheck(TPrintCancelCheck check);  // nullptr: never cancelled
bool PrintCancelAsked();

inline constexpr const char* kPrintCancelledText = "Printing cancelled.";

}  // namespace lecterna
