/*
 * Watches its node for a child arriving and sets whether that child may be dragged from the
 * container's state at that moment.
 */
#include "objects/locker_on_reset.hpp"

#include "objects/container.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/item_mover.hpp"

namespace boo {

void ForHandlingLockerOnReset::update() {
    SceneNode& n = node();
    // hasChild makes this run once per arrival; the node must be seen empty before another arrival
    // counts.
    if (!hasChild && n.childCount() > 0) {
        hasChild = true;
        ContentsContainer* c = myLocker.get();
        if (auto* h = n.child(0)->getComponent<Holdable>(); h && c) h->isAllowToDrag = !c->contentsLocked();
    } else if (hasChild && n.childCount() == 0) {
        hasChild = false;
    }
}

BOO_SCRIPT(ForHandlingLockerOnReset, s) { s.state("myLocker", &ForHandlingLockerOnReset::myLocker); }

}  // namespace boo
