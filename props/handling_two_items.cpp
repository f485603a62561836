/*
 * Tracks an item that can be taken from its carrier into the hands and sent back. start() records
 * the home parent and local position that the return relies on, so it must run before any return.
 * Sending one item home also returns its brother and makes the carrier usable again.
 */
#include "props/handling_two_items.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void HandlingTwoItems::start() {
    if (!myCollider) myCollider = node().getComponent<CollisionShape>();
    if (CollisionShape* s = myCollider.get()) s->setEnabled(false);
    initialParent = node().parent();
    initialPos = node().localPosition();
    isHanded = false;
}

void HandlingTwoItems::SetInHands() {
    if (CollisionShape* s = myCollider.get()) s->setEnabled(true);
    isHanded = true;
}

void HandlingTwoItems::returnHome() {
    if (CollisionShape* s = myCollider.get()) s->setEnabled(false);
    isHanded = false;
    // The parent is restored before the tween because initialPos is local to it; under another
    // parent the same numbers would mean a different spot.
    if (SceneNode* p = initialParent.get()) node().setParent(p, true);
    tween::moveLocal(node(), initialPos, kReturnTime).setEase(Ease::Linear);
}

void HandlingTwoItems::BackToInitial() {
    returnHome();
    if (SceneNode* carrier = initialParent.get()) {
        // The search starts at the home parent, not at this item, and re-enables the toy, its
        // dragging and its collider.
        if (auto* toy = carrier->getComponentInParent<Interactable>()) {
            toy->setEnabled(true);
            toy->isAllowToDrag = true;
            if (auto* s = toy->node().getComponent<CollisionShape>()) s->setEnabled(true);
        }
    }
    // The brother gets CallFromBrother(), which only returns it home. Calling BackToInitial()
    // instead would have two linked brothers call each other without end.
    if (HandlingTwoItems* b = MySecondBrother.get(); b && b != this) b->CallFromBrother();
}

void HandlingTwoItems::CallFromBrother() { returnHome(); }

// Reads just the sprite on this node; without one the order is 0.
int HandlingTwoItems::GetHighestSortingOrder() const {
    auto* sv = node().getComponent<SpriteView>();
    return sv ? sv->sortingOrder : 0;
}

BOO_SCRIPT(HandlingTwoItems, s) {
    s.state("isHanded", &HandlingTwoItems::isHanded);
    s.state("myCollider", &HandlingTwoItems::myCollider);
    s.state("initialPos", &HandlingTwoItems::initialPos);
    s.state("initialParent", &HandlingTwoItems::initialParent);
    s.state("MySecondBrother", &HandlingTwoItems::MySecondBrother);
    s.op("SetInHands", &HandlingTwoItems::SetInHands);
    s.op("BackToInitial", &HandlingTwoItems::BackToInitial);
    s.op("CallFromBrother", &HandlingTwoItems::CallFromBrother);
}

}  // namespace boo
