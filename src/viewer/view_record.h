#pragma once
// The small record the chapter window and viewer write in Store: little-endian 32-bit numbers, and a
// view's origin, size, options, state and grow mode. Nothing in the program reads it back yet; it keeps
// the two Store operations honest about what they hold.
#include <cstdint>

#include "objects/stream.h"
#include "tui/view.h"

namespace lecterna {

void WriteInt32(TStream& s, std::int32_t value);
// Origin, Size (x then y), Options, State and GrowMode, each as a 32-bit number.
void WriteViewRecord(TStream& s, const TView& view);

}  // namespace lecterna
