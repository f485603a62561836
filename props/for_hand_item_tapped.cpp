/*
 * Hands a press on this prop over to the item mover, which takes ObjectToSwitch into the finger.
 * isTapped remembers that the hand-over worked, until the finger lifts.
 */
#include "props/for_hand_item_tapped.hpp"

#include "objects/interactable.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "props/prop_input.hpp"
#include "room/camera_controller.hpp"
#include "room/item_mover.hpp"

namespace boo {

void ForHandItemTapped::start() {
    // A collider already set through script state is kept.
    if (!myCollider) myCollider = node().getComponent<CollisionShape>();
}

void ForHandItemTapped::update() {
    if (auto p = prop_input::pressedOn(node())) {
        CollisionShape* shape = myCollider.get();
        Interactable* item = ObjectToSwitch.get();
        ItemMover* mover = ItemMover::instance().get();
        // putInFinger() comes last, so it is asked only for a press inside the tap bounds with all
        // parts present. If it refuses, isTapped is not set.
        if (shape && item && mover && shape->tapBoundsContain({p->x, p->y}) && mover->putInFinger(*item))
            isTapped = true;
    }
    // Only a lift that ends this prop's own hand-over lets the camera move again.
    if (isTapped && prop_input::liftedAt()) {
        // The item mover's own release drops the item and frees its press lock.
        CameraController::stop() = false;
        isTapped = false;
    }
}

BOO_SCRIPT(ForHandItemTapped, s) {
    s.state("MyParent", &ForHandItemTapped::MyParent);
    s.state("ObjectToSwitch", &ForHandItemTapped::ObjectToSwitch);
    s.state("myCollider", &ForHandItemTapped::myCollider);
    s.state("isTapped", &ForHandItemTapped::isTapped);
}

}  // namespace boo
