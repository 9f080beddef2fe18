#pragma once
// A short text for an input event, for test failures, logs and the driver probe:
// "KEY 3D00", "KEY 6000 S04" (with the shift state), "MOUSE DOWN 10 5 B1 DOUBLE", "MOUSE UP 10 5 B0",
// "MOUSE MOVE 3 4 B1", "MOUSE WHEEL 3 4 -1", "RESIZE 100 30", "NONE".
#include <string>

#include "terminal/driver.h"

namespace lecterna {

std::string EventText(const TInputEvent& event);

}  // namespace lecterna
