#pragma once
// Where the front chapter window was before each jump (a search hit, Find all, Go to, the Index, the next
// or previous chapter), for Back and Forward. A place is a chapter's book item index and its top line.
// Back goes to the place before the last jump and keeps the place it left for Forward; a new jump forgets
// what Forward had. The oldest places go first once Limit are kept. A place without a chapter (there was
// no chapter window) is not kept.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace lecterna {

struct TPlace {
    int Chapter = 0;  // book item index, 1 .. Count-1
    std::int32_t TopLine = 0;
    bool operator==(const TPlace&) const = default;
};

class TJumpHistory {
public:
    static constexpr std::size_t Limit = 100;

    // Before a jump away from here.
    void Record(const TPlace& here);
    // The place to go back to from here (which Forward then returns to); false when there is none.
    bool Back(TPlace here, TPlace& to);
    // The place to go forward to from here; false when there is none.
    bool Forward(TPlace here, TPlace& to);
    bool CanGoBack() const { return !back_.empty(); }
    bool CanGoForward() const { return !forward_.empty(); }
    void Clear();

private:
    std::deque<TPlace> back_;
    std::deque<TPlace> forward_;
};

}  // namespace lecterna
