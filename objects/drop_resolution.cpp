// Where a dropped object lands: an accepting placing area right under it, else the
// floor right under it, else an accepting area or the floor further down, else its
// start place.

#include "objects/interactable.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/physics.hpp"

namespace boo {
namespace {

// The tag is read from the node that carries the hit shape, so a tagged parent does not make its
// children floor.
constexpr std::string_view kGroundTag = "Ground";

// A switched-off area counts as no area at all, so InteractedWith goes on to test its shape as
// possible floor.
PlacingObjectData* enabledArea(const CollisionShape& s) {
    auto* a = s.node().getComponent<PlacingObjectData>();
    return a && a->enabled() ? a : nullptr;
}

// The root counts as being within itself. That keeps an object from landing on floor shapes or in
// areas that belong to it.
bool within(const SceneNode& n, const SceneNode& root) { return &n == &root || n.isDescendantOf(root); }

}  // namespace

// The ray finds the candidates, but the winner is chosen by the distance between node positions,
// not by where the ray hits. Sideways offset counts too: a floor node 30 to the side and 40 below
// scores 50 and loses to one 45 straight below. A distance of exactly kGroundReach is already too
// far.
SceneNode* Interactable::nearestGroundBelow(Vec2 down) const {
    const SceneNode& n = node();
    SceneNode* best = nullptr;
    float bestDistance = kGroundReach;
    for (const RayHit& h : Engine::current().system<Physics>().raycastAll(n.position().xy(), down)) {
        SceneNode& g = h.shape->node();
        if (!g.compareTag(kGroundTag) || within(g, n)) continue;
        float d = Vec3::distance(n.position(), g.position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &g;
        }
    }
    return best;
}

// Areas are tried in the order the physics query returns them, and the first that accepts ends the
// drop. Floor is merely noted during a loop, because an area later in the list still goes before
// it.
void Interactable::InteractedWith() {
    Physics& physics = Engine::current().system<Physics>();
    SceneNode& n = node();

    // Phase A: right under the object.
    auto shapes = physics.overlapCircle(n.position().xy(), kDropRadius);
    bool groundMark = false;
    Ref<CollisionShape> ground;
    for (CollisionShape* s : shapes) {
        if (enabledArea(*s)) {
            // False means that the object does not list this area, carries it itself or found no
            // free point there. The search then simply goes on.
            if (dropIntoAreaUnder(*s, false, nullptr)) return;
            continue;  // an area is never floor
        }
        if (s->node().compareTag(kGroundTag) && !within(s->node(), n)) {
            debugLog("Ground here");
            groundMark = true;
            ground = s;
        }
    }
    // Such an object skips phase B, so areas further down are not tried. Even with floor right
    // under it, it goes through the slide or reset of DetectNearestGround.
    if (!isCheckDownwards) {
        debugLog("Ground here1");
        DetectNearestGround(false);
        return;
    }
    if (groundMark && ground) {
        debugLog("Ground here2");
        openOwnAreas();
        // The object becomes a sibling of the floor, not its child. Nothing has to move here, so
        // the lock can be freed in the same call.
        n.setParent(ground->node().parent(), true);
        ChangeMySortingOrderAccordingToWorld();
        ItemMover::pressLock().release(node());
        return;
    }

    // Phase B: somewhere below it.
    auto hits = physics.raycastAll(n.position().xy(), {0, -1});
    groundMark = false;
    Ref<SceneNode> groundNode;
    for (const RayHit& h : hits) {
        if (enabledArea(*h.shape)) {
            // The hit goes along because landInAreaBelow takes its target height from the shape
            // that was hit.
            if (dropIntoAreaUnder(*h.shape, true, &h)) return;
            continue;
        }
        if (h.shape->node().compareTag(kGroundTag) && !within(h.shape->node(), n)) {
            debugLog("Ground here3");
            openOwnAreas();
            groundMark = true;
            groundNode = &h.shape->node();
        }
    }
    if (groundMark && groundNode) {
        // The floor found here gives the new parent. DetectNearestGround then searches again for
        // the floor to slide to, and that slide frees the lock when it ends.
        n.setParent(groundNode->parent(), true);
        DetectNearestGround(false);
        debugLog("Ground here4");
    } else {
        // Neither an area nor floor lies below, so the object goes back to its start, which also
        // deals with the press lock.
        ResetMe();
    }
}

// True means a landing has begun and the caller must stop. The hit is read only when `below` is
// set, which is why phase A may pass nullptr.
bool Interactable::dropIntoAreaUnder(CollisionShape& shape, bool below, const RayHit* hit) {
    PlacingObjectData* area = enabledArea(shape);
    // An area the object carries itself can never take it.
    if (!area || within(area->node(), node())) return false;
    // The object's own list decides which areas accept it. The index is kept because the point
    // search takes a position in that list, not an area.
    for (std::size_t k = 0; k < arrayOfAreasToCollideWith.size(); ++k) {
        if (arrayOfAreasToCollideWith[k].get() != &shape) continue;
        debugLog(below ? "We raycasted and get an area with points or nor.." : "Object is dragged inside an area");
        // An area without points takes the object without asking whether anything else lies there.
        // With points, it takes one object per free point.
        if (area->arrayOfPoints.empty()) {
            if (below)
                landInAreaBelow(*area, *hit);
            else
                landInArea(*area);
            return true;
        }
        // The lock is taken before the outcome is known. If no point is free it stays taken, and
        // the floor landing or reset that follows has to free it.
        ItemMover::pressLock().take(node());
        int i = FindNearestAvailableChildPointInArea(static_cast<int>(k));
        SceneNode* point = i < 0 ? nullptr : area->point(static_cast<std::size_t>(i));
        if (!point) continue;
        if (below)
            landOnPointBelow(*area, *point);
        else
            landOnPoint(*area, *point);
        return true;
    }
    return false;
}

// Returns an index into the area's points, or -1 when there is nothing to land on. The lowest
// score wins: with scores 100 (taken), 7 and 4, the result goes from -1 to 1 and then to 2. On a
// tie the earlier point stays, since a later one must be strictly nearer.
int Interactable::FindNearestAvailableChildPointInArea(int Index) {
    if (Index < 0 || Index >= static_cast<int>(arrayOfAreasToCollideWith.size())) return -1;
    CollisionShape* shape = arrayOfAreasToCollideWith[static_cast<std::size_t>(Index)].get();
    PlacingObjectData* area = shape ? shape->node().getComponent<PlacingObjectData>() : nullptr;
    if (!area || area->arrayOfPoints.empty()) return -1;
    SceneNode& n = node();
    Vec3 me = n.position();
    auto score = [&](std::size_t i) {
        SceneNode* p = area->point(i);
        if (!p) return kTakenPoint;
        // This must come before the child count, because the object is itself a child of that
        // point and would make it look taken. A score of -1 beats every real distance.
        if (n.parent() == p) return -1.0f;  // already sits there
        if (p->childCount() > 0) return kTakenPoint;
        return Vec3::distance(me, p->position());
    };
    float best = score(0);
    int result = best == kTakenPoint ? -1 : 0;
    for (std::size_t i = 1; i < area->arrayOfPoints.size(); ++i) {
        float d = score(i);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

void Interactable::playOwnState(const std::string& state) {
    if (auto* player = node().getComponent<AnimationPlayer>()) player->play(state);
}

// The clip's name is played as a state, either on the area's parent player or on the object's own.
// In the first case the carrier loses isAllowToChangeAnimation, so landing on a point later does
// not start its own animationToTrigger over this one.
void Interactable::playAreaClip(PlacingObjectData& area) {
    if (area.UseAnimattorOfParent) {
        AnimationPlayer* parent = area.MyParent.get();
        if (parent) parent->play(area.clipToPlay.name);
        area.ForOnceTimeCalling = false;
        if (parent)
            if (auto* carrier = parent->node().getComponent<Interactable>()) carrier->isAllowToChangeAnimation = false;
    } else {
        playOwnState(area.clipToPlay.name);
    }
}

// The object stays where it was let go. With no move to wait for, the lock is freed before this
// returns.
void Interactable::landInArea(PlacingObjectData& area) {
    SceneNode& n = node();
    n.setParent(&area.node(), true);
    // Local scale is relative to the parent, so it has to be set after the new parent is.
    n.setLocalScale(originalScale);
    ChildOfPAO = true;
    openOwnAreas();
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    if (!animationToTrigger.empty()) playOwnState(animationToTrigger.name);
    ItemMover::pressLock().release(node());
    lastInteractedWithObject = &area.node();
}

// The lock goes last, so the drawing order is set and the placed event has been raised before the
// room takes another press.
void Interactable::arrivedAtPoint(PlacingObjectData& area, SceneNode& point) {
    if (area.SetMeAfterPlacing) ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    area.PlayObjectPlacedEvent(&point);
    releaseLock();
}

// What every landing on a point does first: the sound, the new parent, the
// object's own pose and, unless the area layers late, its new order.
void Interactable::enterPoint(PlacingObjectData& area, SceneNode& point) {
    SceneNode& n = node();
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
    n.setParent(&point, true);
    ChildOfPAO = true;
    n.setLocalScale(originalScale);
    n.setLocalRotation(originalRotation);
    // An area with SetMeAfterPlacing leaves the order alone until the move has ended, and the end
    // of the move sets it then.
    if (!area.SetMeAfterPlacing) ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    openOwnAreas();
}

void Interactable::landOnPoint(PlacingObjectData& area, SceneNode& point) {
    SceneNode& n = node();
    enterPoint(area, point);

    Ref<Interactable> self = this;
    Ref<PlacingObjectData> areaRef = &area;
    Ref<SceneNode> pointRef = &point;
    // Towards the point as it is when the move ends, not where it was when it began:
    // a hand raises its arm as it takes a toy, a basket sets off with what it got.
    // For a point that stays put this is the same straight move.
    Tween move = tween::moveLocal(n, {0, 0, 0}, kPointMoveTime).onComplete([self, areaRef, pointRef] {
        // Object, area or point may be gone by the time the move ends. The lock is dealt with in
        // every branch, or the room would take no more presses.
        if (!self)
            ItemMover::pressLock().releaseOrphaned();
        else if (areaRef && pointRef)
            self->arrivedAtPoint(*areaRef, *pointRef);
        else
            self->releaseLock();
    });
    settle(move, true);

    // The area swallows the object: it shrinks to nothing during the same 0.25 seconds as the
    // move, then ResetMe restores its scale and start place. Returning here leaves out the clips
    // and lastInteractedWithObject.
    if (area.isTouchedObjectReset) {
        tween::scale(n, Vec3{0, 0, 0}, kPointMoveTime).onComplete([self] {
            if (self) self->ResetMe();
        });
        return;
    }
    // The area's clip goes before the object's own animation, and just one of them is started.
    if (!area.clipToPlay.empty()) {
        playAreaClip(area);
    } else if (!animationToTrigger.empty() && isAllowToChangeAnimation) {
        // The animation runs on the area's player, not the object's. The object is put on its
        // point at once instead of sliding there while it plays.
        tween::pauseAll(n);
        n.setLocalPosition({0, 0, 0});
        if (auto* player = area.node().getComponent<AnimationPlayer>()) player->play(animationToTrigger.name);
        if (auto* carrier = area.node().getComponent<Interactable>()) carrier->isAllowToChangeAnimation = false;
        // The move is held for good, but the object already sits on its point: end
        // the landing now, or the press lock and the drag layer would stay.
        move.kill();
        arrivedAtPoint(area, point);
    }
    lastInteractedWithObject = &area.node();
}

// The object slides straight down to the height of the area's node, not to the hit point: from (3,
// 8) to an area at y 2 it ends at (3, 2, 0). The lock is freed while it still slides. If it is
// picked up on the way, the slide is ended and ChildOfPAO is not set by it.
void Interactable::landInAreaBelow(PlacingObjectData& area, const RayHit& hit) {
    SceneNode& n = node();
    n.setParent(&area.node(), true);
    n.setLocalScale(originalScale);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    openOwnAreas();
    Ref<Interactable> self = this;
    Vec3 to{n.position().x, hit.shape->node().position().y, 0};
    Tween slide = tween::move(n, to, kSlideTime).onComplete([self] {
        if (self) self->ChildOfPAO = true;
    });
    settle(slide, false);
    if (!animationToTrigger.empty()) playOwnState(animationToTrigger.name);
    ItemMover::pressLock().release(node());
    lastInteractedWithObject = &area.node();
}

void Interactable::landOnPointBelow(PlacingObjectData& area, SceneNode& point) {
    SceneNode& n = node();
    enterPoint(area, point);

    Ref<Interactable> self = this;
    Ref<PlacingObjectData> areaRef = &area;
    Ref<SceneNode> pointRef = &point;
    Tween slide = tween::moveLocal(n, {0, 0, 0}, kPointMoveTime).onComplete([self, areaRef, pointRef] {
        if (!self) {
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        // Here the lock is freed before the placed event is raised, and it is freed even when the
        // area has gone.
        if (areaRef && areaRef->SetMeAfterPlacing)
            self->ChangeMySortingOrderAccordingToPlace(areaRef->getSortingOrderToPlace(), kRestLayer);
        self->releaseLock();
        if (areaRef && pointRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
    });
    settle(slide, true);
    // There is no early return here, so the area's clip still plays and lastInteractedWithObject
    // is still set while the object shrinks.
    if (area.isTouchedObjectReset) {
        debugLog("Check 2");
        tween::scale(n, Vec3{0, 0, 0}, kPointMoveTime).onComplete([self] {
            if (self) self->ResetMe();
        });
    }
    if (!area.clipToPlay.empty()) playAreaClip(area);
    lastInteractedWithObject = &area.node();
}

// With onGround set, floor touching the object lets it rest where it is. Otherwise it calls itself
// once with false, which goes straight to the search below.
void Interactable::DetectNearestGround(bool onGround) {
    Physics& physics = Engine::current().system<Physics>();
    SceneNode& n = node();
    if (onGround) {
        debugLog("over Ground");
        for (CollisionShape* s : physics.overlapCircle(n.position().xy(), kDropRadius)) {
            if (s->node().compareTag(kGroundTag)) {
                openOwnAreas();
                ChangeMySortingOrderAccordingToWorld();
                releaseLock();
                return;
            }
        }
        DetectNearestGround(false);
        return;
    }
    debugLog("Raycasting Ground");
    SceneNode* best = nearestGroundBelow();
    if (!best) {
        // No floor within reach below: back to where the room started it, which
        // also frees the press lock and takes the object off the drag layer.
        ResetMe();
        return;
    }
    // On the floor the object can take things again.
    openOwnAreas();
    Ref<Interactable> self = this;
    // Only the height changes: from (4, 9) over a floor node at y -2 it ends at (4, -2). The order
    // among its neighbours is worked out after the slide, when it stands at its final height.
    Tween slide = tween::moveY(n, best->position().y, kSlideTime).onComplete([self] {
        if (!self) {
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        self->releaseLock();
        self->ChangeMySortingOrderAccordingToWorld();
    });
    settle(slide, true);
}

}  // namespace boo
