/*
 * Keeps what an object needs to return to its start, and the sounds and moves around a drop. awake
 * and start record pose, parent, order and flags, and ResetMe puts them back, first the object and
 * then whatever lies on it. Moves begun by a drop are registered through settle; endSlides kills
 * them, and releaseLock marks a normal end. holdsLock_ ties these together: while it is set, a
 * move still has to free the press lock, and onDestroy does so if the object dies first.
 */
#include "objects/interactable.hpp"

#include <algorithm>

#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

// An empty list gives nullptr, which playEffect quietly ignores.
const SoundClip* pickAtRandom(std::span<const SoundClip* const> clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(Engine::current().random().range(0, static_cast<int>(clips.size())))];
}

void playEffect(const SoundClip* clip) {
    if (!clip) return;
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(clip);
}

}  // namespace

// The position is local, so it is meaningful only together with the parent that start records.
void Interactable::awake() {
    originalScale = node().localScale();
    originalPosition = node().localPosition();
    node().setLayer(layers::InteractableObject);
    giveShapeIfNone();
}

void Interactable::giveShapeIfNone() {
    // A toy drawn only by its parts (a bobbing balloon) still has to come up under
    // a finger on what it shows: a box around its pictures as the room starts it.
    SceneNode& n = node();
    if (n.getComponent<CollisionShape>()) return;
    bool any = false;
    Vec3 lo, hi;
    // Hidden parts and parts without a picture add nothing to the box.
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false)) {
        if (!sv->sprite) continue;
        Bounds b = sv->bounds();
        lo = any ? Vec3{std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0} : b.min();
        hi = any ? Vec3{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0} : b.max();
        any = true;
    }
    if (!any) return;
    Vec3 s = n.lossyScale();
    // The size below is divided by the scale, so a flattened object gets no box.
    if (s.x == 0 || s.y == 0) return;
    Vec3 centre = n.inverseTransformPoint((lo + hi) * 0.5f);
    auto& box = n.addComponent<CollisionShape>();
    // The box is sized in the node's own units: pictures 6 wide on a node scaled by -2 give a
    // width of 3. The absolute value keeps a mirrored object from getting a negative size.
    box.size = {(hi.x - lo.x) / std::abs(s.x), (hi.y - lo.y) / std::abs(s.y)};
    box.offset = {centre.x, centre.y};
}

void Interactable::start() {
    initParent = node().parent();
    initChildOfPAO = ChildOfPAO;
    originalRotation = node().localRotation();
    initAllowToDrag = isAllowToDrag;
    if (setMySpriteOnReset)
        if (auto* sv = node().getComponent<SpriteView>()) initSprite = sv->sprite;
    initSortingOrder = GetLowesetSortingOrder();
    // Without this channel PlayLoopSound and StopLoopSound do nothing.
    if (isLoopType) {
        myAudioSource = &node().addComponent<SoundChannel>(nullptr, true, std::clamp(ClipVolume, 0.0f, 1.0f));
    }
    if (isAlreadyOnGround) {
        stayPut_ = true;
        ChangeMySortingOrderAccordingToWorld();
        stayPut_ = false;
    }
}

void Interactable::onDestroy() {
    // A slide that dies with its object would never free the press lock.
    if (holdsLock_) ItemMover::pressLock().release(node());
}

// --- start place -----------------------------------------------------------------

