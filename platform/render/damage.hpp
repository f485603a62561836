#pragma once
// What may look different from the last frame. Each thing a frame draws is known by a
// key of everything that decides its pixels (texture, place in the atlas, geometry,
// colour) and the pixels it may touch. Things in both frames, in the same order
// relative to one another, leave their pixels as they were; a pixel that only such
// things touch is unchanged. What is new, gone or moved in the order is damage.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/occlusion.hpp"

namespace boo {

struct DrawnItem {
    std::uint64_t key = 0;
    PixelSpan span;
};

class DamageTracker {
public:
    struct Damage {
        bool whole = true;  // draw everything
        PixelSpan rect;     // else only these pixels changed (empty: none)
    };
    /// Compares the frame about to be drawn (its things in drawing order) with the
    /// last; the frame's screen size and clear colour key included.
    Damage next(std::vector<DrawnItem> items, int width, int height, std::uint64_t frameKey);
    /// The next frame is drawn whole (textures lost, the kept frame gone).
    void forget() { known_ = false; }

private:
    bool known_ = false;
    int width_ = 0, height_ = 0;
    std::uint64_t frameKey_ = 0;
    std::vector<DrawnItem> last_;
    // Scratch, kept for its memory.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byKey_;
    std::vector<long> matched_;
};

}  // namespace boo
