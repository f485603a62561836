#pragma once
// A prop that, when pressed, puts another item into the finger at once, as if that
// item had been picked up (a tissue box handing out its tissue). The item mover then
// drags and drops it like any other.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class CollisionShape;
class Interactable;

class ForHandItemTapped : public Script {
public:
    Ref<Interactable> MyParent;
    Ref<Interactable> ObjectToSwitch;
    bool isTapped = false;

    ForHandItemTapped() { wantsUpdate(); }
    void start() override;
    void update() override;

private:
    friend struct DefAccess;
    Ref<CollisionShape> myCollider;
};

}  // namespace boo
