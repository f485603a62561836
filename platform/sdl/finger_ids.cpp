/*
 * Maps each device and finger pair that is down to a small id, in a list that press appends to and
 * the lifts remove from. Lookups scan that list, which is only as long as the number of fingers
 * down.
 */
#include "platform/sdl/finger_ids.hpp"

#include <algorithm>

namespace boo {

int FingerIds::press(std::int64_t device, std::int64_t finger) {
    if (auto id = find(device, finger)) return *id;
    // Counts up past the ids in use: with 0 and 2 down, the next finger gets 1.
    int id = 0;
    while (std::any_of(down_.begin(), down_.end(), [id](const Down& d) { return d.id == id; })) ++id;
    down_.push_back({device, finger, id});
    return id;
}

std::optional<int> FingerIds::find(std::int64_t device, std::int64_t finger) const {
    for (const Down& d : down_)
        if (d.device == device && d.finger == finger) return d.id;
    return std::nullopt;
}

std::optional<int> FingerIds::lift(std::int64_t device, std::int64_t finger) {
    auto it = std::find_if(down_.begin(), down_.end(),
                           [&](const Down& d) { return d.device == device && d.finger == finger; });
    if (it == down_.end()) return std::nullopt;
    int id = it->id;
    down_.erase(it);
    return id;
}

std::vector<int> FingerIds::liftAll() {
    std::vector<int> ids;
    for (const Down& d : down_) ids.push_back(d.id);
    // The list is in press order, where a reused id can sit after a larger one.
    std::sort(ids.begin(), ids.end());
    down_.clear();
    return ids;
}

}  // namespace boo
