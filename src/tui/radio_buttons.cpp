#include "tui/radio_buttons.h"

namespace lecterna {

void TRadioButtons::Draw() { DrawBox(" ( ) ", U'•'); }

bool TRadioButtons::Mark(int item) { return item == Value; }

void TRadioButtons::Press(int item) { Value = static_cast<std::uint16_t>(item); }

void TRadioButtons::MovedTo(int item) { Value = static_cast<std::uint16_t>(item); }

void TRadioButtons::SetData(const void* record) {
    TCluster::SetData(record);
    // A value past the last item leaves Sel as it was.
    if (Value < Count()) Sel = Value;
    DrawView();
}

}  // namespace lecterna
