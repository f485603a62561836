/*
 * Looks after one placing area: its points, its drawing order, its looping sound channel and the
 * pose of the character that carries it. onEnable gathers the points and, if the first is already
 * occupied, starts the carrying clip and blocks other animation changes. update waits for that
 * point to empty, then lifts the block and returns the character to its first clip.
 * ForOnceTimeCalling links the two: false means a release is still awaited.
 */
#include "objects/placing_object_data.hpp"

#include <algorithm>

#include "objects/interactable.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
namespace {

/// The Interactable on the node of an area's parent animator (the character).
Interactable* carrierOf(AnimationPlayer* player) {
    return player ? player->node().getComponent<Interactable>() : nullptr;
}

}  // namespace

void PlacingObjectData::onEnable() {
    // The child nodes replace whatever list the scene data gave, so child order becomes point
    // order.
    if (isAutoGet) {
        arrayOfPoints.clear();
        for (auto& c : node().children()) arrayOfPoints.emplace_back(c.get());
    }
    refreshReferenceOrder();
    if (UseAnimattorOfParent) {
        SceneNode* first = point(0);
        if (first && first->childCount() > 0) {
            debugLog("here");
            ForOnceTimeCalling = false;
            if (Interactable* c = carrierOf(MyParent.get())) c->isAllowToChangeAnimation = false;
            if (AnimationPlayer* p = MyParent.get()) p->play(clipToPlay.name);
        }
    }
}

void PlacingObjectData::start() {
    if (auto* s = node().getComponent<CollisionShape>()) {
        s->isTrigger = true;
        myCollider2D = s;
    }
    ForOnceTimeCalling = true;
    if (isLoopType) {
        // The volume is held to 0 to 1, so a scene value of 1.5 plays at 1.
        myAudioSource = &node().addComponent<SoundChannel>(nullptr, true, std::clamp(ClipVolume, 0.0f, 1.0f));
    }
}

void PlacingObjectData::update() {
    if (!UseAnimattorOfParent || ForOnceTimeCalling) return;
    SceneNode* first = point(0);
    if (!first || first->childCount() > 0) return;
    debugLog("Calling From Placing Area");
    // Set before the early return below, so the release happens once even when there is no player
    // or it has no clips.
    ForOnceTimeCalling = true;
    AnimationPlayer* p = MyParent.get();
    Interactable* carrier = carrierOf(p);
    if (carrier) carrier->isAllowToChangeAnimation = true;
    if (!p || p->clips.empty()) return;
    // The first clip in the player's list serves as the resting pose, so the order of that list
    // matters.
    const AnimationClip& standing = p->clips.front();
    p->play(standing.name);
    if (carrier) carrier->SetMyAnimationName(standing);
}

// With a reference picture at order 7 the area's order becomes 8. In manual mode, or without a
// reference, the stored number stays.
void PlacingObjectData::refreshReferenceOrder() {
    if (isManualMode) return;
    if (SpriteView* ref = objectForReference_SP.get()) sortingOrderOfPlacingObject = ref->sortingOrder + 1;
}

// Worked out again on every request, because the reference picture's order may have changed since
// the area was enabled.
int PlacingObjectData::getSortingOrderToPlace() {
    refreshReferenceOrder();
    return sortingOrderOfPlacingObject;
}

void PlacingObjectData::PlayObjectPlacedEvent(SceneNode* pointObject) { OnObjectPlaced.raise(pointObject); }

void PlacingObjectData::StopLoopSound() {
    SoundChannel* ch = myAudioSource.get();
    if (!ch) return;
    ch->stop();
    ch->setClip(nullptr);
}

CollisionShape* PlacingObjectData::areaShape() const {
    if (CollisionShape* s = myCollider2D.get()) return s;
    return node().getComponent<CollisionShape>();
}

// An index past the end also gives nullptr, so point(0) can be asked of an area without points.
SceneNode* PlacingObjectData::point(std::size_t i) const {
    return i < arrayOfPoints.size() ? arrayOfPoints[i].get() : nullptr;
}

BOO_SCRIPT(PlacingObjectData, s) {
    s.state("isTouchedObjectReset", &PlacingObjectData::isTouchedObjectReset);
    s.state("isManualMode", &PlacingObjectData::isManualMode);
    s.state("objectForReference_SP", &PlacingObjectData::objectForReference_SP);
    s.state("sortingOrderOfPlacingObject", &PlacingObjectData::sortingOrderOfPlacingObject);
    s.state("isAutoGet", &PlacingObjectData::isAutoGet);
    s.state("arrayOfPoints", &PlacingObjectData::arrayOfPoints);
    s.state("ResetHandItemsOnPlace", &PlacingObjectData::ResetHandItemsOnPlace);
    s.state("SetMeAfterPlacing", &PlacingObjectData::SetMeAfterPlacing);
    s.state("UseAnimattorOfParent", &PlacingObjectData::UseAnimattorOfParent);
    s.state("MyParent", &PlacingObjectData::MyParent);
    s.state("clipToPlay", &PlacingObjectData::clipToPlay);
    s.state("arrayOfObjectPlacedSounds", &PlacingObjectData::arrayOfObjectPlacedSounds);
    s.state("isLoopType", &PlacingObjectData::isLoopType);
    s.state("ClipVolume", &PlacingObjectData::ClipVolume);
    s.op("StopLoopSound", &PlacingObjectData::StopLoopSound);
}

}  // namespace boo
