#pragma once
// The basketball hoop: a ball let go in its ring drops through, bounces at the foot
// of the pole, rolls away, spins, and is back at its start, ready to throw again.
// A ball still in the finger only passes through the ring.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"

namespace boo {

class CollisionShape;
class SceneNode;

struct BasketBallObjDef {
    Ref<SceneNode> empty1;
    Ref<SceneNode> empty2;
};

class BasketBallObj : public Script {
public:
    const BasketBallObjDef& def() const { return def_; }
    static constexpr const char* kBallTag = "Ball";
    static constexpr float kDrop = 2;
    static constexpr float kBounce = 3;
    static constexpr float kRoll = 2;
    static constexpr float kSpin = 1;

    void onTriggerEnter(CollisionShape& other) override { take(other); }
    void onTriggerStay(CollisionShape& other) override { take(other); }
    /// A ball is going through its sequence.
    bool busy() const { return ball_.get() != nullptr; }

private:
    friend struct DefAccess;
    BasketBallObjDef def_;
    void take(CollisionShape& other);
    DelayedTask Sequence();
    Ref<SceneNode> ball_;
};

}  // namespace boo
