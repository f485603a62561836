/*
 * Runs a garment that lies folded or hangs unfolded, lands on places or the floor, and trades
 * places with what a character wears. A drop tries what lies near the item's position, then a
 * character under its outline, then floor at that position, then a ray down, and ends in a reset
 * if nothing takes it. currentIndexHolding links looks and dressing: it selects the sprite in both
 * texture lists and is exchanged with the character's worn number, so a swap must come before the
 * new look is drawn. Landings release the press lock at once when the garment stays put, or at the
 * end of the slide.
 */
#include "characters/cloth_attacher_objects.hpp"

#include <algorithm>

#include "characters/character_manager.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/bounds.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
namespace {

constexpr std::string_view kGroundTag = "Ground";

bool within(const SceneNode& n, const SceneNode& root) { return &n == &root || n.isDescendantOf(root); }

// With a size of 3 the indices 0 to 2 fit. The value -1, with which a character's dress and shoe
// numbers start, does not.
bool fits(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

void ClothAttacherObjects::start() {
    Interactable::start();
    mySpriteRenderer = node().getComponent<SpriteView>();
    // The look the room starts it with decides its state, so a reset can tell.
    if (SpriteView* sv = mySpriteRenderer.get())
        folded_ = !(fits(currentIndexHolding, def_.unfoldedTextures.size()) &&
                    sv->sprite == def_.unfoldedTextures[static_cast<std::size_t>(currentIndexHolding)]);
}

// --- looks -----------------------------------------------------------------------

void ClothAttacherObjects::show(const std::vector<const Sprite*>& looks, bool folded) {
    SpriteView* sv = mySpriteRenderer.get();
    if (!sv) sv = node().getComponent<SpriteView>();
    // The state is recorded even when there is no sprite to show for it, so folded_ follows the
    // last request and not the picture.
    folded_ = folded;
    if (!sv || !fits(currentIndexHolding, looks.size())) return;
    sv->sprite = looks[static_cast<std::size_t>(currentIndexHolding)];
    // Comes after the sprite change because the two looks can differ in outline, and
    // characterUnderOutline measures the collision shape.
    replaceBoxShape();
}

void ClothAttacherObjects::Refold() { show(def_.foldedTextures, true); }
void ClothAttacherObjects::Unfold() { show(def_.unfoldedTextures, false); }

// Leaving a place opens the garment. The landing code folds it again for the floor and for listed
// folded areas, while any other place leaves it open.
void ClothAttacherObjects::leavePlace() {
    Interactable::leavePlace();
    Unfold();
}

void ClothAttacherObjects::refitShapeOnReset() {
    // Back where the room started it: folded, unless it started on a hanger.
    SceneNode* home = initParent.get();
    PlacingObjectData* area = nullptr;
    // Climbs from the starting parent and stops at the nearest node with a placing area, because
    // that parent may be a point below the area and not the area itself.
    for (SceneNode* p = home; p && !area; p = p->parent()) area = p->getComponent<PlacingObjectData>();
    if (initChildOfPAO && area && !isFoldedArea(area->areaShape()))
        Unfold();
    else
        Refold();
}

bool ClothAttacherObjects::isFoldedArea(const CollisionShape* shape) const {
    // Without this test a null shape would match an empty entry in myFoldedArea, and an area
    // without a shape would count as a folded one.
    if (!shape) return false;
    return std::any_of(def_.myFoldedArea.begin(), def_.myFoldedArea.end(),
                       [&](const Ref<CollisionShape>& s) { return s.get() == shape; });
}

void ClothAttacherObjects::hideChild() {
    if (SceneNode* c = node().child(0)) c->setActive(false);
}

// --- dressing ----------------------------------------------------------------------

bool ClothAttacherObjects::dress(CharacterManager& c) {
    // Refusing here changes nothing, and the callers go on looking for another place for the
    // garment.
    if (!c.def().willChangeDress || c.isInCharacterBar) return false;
    bool isDress = node().compareTag(kDressTag);
    bool isShoes = node().compareTag(kShoesTag);
    if (isDress || isShoes) {
        // Both sides must name a variant the character has, or nothing is swapped.
        int& worn = isDress ? c.currentDressNumber : c.currentShoesNumber;
        // Both numbers are checked against the character's list, because after the swap each has
        // stood for one of its variants.
        std::size_t count = isDress ? c.arrayOfDress.size() : c.def().arrayOfShoes.size();
        if (!fits(worn, count) || !fits(currentIndexHolding, count)) return false;
        debugLog("Changing Clothes");
        if (isShoes) debugLog("changing shoes");
        // worn refers to the character's own member, so this one swap updates both sides. If the
        // character wears 2 and the garment holds 0, the character then shows 0 and the garment
        // draws look 2.
        std::swap(worn, currentIndexHolding);
        if (isDress)
            c.ChangeMyDressTo(worn);
        else
            c.ChangeMyShoesTo(worn);
    } else {
        debugLog("Changing Clothes");
    }
    // Must follow the swap, since the folded sprite is picked by currentIndexHolding. Drawn
    // earlier, the item on the floor would still show what the character has just put on.
    Refold();
    hideChild();
    stepAsideFrom(c);
    DetectNearestGround(false);
    return true;
}

// What the character wore lands beside it, not behind its legs where nobody sees it.
void ClothAttacherObjects::stepAsideFrom(CharacterManager& c) {
    auto* body = c.node().getComponent<CollisionShape>();
    auto* sv = node().getComponent<SpriteView>();
    if (!body || !sv) return;
    Bounds b = body->worldBounds();
    // The garment's half width plus the gap, so that its edge and not its centre clears the body.
    float half = sv->bounds().extents.x + kAsideGap;
    float x = node().position().x;
    if (x < b.min().x - half || x > b.max().x + half) return;
    // Goes to the nearer side, and to the right from the exact centre. For a body from x 1 to 3
    // and a half of 0.5, a garment at 1.8 moves to 0.5 and one at 2 moves to 3.5.
    float to = x < b.center.x ? b.min().x - half : b.max().x + half;
    settle(tween::moveX(node(), to, kSlideTime), false);
}

// --- drop ----------------------------------------------------------------------------

void ClothAttacherObjects::InteractedWith() {
    Physics& physics = Engine::current().system<Physics>();
    SceneNode& n = node();
    Vec2 at = n.position().xy();
    // The search radius grows with the drawn width. Without a sprite view it stays 0 and only the
    // exact position is searched.
    float width = 0;
    if (SpriteView* sv = n.getComponent<SpriteView>()) width = sv->bounds().size().x;

    // Right under the item: the first character or area that fits decides. The
    // floor waits: a child anywhere under the garment comes before it.
    SceneNode* ground = nullptr;
    for (CollisionShape* s : physics.overlapCircle(at, kDropRadiusOfWidth * width)) {
        SceneNode& other = s->node();
        if (within(other, n)) continue;
        if (other.compareTag(def_.targetObjectTag)) {
            if (auto* c = other.getComponent<CharacterManager>(); c && dress(*c)) return;
            continue;  // a character who may not be dressed is passed over
        }
        if (other.getComponent<PlacingObjectData>()) {
            if (dropInto(*s, false, nullptr)) return;
            continue;
        }
        // The first floor found is kept for later, after the outline test has had its turn.
        if (other.compareTag(kGroundTag) && !ground) ground = &other;
    }
    // Let go over the legs, the feet or the hat, the garment still covers the child.
    if (CharacterManager* c = characterUnderOutline(); c && dress(*c)) return;
    // The garment already touches the floor here, so it keeps its height and the lock is released
    // without a slide.
    if (ground) {
        debugLog("Ground Detected");
        lieOn(*ground);
        Refold();
        hideChild();
        ChangeMySortingOrderAccordingToWorld();
        releaseLock();
        return;
    }

    // Further down.
    auto hits = physics.raycastAll(at, {0, -3});
    debugLog("Raycast " + std::to_string(hits.size()));
    // Hits are taken in the order the ray returns them, and the first floor ends the walk, so a
    // place that comes after it is not tried. Dressing is not attempted from here.
    for (const RayHit& h : hits) {
        SceneNode& other = h.shape->node();
        debugLog("Overlap " + other.name());
        if (within(other, n)) continue;
        if (other.getComponent<PlacingObjectData>()) {
            if (dropInto(*h.shape, true, &h)) return;
            continue;
        }
        if (other.compareTag(kGroundTag)) {
            // The hit only proves that there is floor below. Which floor node the garment falls to
            // is settled by the search in DetectNearestGround.
            DetectNearestGround(false);
            return;
        }
    }
    ResetMe();
}

CharacterManager* ClothAttacherObjects::characterUnderOutline() const {
    const SceneNode& n = node();
    auto* own = n.getComponent<CollisionShape>();
    if (!own || !own->enabled()) return nullptr;
    Bounds mine = own->worldBounds();
    CharacterManager* best = nullptr;
    float bestCover = 0;
    for (CollisionShape* s : Engine::current().system<Physics>().overlapShape(*own)) {
        SceneNode& other = s->node();
        if (within(other, n) || !other.compareTag(def_.targetObjectTag)) continue;
        auto* c = other.getComponent<CharacterManager>();
        // The same conditions as at the top of dress, so a character who would refuse cannot hide
        // one who would accept.
        if (!c || !c->def().willChangeDress || c->isInCharacterBar) continue;
        // The child the garment covers most; the first of equals.
        Bounds body = s->worldBounds();
        // Width of the shared strip: a garment from x 0 to 2 and a body from 1 to 4 give 1. With a
        // shared height of 0.5 the cover is 0.5.
        float w = std::min(mine.max().x, body.max().x) - std::max(mine.min().x, body.min().x);
        float h = std::min(mine.max().y, body.max().y) - std::max(mine.min().y, body.min().y);
        // Each side is clamped before multiplying, because two negative sides would give a
        // positive area for boxes that do not meet.
        float cover = std::max(w, 0.0f) * std::max(h, 0.0f);
        if (!best || cover > bestCover) {
            best = c;
            bestCover = cover;
        }
    }
    return best;
}

bool ClothAttacherObjects::dropInto(CollisionShape& shape, bool below, const RayHit* hit) {
    auto* area = shape.node().getComponent<PlacingObjectData>();
    if (!area) return false;
    for (std::size_t k = 0; k < arrayOfAreasToCollideWith.size(); ++k) {
        if (arrayOfAreasToCollideWith[k].get() != &shape) continue;
        debugLog(below ? "We raycasted and get an area with points or nor.." : "Object is dragged inside an area");
        if (area->arrayOfPoints.empty()) {
            settleInArea(*area, shape, below, hit);
            return true;
        }
        // The list index is passed on, not the area. With every point taken the loop runs out and
        // false sends the caller on to its next candidate.
        int i = FindNearestAvailableChildPointInArea(static_cast<int>(k));
        SceneNode* point = i < 0 ? nullptr : area->point(static_cast<std::size_t>(i));
        if (!point) continue;
        settleOnPoint(*area, shape, *point, below);
        return true;
    }
    return false;
}

void ClothAttacherObjects::settleInArea(PlacingObjectData& area, CollisionShape& shape, bool below, const RayHit* hit) {
    SceneNode& n = node();
    n.setParent(&area.node(), true);
    n.setLocalScale(originalScale);
    if (isFoldedArea(&shape)) Refold();
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    // Set at once here, while settleOnPoint sets it only when the slide has ended.
    ChildOfPAO = true;
    lastInteractedWithObject = &area.node();
    if (!below || !hit) {
        releaseLock();
        return;
    }
    Ref<ClothAttacherObjects> self = this;
    // Slides straight down: x stays, and the height is that of the area's node.
    Vec3 to{n.position().x, hit->shape->node().position().y, 0};
    settle(tween::move(n, to, kSlideTime).onComplete([self] {
        if (self)
            self->releaseLock();
        else
            ItemMover::pressLock().releaseOrphaned();
    }),
           true);
}

void ClothAttacherObjects::settleOnPoint(PlacingObjectData& area, CollisionShape& shape, SceneNode& point, bool below) {
    SceneNode& n = node();
    // Only a direct drop makes the placing sound; a garment that the ray sent down lands without
    // it.
    if (!below) PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
    n.setParent(&point, true);
    n.setLocalScale(originalScale);
    if (isFoldedArea(&shape)) Refold();
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kRestLayer);
    lastInteractedWithObject = &area.node();
    Ref<ClothAttacherObjects> self = this;
    settle(tween::move(n, point.position(), kPointMoveTime).onComplete([self] {
        if (!self) {
            // The garment is gone before the slide ended, so the lock is freed without an owner.
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        self->ChildOfPAO = true;
        self->releaseLock();
    }),
           true);
    if (!below && area.isTouchedObjectReset) {
        // The area sends what touches it home: it shrinks away and is put back.
        settle(tween::scale(n, Vec3{0, 0, 0}, kPointMoveTime).onComplete([self] {
            if (self) self->ResetMe();
        }),
               false);
        // Returns before the area's clip, since a garment that is being sent home should not start
        // the place's animation.
        return;
    }
    if (!area.clipToPlay.empty()) playAreaState(area);
}

void ClothAttacherObjects::playAreaState(PlacingObjectData& area) {
    // The area decides who is animated: the player named in MyParent, or the garment's own if it
    // has one.
    if (area.UseAnimattorOfParent) {
        if (AnimationPlayer* p = area.MyParent.get()) p->play(area.clipToPlay.name);
        // The same flag that CharacterManager::reconcileHands clears for a full hand, so that the
        // hand gives the standing pose back when it empties.
        area.ForOnceTimeCalling = false;
    } else if (auto* p = node().getComponent<AnimationPlayer>()) {
        p->play(area.clipToPlay.name);
    }
}

// --- the floor ---------------------------------------------------------------------

// The finger left the garment at the root of the scene: on the floor it belongs to
// the room again, as any toy lying there does, and goes wherever the room goes.
void ClothAttacherObjects::lieOn(SceneNode& ground) {
    // A floor without a parent takes the garment itself, so that it does not stay at the scene
    // root.
    node().setParent(ground.parent() ? ground.parent() : &ground, true);
    ChildOfPAO = false;
}

void ClothAttacherObjects::fallTo(SceneNode& ground, bool thenLayer) {
    // Parent and look change before the slide starts, so the garment falls already folded and no
    // longer counts as placed.
    lieOn(ground);
    Refold();
    Ref<ClothAttacherObjects> self = this;
    settle(tween::moveY(node(), ground.position().y, kSlideTime).onComplete([self, thenLayer] {
        if (!self) {
            ItemMover::pressLock().releaseOrphaned();
            return;
        }
        // The world sorting order is worked out after landing, at the height where the garment
        // comes to rest.
        if (thenLayer) self->ChangeMySortingOrderAccordingToWorld();
        self->releaseLock();
    }),
           true);
}

void ClothAttacherObjects::DetectNearestGround(bool onGround) {
    Physics& physics = Engine::current().system<Physics>();
    SceneNode& n = node();
    // With onGround true, floor within kDropRadius is accepted where the garment lies. If there is
    // none, the method calls itself once with false and searches downwards.
    if (onGround) {
        for (CollisionShape* s : physics.overlapCircle(n.position().xy(), kDropRadius)) {
            if (!s->node().compareTag(kGroundTag) || within(s->node(), n)) continue;
            lieOn(s->node());
            Refold();
            ChangeMySortingOrderAccordingToWorld();
            releaseLock();
            return;
        }
        DetectNearestGround(false);
        return;
    }
    SceneNode* best = nearestGroundBelow({0, -3});
    if (!best) {
        // No floor below: back where the room started it, which frees the press lock.
        ResetMe();
        return;
    }
    fallTo(*best, true);
}

void ClothAttacherObjects::GoToGround() {
    debugLog("ground");
    SceneNode* best = nullptr;
    float bestDistance = 0;
    for (SceneNode* g : Engine::current().findAllWithTag(kGroundTag)) {
        // Measures to each floor node in every direction, so unlike the search below the item this
        // can pick a floor above or beside it. The first of equal distances stays.
        float d = Vec3::distance(node().position(), g->position());
        if (!best || d < bestDistance) {
            best = g;
            bestDistance = d;
        }
    }
    // Without a tagged floor in the scene the garment is left exactly as it is, child and place
    // included.
    if (!best) return;
    // Off its hanger or shelf first (the fall does it), or the place would keep
    // holding it up.
    hideChild();
    fallTo(*best, true);
}

// Some quoted names differ from their members, such as arrayofUnFoldedTexture for
// unfoldedTextures. They are separate strings and must be kept letter for letter when a member is
// renamed.
BOO_SCRIPT_DERIVED(ClothAttacherObjects, Interactable, s) {
    s.field("myFoldedArea", &ClothAttacherObjectsDef::myFoldedArea);
    s.field("arrayOfFoldedTextures", &ClothAttacherObjectsDef::foldedTextures);
    s.field("arrayofUnFoldedTexture", &ClothAttacherObjectsDef::unfoldedTextures);
    s.state("currentIndexHolding", &ClothAttacherObjects::currentIndexHolding);
    s.field("targetObjectTag", &ClothAttacherObjectsDef::targetObjectTag);
    s.op("InteractedWith", &ClothAttacherObjects::InteractedWith);
    s.op("DetectNearestGround", &ClothAttacherObjects::DetectNearestGround);
    s.op("GoToGround", &ClothAttacherObjects::GoToGround);
    s.op("Refold", &ClothAttacherObjects::Refold);
    s.op("Unfold", &ClothAttacherObjects::Unfold);
}

}  // namespace boo
