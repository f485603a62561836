/*
 * On each update, compares whether a point has children with the last known answer and, when that
 * changes, switches the node's non-trigger shapes.
 */
#include "objects/handling_bed_issue.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"

namespace boo {

void HandlingBedIssue::update() {
    SceneNode* point = myChild.get();
    // Without a point the shapes stay as they are.
    if (!point) return;
    bool occupied = point->childCount() > 0;
    if (occupied == hasChild) return;
    hasChild = occupied;
    for (CollisionShape* s : node().getComponents<CollisionShape>())
        if (!s->isTrigger) s->setEnabled(!occupied);
}

BOO_SCRIPT(HandlingBedIssue, s) { s.state("myChild", &HandlingBedIssue::myChild); }

}  // namespace boo
