/*
 * Holds one process-wide check function and asks it on request; with none set, the answer is no.
 */
#include "print/print_cancel.h"

namespace lecterna {
namespace {

TPrintCancelCheck gCheck = nullptr;

}  // namespace

void SetPrintCancelCheck(TPrintCancelCheck check) { gCheck = check; }

bool PrintCancelAsked() { return gCheck && gCheck(); }

}  // namespace lecterna
