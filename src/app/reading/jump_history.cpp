#include "app/reading/jump_history.h"

namespace lecterna {

namespace {

void Push(std::deque<TPlace>& places, const TPlace& place) {
    // No chapter window, no place; and standing still is no step: the same place twice running is kept once.
    if (place.Chapter < 1) return;
    if (!places.empty() && places.back() == place) return;
    places.push_back(place);
    if (places.size() > TJumpHistory::Limit) places.pop_front();
}

}  // namespace

void TJumpHistory::Record(const TPlace& here) {
    Push(back_, here);
    forward_.clear();
}

bool TJumpHistory::Back(TPlace here, TPlace& to) {
    if (back_.empty()) return false;
    to = back_.back();
    back_.pop_back();
    Push(forward_, here);
    return true;
}

bool TJumpHistory::Forward(TPlace here, TPlace& to) {
    if (forward_.empty()) return false;
    to = forward_.back();
    forward_.pop_back();
    Push(back_, here);
    return true;
}

void TJumpHistory::Clear() {
    back_.clear();
    forward_.clear();
}

}  // namespace lecterna
