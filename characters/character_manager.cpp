/*
 * Decides where a dropped character comes to rest and keeps its pose, hands and clothes in step
 * with that. A drop runs down a list of falling priorities: a listed seat near the node's
 * position, a listed seat under the body, floor at that position, what a downward ray meets, and
 * last the bar or the pick-up place. Seats with points and seats without take separate paths, and
 * where a slide is started the press lock is handed back when it completes. Each update then
 * derives the pose from the seat and the two hands and stores it in MyClipOnDisable, which
 * onEnable replays.
 */
#include "characters/character_manager.hpp"

#include <algorithm>

#include "characters/character_bar_controller.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/bounds.hpp"

namespace boo {
namespace {

constexpr std::string_view kGroundTag = "Ground";
// Shared by the drop's ray and by standOnGround, so both look for the floor along the same vector.
constexpr Vec2 kDown{0, -3};

// True for the root itself as well as for what hangs below it, so one test passes over the
// character's body together with its hand areas.
bool within(const SceneNode& n, const SceneNode& root) { return &n == &root || n.isDescendantOf(root); }

// The index is checked before the first variant is hidden. With three variants, -1 and 3 both
// return here with the current look untouched, and so does an index whose entry is empty.
void showOnly(const std::vector<Ref<SceneNode>>& variants, int index) {
    // An index the character has no variant for changes nothing: better the old
    // dress than none at all.
    if (index < 0 || index >= static_cast<int>(variants.size()) || !variants[static_cast<std::size_t>(index)]) return;
    for (const Ref<SceneNode>& v : variants)
        if (v) v->setActive(false);
    variants[static_cast<std::size_t>(index)]->setActive(true);
}

// Scans to the end, so the last active variant wins: with 0 and 2 both active the result is 2.
// With none active the number passed in comes back unchanged, which keeps a known value from being
// lost.
int lastShown(const std::vector<Ref<SceneNode>>& variants, int current) {
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (variants[i] && variants[i]->activeSelf()) current = static_cast<int>(i);
    return current;
}

}  // namespace

// --- life --------------------------------------------------------------------------

void CharacterManager::awake() {
    Interactable::awake();
    node().setLayer(layers::InteractableObject);
}

void CharacterManager::onEnable() {
    // Characters in the bar are left as they are, and an empty name means there is no pose to
    // replay.
    if (isInCharacterBar || MyClipOnDisable.empty()) return;
    // The player went back to its first state when the node was switched off; the
    // remembered pose wins whatever order the two components wake in.
    if (AnimationPlayer* p = player()) p->play(MyClipOnDisable);
    debugLog("Character " + MyClipOnDisable);
}

void CharacterManager::start() {
    Interactable::start();
    if (def_.autoGetParts) {
        // Depth-first walk with its own stack. Children are pushed in reverse so that they pop in
        // their scene order, and if two nodes share a hand's name the one visited later takes the
        // slot.
        std::vector<SceneNode*> stack{&node()};
        while (!stack.empty()) {
            SceneNode* n = stack.back();
            stack.pop_back();
            // Skipping an inactive node also skips everything below it, because its children are
            // never pushed.
            if (!n->activeInHierarchy()) continue;
            // Slots 0 and 1 are written directly, so arrayOfHands must still have its two entries
            // when the parts are gathered.
            if (n->name() == "PlacingObjectForLeftHand") arrayOfHands[0] = n;
            if (n->name() == "PlacingObjectForRightHand") arrayOfHands[1] = n;
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
        }
    }
    GetActiveDressNumber();
    GetActiveShoesNumber();
    // Runs the whole drop once, as if the character had just been let go, so that it finds its
    // seat or floor parent without being touched.
    if (isAlreadyOnGround) InteractedWith();
}

void CharacterManager::update() {
    reconcileHands();
    keepHeldItemsUpright();
}

AnimationPlayer* CharacterManager::player() const { return node().getComponent<AnimationPlayer>(); }

// --- parts -------------------------------------------------------------------------

SceneNode* CharacterManager::hand(std::size_t slot) const {
    return slot < arrayOfHands.size() ? arrayOfHands[slot].get() : nullptr;
}

PlacingObjectData* CharacterManager::handArea(std::size_t slot) const {
    SceneNode* h = hand(slot);
    return h ? h->getComponent<PlacingObjectData>() : nullptr;
}

// Follows hand, point and item, taking child 0 at both steps. Null covers a missing hand, a hand
// without a point and a point with nothing on it, which is why callers use the result as the test
// for a full hand.
SceneNode* CharacterManager::heldIn(std::size_t slot) const {
    SceneNode* h = hand(slot);
    SceneNode* point = h ? h->child(0) : nullptr;
    return point ? point->child(0) : nullptr;
}

PlacingObjectData* CharacterManager::ownArea() const { return node().getComponent<PlacingObjectData>(); }

void CharacterManager::setAreaShapes(bool on, bool includeInactive) {
    for (PlacingObjectData* a : node().getComponentsInChildren<PlacingObjectData>(includeInactive))
        if (CollisionShape* s = a->areaShape()) s->setEnabled(on);
}

// --- drop --------------------------------------------------------------------------

void CharacterManager::InteractedWith() {
    SceneNode& n = node();
    n.setLayer(layers::InteractableObject);
    isInCharacterBar = false;
    if (PlacingObjectData* own = ownArea()) own->setEnabled(true);

    // A toy in hand does not keep the child on its feet: it sits and holds on
    // (while it sits the seat's pose wins, see reconcileHands).

    Physics& physics = Engine::current().system<Physics>();
    // Floor is only remembered while the loop runs. Taking it at once would let it beat a seat
    // that comes later in the same result.
    Ref<CollisionShape> ground;
    for (CollisionShape* s : physics.overlapCircle(n.position().xy(), kSitSearchRadius)) {
        if (within(s->node(), n)) continue;  // its own hands are no seat
        if (s->node().getComponent<PlacingObjectData>()) {
            // A false result means the area is not listed for this character or has no free point,
            // so the search goes on with the next shape.
            if (sitOnArea(*s, false, nullptr)) return;
        } else if (s->node().compareTag(kGroundTag)) {
            ground = s;
        }
    }
    // A child's finger lets go wherever the body covers the seat, not at the feet:
    // a seat under any part of the body comes before the floor.
    if (sitOnSeatUnderBody()) return;
    // Here the feet are already on the floor, so there is no slide: the character becomes a
    // sibling of the floor node and the lock is released at once.
    if (ground) {
        debugLog("OnGround");
        n.setParent(ground->node().parent(), true);
        ChangeMySortingOrderAccordingToWorld();
        openOwnAreas();
        ItemMover::pressLock().release(node());
        return;
    }

    Ref<SceneNode> groundBelow;
    for (const RayHit& h : physics.raycastAll(n.position().xy(), kDown)) {
        if (within(h.shape->node(), n)) continue;
        if (h.shape->node().getComponent<PlacingObjectData>()) {
            // Passing true for below together with the hit makes a seat without points slide the
            // character down to it instead of leaving it in the air.
            if (sitOnArea(*h.shape, true, &h)) return;
        } else if (h.shape->node().compareTag(kGroundTag)) {
            groundBelow = &h.shape->node();
        }
    }
    if (groundBelow) {
        // This parent only serves until the slide ends. standOnGround does its own search and then
        // hangs the character under the floor node it lands on.
        n.setParent(groundBelow->parent(), true);
        standOnGround();
        openOwnAreas();
        return;
    }
    ResetMyCharacter();
}

// Accepts only shapes listed in arrayOfAreasToCollideWith. The position k in that list matters as
// well as the match, because the search for a free point takes the list index and not the area.
bool CharacterManager::sitOnArea(CollisionShape& shape, bool below, const RayHit* hit) {
    auto* area = shape.node().getComponent<PlacingObjectData>();
    if (!area) return false;
    for (std::size_t k = 0; k < arrayOfAreasToCollideWith.size(); ++k) {
        if (arrayOfAreasToCollideWith[k].get() != &shape) continue;
        if (area->arrayOfPoints.empty()) {
            sitIn(*area, below, hit);
            return true;
        }
        // The lock is held for the slide that sitOnPoint starts, and the completion of that slide
        // releases it.
        ItemMover::pressLock().take(node());
        int i = FindNearestAvailableChildPointInArea(static_cast<int>(k));
        SceneNode* point = i < 0 ? nullptr : area->point(static_cast<std::size_t>(i));
        if (!point) continue;  // every seat taken: the next listed area, then the next shape
        sitOnPoint(*area, *point, below);
        return true;
    }
    return false;
}

bool CharacterManager::sitOnSeatUnderBody() {
    SceneNode& n = node();
    auto* body = n.getComponent<CollisionShape>();
    if (!body || !body->enabled() || !n.activeInHierarchy()) return false;
    Physics& physics = Engine::current().system<Physics>();
    std::vector<CollisionShape*> touching = physics.overlapShape(*body);
    Bounds outline = body->worldBounds();
    Vec3 feet = n.position();

    // Two sentinels with different meanings: bestIndex -1 says no seat was found, while bestPoint
    // -1 beside a valid bestIndex says the chosen area has no points and must go through sitIn.
    int bestIndex = -1;
    int bestPoint = -1;
    float bestDistance = 0;
    for (std::size_t k = 0; k < arrayOfAreasToCollideWith.size(); ++k) {
        CollisionShape* shape = arrayOfAreasToCollideWith[k].get();
        auto* area = shape ? shape->node().getComponent<PlacingObjectData>() : nullptr;
        // Leaves out empty list entries, the character's own areas, and seats whose shape is
        // disabled or whose node is hidden.
        if (!area || within(area->node(), n) || !shape->enabled() || !shape->node().activeInHierarchy()) continue;
        bool overlaps = std::find(touching.begin(), touching.end(), shape) != touching.end();
        int i = -1;
        float d = 0;
        if (area->arrayOfPoints.empty()) {
            // An area without points is measured to the centre of its box, one with points to its
            // nearest free point, so both kinds compete on distance from the feet.
            d = Vec3::distance(feet, shape->worldBounds().center);
        } else {
            i = FindNearestAvailableChildPointInArea(static_cast<int>(k));
            SceneNode* point = i < 0 ? nullptr : area->point(static_cast<std::size_t>(i));
            if (!point) continue;  // taken
            d = Vec3::distance(feet, point->position());
            // A rider point inside the body counts even where the seat's box is small.
            overlaps = overlaps || outline.contains2D(point->position());
        }
        // Only a strictly smaller distance replaces the best, so the earlier listed seat wins a
        // tie: with 0.8, 0.5 and 0.5 the second is chosen.
        if (!overlaps || (bestIndex >= 0 && d >= bestDistance)) continue;
        bestIndex = static_cast<int>(k);
        bestPoint = i;
        bestDistance = d;
    }
    if (bestIndex < 0) return false;
    CollisionShape& shape = *arrayOfAreasToCollideWith[static_cast<std::size_t>(bestIndex)];
    auto& area = *shape.node().getComponent<PlacingObjectData>();
    if (bestPoint < 0) {
        sitIn(area, false, nullptr);
    } else {
        ItemMover::pressLock().take(node());
        sitOnPoint(area, *area.point(static_cast<std::size_t>(bestPoint)), false);
    }
    return true;
}

// For areas without points: the character stays where it was let go, or slides down if the ray
// found the area. Its own areas are opened, so unlike on a point seat its hands can still be
// filled.
void CharacterManager::sitIn(PlacingObjectData& area, bool below, const RayHit* hit) {
    SceneNode& n = node();
    n.setParent(&area.node(), true);
    n.setLocalScale(originalScale);
    ChangeMySortingOrderAccordingToWorld();
    openOwnAreas();
    lastInteractedWithObject = &area.node();
    if (!below || !hit) {
        ItemMover::pressLock().release(node());
        return;
    }
    Ref<CharacterManager> self = this;
    // Only the height comes from the area, x is kept. A character at x 2, y 5 over an area node at
    // y 1 slides to x 2, y 1.
    Vec3 to{n.position().x, hit->shape->node().position().y, 0};
    // The character may be gone before the slide ends. Then there is no one to call releaseLock,
    // and the lock has to be freed as orphaned or it would stay taken.
    settle(tween::move(n, to, kSlideTime).onComplete([self] {
        if (self)
            self->releaseLock();
        else
            ItemMover::pressLock().releaseOrphaned();
    }),
           true);
}

void CharacterManager::sitOnPoint(PlacingObjectData& area, SceneNode& point, bool below) {
    SceneNode& n = node();
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
    n.setParent(&point, true);
    // Set before the slide, together with the new parent, so seat() already finds this area in the
    // next update and the hands cannot impose their pose on the way.
    ChildOfPAO = true;
    n.setLocalScale(originalScale);
    // The area chooses when the sorting order changes: now, or in the completion below when
    // SetMeAfterPlacing is set.
    if (!area.SetMeAfterPlacing) ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    // A seated character takes nothing into its hands.
    setAreaShapes(false);
    // Comes after the hand shapes are switched off, because releaseHands makes each toy run its
    // own drop right beside them.
    if (area.ResetHandItemsOnPlace) releaseHands(below);

    Ref<CharacterManager> self = this;
    Ref<PlacingObjectData> areaRef = &area;
    Ref<SceneNode> pointRef = &point;
    settle(tween::move(n, point.position(), kPointMoveTime).onComplete([self, areaRef, pointRef] {
        if (!self) {
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        if (areaRef && areaRef->SetMeAfterPlacing)
            self->ChangeMySortingOrderAccordingToPlace(areaRef->getSortingOrderToPlace(), kRestLayer);
        self->releaseLock();
        if (areaRef && pointRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
    }),
           true);

    // An area without a clip leaves both the current pose and the remembered one alone.
    if (!area.clipToPlay.empty()) {
        if (AnimationPlayer* p = player()) p->play(area.clipToPlay.name);
        MyClipOnDisable = area.clipToPlay.name;
    }
    lastInteractedWithObject = &area.node();
}

void CharacterManager::releaseHands(bool clearPlaceFlag) {
    for (std::size_t slot = 0; slot < arrayOfHands.size(); ++slot) {
        SceneNode* item = heldIn(slot);
        Interactable* toy = item ? item->getComponent<Interactable>() : nullptr;
        if (!toy) continue;
        // The toy's own drop may destroy it, so after InteractedWith only this reference may be
        // tested, not the raw pointer.
        Ref<Interactable> alive = toy;
        // Detached first, so that the original scale is applied at the scene root and not
        // multiplied by the scale of the hand and the character.
        item->setParent(nullptr, true);
        item->setLocalScale(toy->originalScale);
        item->setRotation(toy->originalRotation);
        if (clearPlaceFlag) toy->ChildOfPAO = false;
        toy->InteractedWith();
        if (clearPlaceFlag && alive) debugLog("here");
    }
}

void CharacterManager::standOnGround() {
    SceneNode& n = node();
    SceneNode* best = nearestGroundBelow(kDown);
    if (!best) {
        ResetMyCharacter();
        if (!holdsPressLock()) ItemMover::pressLock().release(node());
        return;
    }
    openOwnAreas();
    Ref<CharacterManager> self = this;
    // The floor is held by reference and tested again at the end, since it can disappear during
    // the slide. The character then lands without being parented to it.
    Ref<SceneNode> floor = best;
    settle(tween::moveY(n, best->position().y, kSlideTime).onComplete([self, floor] {
        if (!self) {
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        if (floor) self->node().setParent(floor.get(), true);
        self->ChangeMySortingOrderAccordingToWorld();
        self->releaseLock();
    }),
           true);
}

void CharacterManager::ResetMyCharacter() {
    debugLog("Resetting the Character Position.");
    node().setRotation(originalRotation);
    CharacterBarController* bar = CharacterBarController::instance().get();
    // Picked up in the bar: back into it, through the bar's own take-in, unless
    // every standing point is taken.
    if (bar && bar->inBarZone(ItemMover::previousPosition().y) && bar->TakeIn(*this)) return;
    backToPickUpPlace();
    float u = bar ? bar->def().characterScalingUpFactor : originalScale.x;
    // Written after the retry at the pick-up place, so this scale replaces whatever that retry
    // set. With a bar factor of 1.2 the result is 1.2, 1.2, 1.
    node().setLocalScale({u, u, 1});
    if (!holdsPressLock()) ItemMover::pressLock().release(node());
}

void CharacterManager::backToPickUpPlace() {
    SceneNode& n = node();
    n.setParent(nullptr, true);
    n.setPosition(ItemMover::previousPosition());
    // Allows one retry. The first pass sets the flag and runs the drop at the old place; if that
    // fails too, ResetMyCharacter leads back here, the flag is found set and the character stays.
    // Without it the two methods would call each other without end.
    if (!stopRecursion) {
        stopRecursion = true;
        InteractedWith();
    } else {
        // Nothing holds it here either: it stays, drawn at rest rather than on the drag layer.
        ChangeMySortingOrderAccordingToPlace(initSortingOrder, kRestLayer);
    }
    stopRecursion = false;
}

// --- hands -------------------------------------------------------------------------

// A cup held out stays a cup held out: what a hand holds goes where the arm's
// point goes but stays upright to the child, whatever the pose does with the arm
// (and leans with the child on a swing).
void CharacterManager::keepHeldItemsUpright() {
    Quat body = node().rotation();
    for (std::size_t slot = 0; slot < arrayOfHands.size(); ++slot) {
        SceneNode* item = heldIn(slot);
        auto* toy = item ? item->getComponent<Holdable>() : nullptr;
        // The arm's angle does not enter the product. If the body leans 10 degrees and the toy's
        // own angle is 0, the toy is set to 10 however the arm is bent.
        if (toy) item->setRotation(body * toy->originalRotation);
    }
}

// Mirrors the parenting done by sitOnPoint: the parent is the point and the point's parent carries
// the area. Another level between them would make a seated character count as standing.
PlacingObjectData* CharacterManager::seat() const {
    if (!ChildOfPAO) return nullptr;
    SceneNode* point = node().parent();
    SceneNode* holder = point ? point->parent() : nullptr;
    return holder ? holder->getComponent<PlacingObjectData>() : nullptr;
}

void CharacterManager::reconcileHands() {
    AnimationPlayer* p = player();
    if (!p) return;
    // A hand counts only if its area animates this very player; otherwise it is treated as absent
    // below.
    auto drives = [&](std::size_t slot) {
        PlacingObjectData* a = handArea(slot);
        return a && a->UseAnimattorOfParent && a->MyParent.get() == p ? a : nullptr;
    };
    PlacingObjectData* left = drives(0);
    PlacingObjectData* right = drives(1);
    bool holdsLeft = left && heldIn(0);
    bool holdsRight = right && heldIn(1);
    // Recognises the poses that the hands can raise, so that the seated branch replaces those and
    // leaves any other state running.
    auto holdPose = [&](std::string_view state) {
        return state == kHoldBothState || (left && state == left->clipToPlay.name) ||
               (right && state == right->clipToPlay.name);
    };

    if (PlacingObjectData* s = seat()) {
        // Seated, the seat's pose wins and the hands only hold: a hand that empties
        // must not stand the child up on its chair, and a hand shown again must not
        // raise its arm.
        if (left) left->ForOnceTimeCalling = true;
        if (right) right->ForOnceTimeCalling = true;
        isAllowToChangeAnimation = !holdsLeft && !holdsRight;
        const std::string& pose = s->clipToPlay.name;
        if (!pose.empty() && holdPose(p->currentState())) p->play(pose);
        if (!pose.empty()) MyClipOnDisable = pose;
        return;
    }
    if (!holdsLeft && !holdsRight) return;  // the last hand to empty gives the standing pose back

    // The hand that emptied must not give the standing pose back while the other
    // holds; a full one gives it back when it empties (also after a seat).
    if (left) left->ForOnceTimeCalling = !holdsLeft;
    if (right) right->ForOnceTimeCalling = !holdsRight;
    isAllowToChangeAnimation = false;

    // With both hands full the shared pose is used if the player has that clip, otherwise the
    // right hand's. With one hand full, that hand's clip is used.
    std::string pose;
    if (holdsLeft && holdsRight)
        pose = p->clip(kHoldBothState) ? std::string(kHoldBothState) : right->clipToPlay.name;
    else
        pose = holdsLeft ? left->clipToPlay.name : right->clipToPlay.name;
    if (pose.empty()) return;
    // This runs every update, so the pose is played only when it differs from the current state.
    if (p->currentState() != pose) p->play(pose);
    MyClipOnDisable = pose;
}

// --- clothes -----------------------------------------------------------------------

void CharacterManager::ChangeMyDressTo(int index) { showOnly(arrayOfDress, index); }
// Changes only what is visible. currentDressNumber and currentShoesNumber are not written by these
// two methods, so the caller has to keep them in step, as ClothAttacherObjects::dress does by
// swapping the numbers first.
void CharacterManager::ChangeMyShoesTo(int index) { showOnly(def_.arrayOfShoes, index); }
void CharacterManager::GetActiveDressNumber() { currentDressNumber = lastShown(arrayOfDress, currentDressNumber); }
void CharacterManager::GetActiveShoesNumber() { currentShoesNumber = lastShown(def_.arrayOfShoes, currentShoesNumber); }

// --- animation ---------------------------------------------------------------------

void CharacterManager::SetMyAnimationName(const AnimationClip& clip) { MyClipOnDisable = clip.name; }

void CharacterManager::ChangeLeftHandSorting(int /*orderNumber*/) {
    if (stopAnimationEvent) return;
    stopAnimationEvent = true;
}

void CharacterManager::ChangeRightHandSorting(int /*orderNumber*/) {
    if (stopAnimationEvent) return;
    stopAnimationEvent = true;
}

void CharacterManager::ResetMyAnimatorEventValues() { stopAnimationEvent = false; }

// Entries made with field bind members of CharacterManagerDef, those made with state bind members
// of the component itself, so moving a member between the two means changing its entry as well.
// The quoted names are separate from the member names and do not follow a rename.
BOO_SCRIPT_DERIVED(CharacterManager, Interactable, s) {
    s.field("CharacterVoices", &CharacterManagerDef::characterVoices);
    s.state("isInCharacterBar", &CharacterManager::isInCharacterBar);
    s.field("willChangeDress", &CharacterManagerDef::willChangeDress);
    s.state("arrayOfDress", &CharacterManager::arrayOfDress);
    s.field("arrayOfShoes", &CharacterManagerDef::arrayOfShoes);
    s.state("Smile", &CharacterManager::Smile);
    s.state("Sad", &CharacterManager::Sad);
    s.state("Surprize", &CharacterManager::Surprize);
    s.state("Normal", &CharacterManager::Normal);
    s.field("AutoGetParts", &CharacterManagerDef::autoGetParts);
    s.state("arrayOfHands", &CharacterManager::arrayOfHands);
    s.state("currentDressNumber", &CharacterManager::currentDressNumber);
    s.state("currentShoesNumber", &CharacterManager::currentShoesNumber);
    s.state("MyClipOnDisable", &CharacterManager::MyClipOnDisable);
    s.op("InteractedWith", &CharacterManager::InteractedWith);
    s.op("ResetMyCharacter", &CharacterManager::ResetMyCharacter);
    s.op("ChangeMyDressTo", &CharacterManager::ChangeMyDressTo);
    s.op("ChangeMyShoesTo", &CharacterManager::ChangeMyShoesTo);
    s.op("GetActiveDressNumber", &CharacterManager::GetActiveDressNumber);
    s.op("GetActiveShoesNumber", &CharacterManager::GetActiveShoesNumber);
    s.op("ChangeLeftHandSorting", &CharacterManager::ChangeLeftHandSorting);
    s.op("ChangeRightHandSorting", &CharacterManager::ChangeRightHandSorting);
    s.op("ResetMyAnimatorEventValues", &CharacterManager::ResetMyAnimatorEventValues);
}

}  // namespace boo
