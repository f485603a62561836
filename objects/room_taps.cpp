/*
 * Answers questions about a point or a node from the physics shapes and visible sprites of the
 * moment, keeping no state between calls.
 */
#include "objects/room_taps.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo::roomtaps {

bool characterAt(Vec2 world) {
    for (CollisionShape* s : Engine::current().system<Physics>().overlapPoint(world))
        for (const SceneNode* n = &s->node(); n; n = n->parent())
            if (n->compareTag("Character")) return true;
    return false;
}

bool spritesContain(const SceneNode& n, Vec2 world) {
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false))
        if (sv->visible() && sv->bounds().contains2D({world.x, world.y, 0})) return true;
    return false;
}

Bounds spriteBounds(const SceneNode& n) {
    bool any = false;
    Vec3 lo, hi;
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false)) {
        if (!sv->visible()) continue;
        Bounds b = sv->bounds();
        Vec3 a = b.min(), z = b.max();
        // The first visible sprite starts the box, because starting from zero would pull in the
        // world's origin: sprites spanning x 2 to 4 and 3 to 7 give 2 to 7, not 0 to 7.
        if (!any) {
            lo = a;
            hi = z;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, z.x), std::max(hi.y, z.y), std::max(hi.z, z.z)};
    }
    // Callers get a position even with nothing visible, but the box has no size.
    if (!any) return {n.position(), {}};
    return Bounds::fromMinMax(lo, hi);
}

}  // namespace boo::roomtaps
