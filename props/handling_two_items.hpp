#pragma once
// One of a pair of items (two brothers) carried by a parent item: taken into a
// hand one at a time, both return to their places on the carrier together.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class CollisionShape;
class SceneNode;

class HandlingTwoItems : public Script {
public:
    static constexpr float kReturnTime = 0.8f;

    bool isHanded = false;
    Ref<SceneNode> initialParent;
    Ref<HandlingTwoItems> MySecondBrother;

    void start() override;
    void SetInHands();
    /// Back onto the carrier, the brother too; the carrier can be dragged again.
    void BackToInitial();
    /// The same return for the brother, leaving the carrier alone.
    void CallFromBrother();
    int GetHighestSortingOrder() const;

private:
    friend struct DefAccess;
    Ref<CollisionShape> myCollider;
    void returnHome();
    Vec3 initialPos;
};

}  // namespace boo
