#pragma once
// Containers of the real rooms (lockers, curtains, cell doors): where a child taps to
// work one, and whether it is shut.

#include <optional>

#include "objects/cell_door_handler.hpp"
#include "objects/curtain_handler.hpp"
#include "objects/locker_object.hpp"
#include "support/real_room.hpp"

namespace boo::test {

/// Where a tap opens or closes a container, as a child would aim: the middle of
/// the picture shown, away from any toy lying in front of it.
inline std::optional<Vec3> aimAt(RealRoom& r, SceneNode& c) {
    Bounds b{};
    if (auto* l = c.getComponent<LockerObject>()) {
        if (l->isAngleBased) {
            b = c.getComponent<CollisionShape>()->worldBounds();
        } else {
            SceneNode* pic = (l->CurrentState() == lockerState::close ? l->CloseStateImage : l->OpenStateImage).get();
            auto* shape = pic->getComponent<CollisionShape>();
            b = l->def().isColliderBased && shape ? shape->worldBounds() : roomtaps::spriteBounds(*pic);
        }
    } else if (auto* cu = c.getComponent<CurtainHandler>()) {
        b = roomtaps::spriteBounds(*cu->CurtainObject->child(0));
    } else if (auto* cd = c.getComponent<CellDoorHandler>()) {
        CollisionShape* s = (cd->contentsLocked() ? cd->CloseState : cd->OpenState).get();
        b = s->worldBounds();
    }
    return r.freePointIn(b);
}

inline bool isShut(SceneNode& c) {
    if (auto* l = c.getComponent<LockerObject>()) return l->CurrentState() == lockerState::close;
    if (auto* cu = c.getComponent<CurtainHandler>()) return cu->CurrentState() == curtainState::close;
    if (auto* cd = c.getComponent<CellDoorHandler>()) return cd->contentsLocked();
    return false;
}

}  // namespace boo::test
