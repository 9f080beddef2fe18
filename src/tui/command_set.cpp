/*
 * Range changes are inclusive; the counter is wider than TCommand, so a range ending at 65535
 * still terminates.
 */
#include "tui/command_set.h"

namespace lecterna {

void TCommandSet::EnableRange(TCommand first, TCommand last) {
    for (unsigned c = first; c <= last; ++c) bits_.set(c);
}

void TCommandSet::DisableRange(TCommand first, TCommand last) {
    for (unsigned c = first; c <= last; ++c) bits_.reset(c);
}

}  // namespace lecterna
