#pragma once
// The basket lift by the tree house: a toy put in the basket lands in it, rides
// down to the ground, is let go there and drops to the floor, and the basket goes
// back up.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"

namespace boo {

class BasketDone : public Script {
public:
    static constexpr float kDown = 0.5f;
    static constexpr float kUp = 1;
    static constexpr Vec3 kBottom{-20.81f, -4.23f, 0};
    static constexpr Vec3 kTop{-20.81f, 1.127f, 0};

    BasketDone() { wantsUpdate(); }
    void update() override;
    bool moving() const { return moving_; }

private:
    DelayedTask Carry(Ref<SceneNode> item);
    bool moving_ = false;
};

}  // namespace boo
