// The terminal input decoder over any bytes and timings. Input: an options byte (bit 0 UTF-8, bit 1 linux
// console), the ESC delay in ms, then segments of [gap ms][length][bytes]. Each segment comes gap ms after
// the one before. Checks: every call returns, the events are bounded by the bytes fed, TimeoutMs never
// exceeds the delay by more than 1 ms, nothing stays held once the delay has passed, and feeding a segment
// byte by byte at the same moment gives exactly the events of feeding it whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/input_decoder.h"

using namespace lecterna;

namespace {

struct TSegment {
    int gapMs;
    std::string_view bytes;
};

bool Same(const TInputEvent& a, const TInputEvent& b) {
    return a.kind == b.kind && a.keyCode == b.keyCode && a.shiftState == b.shiftState && a.x == b.x && a.y == b.y &&
           a.buttons == b.buttons && a.doubleClick == b.doubleClick && a.wheel == b.wheel;
}

void Drain(TInputDecoder& decoder, std::int64_t now, std::vector<TInputEvent>& out, std::size_t bound) {
    TInputEvent event;
    while (decoder.Next(event, now)) {
        out.push_back(event);
        if (out.size() > bound) std::abort();  // more events than the bytes can account for
    }
}

std::vector<TInputEvent> Run(const TDecoderOptions& options, const std::vector<TSegment>& segments, bool bytewise,
                             std::size_t bound) {
    TInputDecoder decoder(options);
    std::vector<TInputEvent> events;
    std::int64_t now = 1000;
    for (const TSegment& s : segments) {
        now += s.gapMs;
        Drain(decoder, now, events, bound);
        if (bytewise) {
            for (char c : s.bytes) decoder.Feed(std::string_view(&c, 1), now);
        } else {
            decoder.Feed(s.bytes, now);
        }
        Drain(decoder, now, events, bound);
        const int wait = decoder.TimeoutMs(now);
        // Held bytes join what comes up to the delay later, so the expiry is one ms past it.
        if (wait < -1 || wait > options.escDelayMs + 1) std::abort();
    }
    now += options.escDelayMs + 1;
    Drain(decoder, now, events, bound);
    if (decoder.TimeoutMs(now) != -1) std::abort();  // held bytes outlived the delay
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TDecoderOptions options;
    options.utf8 = data[0] & 1;
    options.linuxConsole = data[0] & 2;
    options.escDelayMs = data[1];
    std::vector<TSegment> segments;
    std::size_t i = 2;
    while (i + 2 <= size) {
        const int gap = data[i];
        const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
        segments.push_back({gap, std::string_view(reinterpret_cast<const char*>(data + i + 2), length)});
        i += 2 + length;
    }
    const std::size_t bound = 3 * size + 4;  // a character's look-alike may take three keys ("(C)")
    std::vector<TInputEvent> whole = Run(options, segments, false, bound);
    std::vector<TInputEvent> bytewise = Run(options, segments, true, bound);
    if (whole.size() != bytewise.size()) std::abort();
    for (std::size_t k = 0; k < whole.size(); ++k)
        if (!Same(whole[k], bytewise[k])) std::abort();
    return 0;
}
