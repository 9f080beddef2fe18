/*
 * Splits each number into bytes by shifting, so the record is the same on machines of either byte
 * order.
 */
#include "viewer/view_record.h"

namespace lecterna {

void WriteInt32(TStream& s, std::int32_t value) {
    // Shifting the unsigned value is well defined for negatives too: -1 becomes four 0xFF bytes.
    auto u = static_cast<std::uint32_t>(value);
    unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    s.Write(bytes, sizeof bytes);
}

void WriteViewRecord(TStream& s, const TView& view) {
    WriteInt32(s, view.Origin.X);
    WriteInt32(s, view.Origin.Y);
    WriteInt32(s, view.Size.X);
    WriteInt32(s, view.Size.Y);
    WriteInt32(s, view.Options);
    WriteInt32(s, view.State);
    WriteInt32(s, view.GrowMode);
}

}  // namespace lecterna
