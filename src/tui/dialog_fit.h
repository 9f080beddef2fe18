#pragma once
// Fitting a dialog made for a larger screen into the room there is: it is cut to the room, and the
// buttons the cut would hide are put in a row along its bottom, the default button and Cancel first, so
// that they stay on screen and can be reached by Tab and the mouse. When the room allows, the dialog
// grows by the row so the buttons cover none of its other controls. Other controls keep their places,
// cut to the frame; those wholly outside it (and their labels) are hidden, so Tab does not go to them.
// A dialog that fits is left as it is.
#include "tui/geometry.h"

namespace lecterna {

class TGroup;

void FitDialog(TGroup& dialog, TPoint room);

}  // namespace lecterna