void Interactable::ResetMe() {
    if (deleteOnReset) {
        node().destroy();
        ItemMover::pressLock().release(node());
        return;
    }
    endSlides();  // a slide under way would pull the object away from its start again
    SceneNode& n = node();
    SceneNode* home = initParent.get();
    // While a reset is already dropping this object from its start, the start place
    // counts as free: dropping it again would go round for ever.
    bool taken = !redropping_ && initChildOfPAO && home && home->childCount() >= 1;

    // Whether the start place is taken was read before this line, since afterwards the object
    // would count itself. The local pose follows because it is relative to the parent.
    n.setParent(home, false);
    n.setLocalScale(originalScale);
    n.setLocalPosition(originalPosition);
    n.setLocalRotation(originalRotation);

    // Objects that were put on this one go back to their own start places. Only
    // the nearest ones: each takes what lies on it along.
    std::vector<Ref<Interactable>> carried;
    // With a cup on a plate and a spoon in the cup, resetting the plate collects just the cup, and
    // the cup's own reset then sends the spoon home.
    for (Interactable* other : n.getComponentsInChildren<Interactable>(false)) {
        if (other == this) continue;
        SceneNode* up = other->node().parent();
        while (up && !up->getComponent<Interactable>()) up = up->parent();
        if (up == &n) carried.emplace_back(other);
    }
    // The list is complete before the first reset, because each reset moves nodes in the tree
    // being searched. A reference may have emptied by its turn if an earlier reset deleted that
    // object.
    for (const Ref<Interactable>& c : carried)
        if (c) c->ResetMe();

    isAllowToDrag = initAllowToDrag;
    ChildOfPAO = initChildOfPAO;
    std::vector<ResetsWithInteractable*> ownResets;
    for (auto& comp : n.components())
        if (auto* r = dynamic_cast<ResetsWithInteractable*>(comp.get())) ownResets.push_back(r);
    // The scripts are gathered first, so one that adds a component does not disturb the walk over
    // the list.
    for (ResetsWithInteractable* r : ownResets) r->onInteractableReset();
    if (setMySpriteOnReset)
        if (auto* sv = n.getComponent<SpriteView>()) sv->sprite = initSprite;
    if (auto* shape = n.getComponent<CollisionShape>()) shape->setEnabled(true);
    refitShapeOnReset();
    // Put back where it started, the object can take things again.
    openOwnAreas();

    // Something else lies on the start place, so the object is let go from there like any drop.
    // Should that drop end in ResetMe again, redropping_ makes the place count as free and the
    // object stays.
    if (taken) {
        n.setParent(nullptr, true);
        ChildOfPAO = false;
        isAllowToDrag = true;
        redropping_ = true;
        InteractedWith();
        redropping_ = false;
        // The drop frees the lock itself once the object is at rest.
        if (!holdsLock_) ItemMover::pressLock().release(node());
        return;
    }
    if (isAlreadyOnGround)
        ChangeMySortingOrderAccordingToWorld();
    else
        ChangeMySortingOrderAccordingToPlace(initSortingOrder, kRestLayer);
    ItemMover::pressLock().release(node());
}

void Interactable::replaceBoxShape() {
    SceneNode& n = node();
    auto* old = n.getComponent<CollisionShape>();
    // Shapes other than boxes are left alone. The trigger flag and the on or off state are carried
    // over, but size and offset are not.
    if (!old || old->shape != ShapeKind::Box) return;
    bool trigger = old->isTrigger;
    bool on = old->enabled();
    n.removeComponent(*old);
    auto& fresh = n.addComponent<CollisionShape>();  // a zero size fits the sprite when it wakes
    fresh.isTrigger = trigger;
    if (!on) fresh.setEnabled(false);
}

// --- sounds and effects -----------------------------------------------------------

void Interactable::PlayARandomPlaceOrItemSound(const std::vector<const SoundClip*>& PODSounds, bool isLoop,
                                               SoundChannel* mySource) {
    // Sounds of the area go before the object's own. They loop only if a channel was given, and
    // otherwise play once. The object's own sounds follow its isLoopType, not the isLoop passed
    // in.
    if (!PODSounds.empty()) {
        const SoundClip* c = pickAtRandom(PODSounds);
        if (isLoop && mySource) {
            mySource->setClip(c);
            mySource->play();
        } else {
            playEffect(c);
        }
        return;
    }
    if (arrayOfObjectPlacedSounds.empty()) return;
    if (isLoopType)
        PlayLoopSound();
    else
        playEffect(pickAtRandom(arrayOfObjectPlacedSounds));
}

void Interactable::PlayLoopSound() {
    SoundChannel* ch = myAudioSource.get();
    if (!ch || arrayOfObjectPlacedSounds.empty()) return;
    ch->setClip(pickAtRandom(arrayOfObjectPlacedSounds));
    ch->play();
}

