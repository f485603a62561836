#pragma once
// A lone card that turns over and back for as long as it exists, about its own
// vertical axis (keeping whatever tilt the scene gave it), at the same pace on any
// frame rate. Its picture changes when it stands edge-on.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class SpriteView;

struct FlipImageDef {
    const Sprite* faceSprite = nullptr;
    const Sprite* backSprite = nullptr;
};

class FlipImage : public Script {
public:
    const FlipImageDef& def() const { return def_; }
    SpriteView* rend = nullptr;

    /// One half turn (back to face, or face to back).
    static constexpr float kHalfTurnSeconds = 0.32f;

    FlipImage() { wantsUpdate(); }
    void start() override;
    void update() override;
    /// Degrees turned in the current half turn, 0 to 180.
    float angle() const { return angle_; }

private:
    friend struct DefAccess;
    FlipImageDef def_;
    void pose();
    Quat tilt_;
    float angle_ = 0;
    /// The card shows its face (it is turning down, or about to).
    bool facedUp = false;
};

}  // namespace boo
