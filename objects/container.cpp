/*
 * Switches the contents of a container between locked and free, and puts watchers on its points.
 * Both walk the children of each area and tell an object from a point by its Holdable component.
 */
#include "objects/container.hpp"

#include "objects/locker_on_reset.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"

namespace boo {
namespace {

void setDraggable(SceneNode& n, bool on) {
    if (auto* h = n.getComponent<Holdable>()) h->isAllowToDrag = on;
}

}  // namespace

void ContentsContainer::setContentsLocked(const std::vector<Ref<CollisionShape>>& areas, bool lock, LockRules rules) {
    locked_ = lock;
    for (const Ref<CollisionShape>& ref : areas) {
        CollisionShape* shape = ref.get();
        if (!shape) continue;
        SceneNode& area = shape->node();
        if (!rules.onlyPlacingAreas || area.getComponent<PlacingObjectData>()) {
            for (const auto& child : area.children()) {
                if (child->getComponent<Holdable>()) {
                    if (rules.looseObjects) setDraggable(*child, !lock);
                    // A loose object ends here even when it is not switched, or its own children
                    // would be treated as objects on a point.
                    continue;
                }
                for (const auto& onPoint : child->children()) setDraggable(*onPoint, !lock);
            }
        }
        // Done for areas skipped above too: onlyPlacingAreas limits the search for objects, not
        // the shapes.
        shape->setEnabled(!lock);
        if (rules.hide) area.setActive(!lock);
    }
}

void ContentsContainer::watchPoints(const std::vector<Ref<CollisionShape>>& areas) {
    for (const Ref<CollisionShape>& ref : areas) {
        CollisionShape* shape = ref.get();
        if (!shape) continue;
        for (const auto& child : shape->node().children()) {
            if (child->getComponent<Holdable>()) continue;  // an object, not a point
            auto* w = child->getComponent<ForHandlingLockerOnReset>();
            if (!w) w = &child->addComponent<ForHandlingLockerOnReset>();
            // A watcher that already has a container keeps it, so a point shared by two containers
            // stays with the first.
            if (!w->container()) w->watch(*this);
        }
    }
}

}  // namespace boo