void Interactable::StopLoopSound() {
    SoundChannel* ch = myAudioSource.get();
    if (!ch) return;
    ch->stop();
    ch->setClip(nullptr);
}

void Interactable::StartAction() { OnTouchDown.raise(); }
void Interactable::EndAction() { OnTouchEnded.raise(); }

// --- the finger ------------------------------------------------------------------

void Interactable::playPickUpSound() {
    // A character never falls back to tappingSound: without voices it is picked up silently.
    if (node().compareTag("Character")) {
        auto voices = pickUpVoices();
        // Characters bring three voices; fewer still say one of theirs.
        playEffect(pickAtRandom(voices.first(std::min<std::size_t>(voices.size(), 3))));
        return;
    }
    playEffect(tappingSound);
}

void Interactable::leavePlace() { endSlides(); }

// Just the flag is cleared; the press lock itself is left to the caller. ResetMe, for one, frees
// it at its end.
void Interactable::endSlides() {
    for (Tween& t : settles_) t.kill();
    settles_.clear();
    holdsLock_ = false;
}

// Closing reaches areas on inactive nodes too, while openOwnAreas goes through active ones only.
void Interactable::closeOwnAreas() {
    for (PlacingObjectData* a : node().getComponentsInChildren<PlacingObjectData>(true))
        if (CollisionShape* s = a->myCollider2D.get()) s->setEnabled(false);
}

void Interactable::openOwnAreas() {
    for (PlacingObjectData* a : node().getComponentsInChildren<PlacingObjectData>(false))
        if (CollisionShape* s = a->areaShape()) s->setEnabled(true);
}

Tween Interactable::settle(Tween t, bool holdsLock) {
    // Finished moves are dropped here, so the list does not grow with every landing. The flag is
    // only ever raised in this method: a later move without the lock does not cancel an earlier
    // claim.
    std::erase_if(settles_, [](const Tween& s) { return !s.isActive(); });
    settles_.push_back(t);
    if (holdsLock) holdsLock_ = true;
    return t;
}

void Interactable::releaseLock() {
    // Cleared first, so that onDestroy does not free the lock a second time.
    holdsLock_ = false;
    ItemMover::pressLock().release(node());
}

BOO_SCRIPT(Interactable, s) {
    s.state("arrayOfAreasToCollideWith", &Interactable::arrayOfAreasToCollideWith);
    s.state("isAllowToDrag", &Interactable::isAllowToDrag);
    s.state("isCheckDownwards", &Interactable::isCheckDownwards);
    s.state("isAlreadyOnGround", &Interactable::isAlreadyOnGround);
    s.state("isAllowToChangeAnimation", &Interactable::isAllowToChangeAnimation);
    s.state("animationToTrigger", &Interactable::animationToTrigger);
    s.state("tappingSound", &Interactable::tappingSound);
    s.state("arrayOfObjectPlacedSounds", &Interactable::arrayOfObjectPlacedSounds);
    s.state("isLoopType", &Interactable::isLoopType);
    s.state("ClipVolume", &Interactable::ClipVolume);
    s.state("ChildOfPAO", &Interactable::ChildOfPAO);
    s.state("setMySpriteOnReset", &Interactable::setMySpriteOnReset);
    s.state("deleteOnReset", &Interactable::deleteOnReset);
    s.state("ObjectToTurnOnTap", &Interactable::ObjectToTurnOnTap);
    s.op("InteractedWith", &Interactable::InteractedWith);
    s.op("DetectNearestGround", &Interactable::DetectNearestGround);
    s.op("ResetMe", &Interactable::ResetMe);
    s.op("StartAction", &Interactable::StartAction);
    s.op("EndAction", &Interactable::EndAction);
    s.op("PlayLoopSound", &Interactable::PlayLoopSound);
    s.op("StopLoopSound", &Interactable::StopLoopSound);
    s.op("ChangeMySortingOrderAccordingToWorld", &Interactable::ChangeMySortingOrderAccordingToWorld);
}

}  // namespace boo
