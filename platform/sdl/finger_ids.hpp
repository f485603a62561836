#pragma once
// Small finger ids for the engine from the large ones a platform reports: each
// finger gets the smallest id free while it is down, so a lone finger is always 0.

#include <cstdint>
#include <optional>
#include <vector>

namespace boo {

class FingerIds {
public:
    /// The id of a finger that touches down (its current id if it is already down).
    int press(std::int64_t device, std::int64_t finger);
    std::optional<int> find(std::int64_t device, std::int64_t finger) const;
    /// The id of a finger that lifts; it is free again afterwards.
    std::optional<int> lift(std::int64_t device, std::int64_t finger);
    /// Every finger down, lifted at once (in order of their ids).
    std::vector<int> liftAll();
    bool empty() const { return down_.empty(); }

private:
    struct Down {
        std::int64_t device, finger;
        int id;
    };
    std::vector<Down> down_;
};

}  // namespace boo
