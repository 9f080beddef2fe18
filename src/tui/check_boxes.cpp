#include "tui/check_boxes.h"

namespace lecterna {

void TCheckBoxes::Draw() { DrawBox(" [ ] ", U'X'); }

bool TCheckBoxes::Mark(int item) { return item >= 0 && item < 16 && (Value & (1u << item)); }

// Pressing item 2 turns Value 0 into 4, and pressing it again gives 0.
void TCheckBoxes::Press(int item) {
    if (item >= 0 && item < 16) Value = static_cast<std::uint16_t>(Value ^ (1u << item));
}

}  // namespace lecterna
