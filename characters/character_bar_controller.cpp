/*
 * Runs a strip of characters that slides into view under the room, scrolls sideways and takes in
 * characters dropped on it. start() places and measures the bar, then leaves it closed and
 * inactive. The button leads through PanelButtonFunction() to OpenPanel() or ClosePanel(), and
 * both hand over to slide(), whose completion callback settles the new state. The touch handlers
 * depend on stop, which is true unless the bar is fully open, and on onTouchMove, which marks a
 * press that began on the bar. CameraController::stop() is shared with the room and is held during
 * slides and bar presses.
 */
#include "characters/character_bar_controller.hpp"

#include <algorithm>

#include "characters/character_manager.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

void playEffect(const SoundClip* clip) {
    if (!clip) return;
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(clip);
}

// Gives null when there is no sound manager, which playEffect() treats as silence.
const SoundClip* inSound() {
    SoundManager* sm = SoundManager::instance().get();
    return sm ? sm->def().CharacterScreenInSound : nullptr;
}

const SoundClip* outSound() {
    SoundManager* sm = SoundManager::instance().get();
    return sm ? sm->def().CharacterScreenOutSound : nullptr;
}

void setShape(SceneNode& n, bool on) {
    if (auto* s = n.getComponent<CollisionShape>()) s->setEnabled(on);
}

void showHands(CharacterManager& c, bool on) {
    for (std::size_t slot = 0; slot < 2; ++slot)
        if (SceneNode* h = c.hand(slot)) h->setActive(on);
}

}  // namespace

// --- life --------------------------------------------------------------------------

void CharacterBarController::awake() { instance() = this; }

void CharacterBarController::onDestroy() {
    // Clears the slot only while it still names this bar, so a bar that has since registered
    // itself is not wiped out by the old one's end.
    if (instance().get() == this) instance().reset();
}

void CharacterBarController::onEnable() {
    // After the item mover, which hears every press first.
    MainScript::OnMouseDown().subscribe(this, &CharacterBarController::OnTouchBegin);
    MainScript::OnMouseMoved().subscribe(this, &CharacterBarController::OnTouchMoved);
    MainScript::OnMouseEnded().subscribe(this, &CharacterBarController::OnTouchEnded);
    // A finger the system takes away ends the press as a lift does: a character
    // held over the bar is taken in, a scroll ends.
    MainScript::OnMouseCanceled().subscribe(this, &CharacterBarController::OnTouchEnded);
}

void CharacterBarController::onDisable() {
    MainScript::OnMouseDown().unsubscribe(this, &CharacterBarController::OnTouchBegin);
    MainScript::OnMouseMoved().unsubscribe(this, &CharacterBarController::OnTouchMoved);
    MainScript::OnMouseEnded().unsubscribe(this, &CharacterBarController::OnTouchEnded);
    MainScript::OnMouseCanceled().unsubscribe(this, &CharacterBarController::OnTouchEnded);
    // The lift of the current press will not be heard once unsubscribed, so the scroll is ended
    // here; otherwise it would still count as under way after the next enable.
    onTouchMove = false;
}

void CharacterBarController::start() {
    isFirstTime = false;
    myCamera = Camera::main();
    myBarRenderer = node().getComponent<SpriteView>();
    // The order matters: this call moves the bar to its resting place, and
    // CalculatePositionsData() then records that height as the closed position.
    SetPanelRelatedSettings();
    CalculatePositionsData();
    // With the flag set, the bar's direct children replace any list from the scene, in child
    // order.
    if (def_.isAutoGetStandingPoints) {
        arrayOfStandingPoints.clear();
        for (auto& c : node().children()) arrayOfStandingPoints.emplace_back(c.get());
    }
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
        CharacterManager* c = characterOn(i);
        if (!c) continue;
        c->isInCharacterBar = true;
        // The character's recorded scale becomes that of the open bar, for example (0.7, 0.7, 1)
        // with the default factor.
        if (def_.makeScalingUpFactorCharacterScale)
            c->originalScale = {def_.characterScalingUpFactor, def_.characterScalingUpFactor, 1};
    }
    // The characters stand under the bar, so this sweep moves their sprites to the bar's layer
    // too. TakeIn() does the same for a character that arrives later.
    for (SpriteView* sv : node().getComponentsInChildren<SpriteView>(false))
        sv->sortingLayer = std::string(CharacterManager::kBarLayer);
    if (SceneNode* b = def_.characterPanelTransform.get()) characterPanelButton = b->getComponent<UiButton>();
    if (UiButton* b = characterPanelButton.get()) {
        Ref<CharacterBarController> self = this;
        b->addListener([self] {
            // The listener belongs to the button, which may outlast the bar, so it checks the
            // reference before calling.
            if (self) self->PanelButtonFunction();
        });
    }
    for (PlacingObjectData* a : node().getComponentsInChildren<PlacingObjectData>(true))
        if (CollisionShape* s = a->areaShape()) s->setEnabled(false);
    // The room starts with the bar closed at once and silently: bar and camera are
    // already where a close would take them, so the room pans from the first frame.
    isFirstTime = true;
    // PanelButtonFunction() reads this flag as closed, so the first press of the button opens the
    // bar.
    stop = true;
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i)
        if (CharacterManager* c = characterOn(i)) closeOn(*c, false);
    if (SceneNode* b = def_.characterPanelTransform.get()) {
        Vec3 lp = b->localPosition();
        b->setLocalPosition({lp.x, def_.buttonYPositionWithHiddenPanel, lp.z});
    }
    isCharacterPanelOpen = false;
    showButtonFor(false);
    // Comes last, after everything has been measured and set. OpenPanel() switches the node on
    // again before it slides.
    node().setActive(false);
}

void CharacterBarController::showButtonFor(bool open) {
    const Sprite* look = open ? def_.buttonSpriteWithShowingPanel : def_.buttonSpriteWithHiddenPanel;
    SceneNode* b = def_.characterPanelTransform.get();
    if (!look || !b) return;
    if (auto* image = b->getComponent<UiImage>()) image->sprite = look;
}

Camera* CharacterBarController::camera() {
    // Looks the camera up again when the stored reference is empty.
    if (!myCamera) myCamera = Camera::main();
    return myCamera.get();
}

bool CharacterBarController::worldInputSuspended() const { return GameManager::Instance().worldInputSuspended(); }

SceneNode* CharacterBarController::point(std::size_t i) const {
    // An index past the end gives null. The searches return 0 for an empty list, so their callers
    // must check the node they get and not the index.
    return i < arrayOfStandingPoints.size() ? arrayOfStandingPoints[i].get() : nullptr;
}

CharacterManager* CharacterBarController::characterOn(std::size_t i) const {
    SceneNode* p = point(i);
    // Only the first child of a point counts as its character; further children are not looked at.
    SceneNode* c = p ? p->child(0) : nullptr;
    return c ? c->getComponent<CharacterManager>() : nullptr;
}

// --- placing the bar ---------------------------------------------------------------

void CharacterBarController::SetPanelRelatedSettings() {
    Camera* cam = camera();
    SpriteView* sv = myBarRenderer ? myBarRenderer.get() : node().getComponent<SpriteView>();
    if (!cam || !sv) return;
    SceneNode& n = node();
    Bounds b = sv->bounds();
    float W = b.size().x, H = b.size().y;
    panelHeight = H;
    // The top edge on the background's lower edge: the bar hangs just below the room.
    Vec3 p = n.position();
    // Corrects for a sprite whose pivot is not at its centre. With the camera at y 0, a room
    // reaching 5 down and a bar 2 high, the centre must lie at -6; a pivot on the bottom edge
    // gives -1 here, so the node goes to -7 and the top edge meets -5.
    float pivotToCentre = p.y - b.center.y;
    n.setPosition({p.x, cam->node().position().y - MainScript::maxHeightFromCenter() - 0.5f * H + pivotToCentre, p.z});

    float halfView = cam->halfWidth();
    float lx = n.localPosition().x;
    // These are limits for the bar's local x, at which one of its ends meets the edge of the view.
    // A bar 20 wide at x 0 with a half view of 5 may move from -5 to 5; at -5 it spans -15 to 5,
    // its right end on the right edge.
    minimum_CameraX = halfView + (lx - 0.5f * W);
    maximum_CameraX = lx + 0.5f * W - halfView;
    // A bar narrower than the view cannot cover it whatever its place: it stays put.
    if (minimum_CameraX > maximum_CameraX) minimum_CameraX = maximum_CameraX = lx;

    if (isScrollingOff) {
        // Cleared before the call below, which would otherwise repeat without end. The second pass
        // measures the resized sprite, and a bar as wide as the view gets equal limits, so it no
        // longer scrolls.
        isScrollingOff = false;
        sv->setDrawMode(DrawMode::Sliced);
        // Exactly as wide as the view; the bar's own place does not count twice.
        float sx = n.lossyScale().x != 0 ? n.lossyScale().x : 1.0f;
        // The sprite's size is in local units, so the world width is divided by the scale: a view
        // 10 wide at scale 2 needs a size of 5. A zero scale counts as 1 to avoid dividing by
        // zero.
        sv->size = {2 * halfView / sx, sv->size.y};
        SetPanelRelatedSettings();
    }
}

void CharacterBarController::CalculatePositionsData() {
    myCamera = Camera::main();
    // The slides start from these two heights, so they must be read while the bar is closed and
    // the camera is at its resting height. Read with the bar open, they would shift each later
    // slide by the panel's height.
    originalPositionY = node().localPosition().y;
    if (Camera* cam = myCamera.get()) cameraInitPositionY = cam->node().position().y;
}

bool CharacterBarController::barContains(Vec3 world) const {
    SpriteView* sv = myBarRenderer ? myBarRenderer.get() : node().getComponent<SpriteView>();
    return sv && sv->bounds().contains2D(world);
}

bool CharacterBarController::inBarZone(float worldY) const {
    SpriteView* sv = myBarRenderer ? myBarRenderer.get() : node().getComponent<SpriteView>();
    // Unlike barContains(), this ignores x and has no lower limit.
    return sv && worldY <= sv->bounds().max().y;
}

// --- opening and closing ----------------------------------------------------------

void CharacterBarController::PanelButtonFunction() {
    // Presses during a slide are dropped, so two slides never run against each other from the
    // button.
    if (worldInputSuspended() || moving_) return;
    // Ends the current press while stop still has its old value, so a character held over the bar
    // is taken in before the slide begins. It also frees the camera, which opening or closing then
    // holds again.
    if (ItemMover::selectedItem()) OnTouchEnded();
    if (stop)
        OpenPanel();
    else
        ClosePanel();
}

void CharacterBarController::OpenPanel() {
    playEffect(inSound());
    if (UiButton* b = characterPanelButton.get()) b->interactable = false;
    // The slide moves the camera itself, so the room's own panning is held until the slide is
    // done.
    CameraController::stop() = true;
    node().setActive(true);
    ScaleUpCharacter();
    // With the bar under the camera, the two moves cancel out in the world. For a bar at local y
    // -6, 2 high, and a camera at 0, the bar goes to -4 and the camera to -2: the bar stays at
    // world y -6 while the view comes down to show it.
    slide(def_.buttonYPositionWithShowingPanel, originalPositionY + panelHeight, cameraInitPositionY - panelHeight,
          true);
}

void CharacterBarController::ClosePanel() {
    // A false isFirstTime makes one close silent and is then set. start() leaves it true, so a
    // close by the button is heard.
    if (isFirstTime)
        playEffect(outSound());
    else
        isFirstTime = true;
    if (UiButton* b = characterPanelButton.get()) b->interactable = false;
    CameraController::stop() = true;
    // Set at the start of a close but cleared only at the end of an opening, so touches do not
    // scroll a sliding bar.
    stop = true;
    onTouchMove = false;
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i)
        if (CharacterManager* c = characterOn(i)) {
            c->isAllowToDrag = false;
            setShape(c->node(), false);
        }
    ScaleDownCharacter();
    slide(def_.buttonYPositionWithHiddenPanel, originalPositionY, cameraInitPositionY, false);
}

void CharacterBarController::slide(float buttonY, float barY, float cameraY, bool opening) {
    // Both flags are set before any tween starts, so headedOpen() gives the direction of travel
    // from the first moment of the slide.
    moving_ = true;
    slidingOpen_ = opening;
    if (SceneNode* b = def_.characterPanelTransform.get()) tween::moveLocalY(*b, buttonY, kSlideTime);
    tween::moveLocalY(node(), barY, kSlideTime);
    Camera* cam = camera();
    Ref<CharacterBarController> self = this;
    auto done = [self, opening] {
        // The tween may finish after the bar is gone, in which case there is no state left to
        // settle.
        if (!self) return;
        CharacterBarController& bar = *self;
        bar.moving_ = false;
        CameraController::stop() = false;
        if (UiButton* b = bar.characterPanelButton.get()) b->interactable = true;
        bar.isCharacterPanelOpen = opening;
        bar.showButtonFor(opening);
        // A closed bar is switched off and keeps stop true. The lines after this branch free the
        // touches and the characters, and so belong to an opening alone.
        if (!opening) {
            bar.node().setActive(false);
            return;
        }
        bar.stop = false;
        for (std::size_t i = 0; i < bar.arrayOfStandingPoints.size(); ++i)
            if (CharacterManager* c = bar.characterOn(i)) {
                c->isAllowToDrag = true;
                setShape(c->node(), true);
            }
    };
    // The end of the camera's tween settles the slide. Without a camera an empty tween of the same
    // length stands in, since without the callback moving_ would stay true and the button would
    // remain dead.
    if (cam)
        tween::moveY(cam->node(), cameraY, kSlideTime).onComplete(done);
    else
        tween::value(
            *this, [] { return 0.0f; }, [](float) {}, 1.0f, kSlideTime)
            .onComplete(done);
}

void CharacterBarController::ScaleUpCharacter() {
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
        CharacterManager* c = characterOn(i);
        if (!c) continue;
        tween::scaleXY(c->node(), def_.characterScalingUpFactor, kSlideTime);
        // The area and the hands come back as the slide begins, so they grow into view with the
        // character. Dragging waits for the end of the slide.
        if (PlacingObjectData* own = c->ownArea()) own->setEnabled(true);
        showHands(*c, true);
    }
}

void CharacterBarController::ScaleDownCharacter() {
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i)
        if (CharacterManager* c = characterOn(i)) closeOn(*c, true);
}

void CharacterBarController::closeOn(CharacterManager& c, bool tweened) {
    c.isAllowToDrag = false;
    setShape(c.node(), false);
    // The tween accompanies a slide. The immediate form serves start() and TakeIn(), where the
    // character must be small at once.
    if (tweened)
        tween::scaleXY(c.node(), def_.characterScalingDownFactor, kSlideTime);
    else
        c.node().setLocalScale({def_.characterScalingDownFactor, def_.characterScalingDownFactor, 1});
    if (PlacingObjectData* own = c.ownArea()) own->setEnabled(false);
    showHands(c, false);
}

// --- the finger --------------------------------------------------------------------

void CharacterBarController::OnTouchBegin(Vec3 mosPosition) {
    Camera* cam = camera();
    if (!cam) return;
    Vec3 w = cam->screenToWorld({mosPosition.x, mosPosition.y, 0});
    location = {w.x, w.y, 0};
    if (stop) return;
    if (!barContains(location) || worldInputSuspended()) return;
    CameraController::stop() = true;
    // Kept in screen pixels, not world units, so that OnTouchMoved() can convert both ends of the
    // drag with the same camera position.
    TouchStartingPosition = Engine::current().system<Input>().pointerPosition();
    PanelStartingPostion = node().localPosition();
    // OnTouchMoved() does nothing without this flag, so a press that began off the bar neither
    // scrolls it nor makes its characters shift.
    onTouchMove = true;
}

void CharacterBarController::OnTouchMoved() {
    if (stop || !onTouchMove) return;
    Camera* cam = camera();
    if (!cam) return;
    Vec3 px = Engine::current().system<Input>().pointerPosition();
    Vec3 w = cam->screenToWorld(px);
    location = {w.x, w.y, 0};
    // A held item rules out scrolling, whatever it is; only a character over the bar makes the
    // others move aside.
    if (SceneNode* held = ItemMover::selectedItem().get()) {
        if (held->compareTag(CharacterManager::kTag) && barContains(held->position())) makeRoomFor(*held);
        return;
    }
    if (!barContains(location)) return;  // a finger off the bar pauses the scroll
    currentTouchPosition = px;
    // Both points go through the camera as it is now, so a camera move since the press cancels
    // out. The offset is added to the bar's place at the press, not to its last place: from x 1
    // with limits -5 and 5, a drag of 3 gives 4 and a drag of 7 stops at 5.
    Vec3 d = cam->screenToWorld(currentTouchPosition) - cam->screenToWorld(TouchStartingPosition);
    Vec3 lp = node().localPosition();
    lp.x = std::clamp(PanelStartingPostion.x + d.x, minimum_CameraX, maximum_CameraX);
    node().setLocalPosition(lp);
}

void CharacterBarController::makeRoomFor(SceneNode& held) {
    int f = FindTheNearestChildPoint(&held);
    int e = -1;
    // Finds the first empty point, the gap into which the row can shift. With no gap, or with the
    // gap already nearest to the held character, nothing moves.
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i)
        if (SceneNode* p = point(i); p && p->childCount() == 0) {
            e = static_cast<int>(i);
            break;
        }
    if (e < 0 || f == e) return;
    auto move = [&](int from, int to) {
        SceneNode* a = point(static_cast<std::size_t>(from));
        SceneNode* b = point(static_cast<std::size_t>(to));
        SceneNode* c = a ? a->child(0) : nullptr;
        if (!c || !b) return;
        tween::kill(*c);  // a shift still under way would pull it towards its old point
        c->setParent(b, true);
        tween::moveLocalX(*c, 0, kMakeRoomTime);
    };
    // Shifting starts beside the gap, so each character steps onto a point that has just been
    // emptied. With the held one at 1 and the gap at 3, 2 goes to 3 and then 1 to 2, which frees
    // 1. With the held one at 3 and the gap at 1, 2 goes to 1 and then 3 to 2.
    if (f < e)
        for (int k = e - 1; k >= f; --k) move(k, k + 1);
    else
        for (int k = e + 1; k <= f; ++k) move(k, k - 1);
}

void CharacterBarController::OnTouchEnded() {
    // Comes before the check for suspended input, so a scroll ends with the lift even then.
    onTouchMove = false;
    if (worldInputSuspended()) return;
    CameraController::stop() = false;
    SceneNode* held = ItemMover::selectedItem().get();
    // The place of the held character decides, not that of the finger.
    if (!held || !held->compareTag(CharacterManager::kTag) || !barContains(held->position())) return;
    auto* c = held->getComponent<CharacterManager>();
    if (!c) return;
    ItemMover::selectedItem().reset();  // the mover's delayed drop finds nothing to drop
    if (TakeIn(*c)) return;
    // Every point is taken: back to where the finger took it.
    c->ResetMyCharacter();
}

bool CharacterBarController::TakeIn(CharacterManager& c) {
    SceneNode& n = c.node();
    int p = FindTheNearestChild_WithoutParent(&n);
    SceneNode* pt = point(static_cast<std::size_t>(p));
    // The search returns an index even when no point is free, so the point is checked again here.
    // The character's own point counts as free. Nothing has been changed yet, which lets the
    // caller send the character back.
    if (!pt || (pt->childCount() > 0 && pt->child(0) != &n)) return false;

    c.leavePlace();  // a slide of an earlier drop must not pull it out again
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false))
        sv->sortingLayer = std::string(CharacterManager::kBarLayer);
    n.setParent(nullptr, true);
    n.setParent(pt, true);
    n.setLocalPosition({0, 0, 0});
    n.setLocalScale({def_.characterScalingUpFactor, def_.characterScalingUpFactor, 1});
    c.isInCharacterBar = true;
    c.ChildOfPAO = false;
    // Plays the first clip in the list to give the character its pose; a player without clips is
    // left alone.
    if (AnimationPlayer* player = n.getComponent<AnimationPlayer>(); player && !player->clips.empty())
        player->play(player->clips.front().name);
    c.StopLoopSound();
    for (std::size_t slot = 0; slot < 2; ++slot) {
        if (SceneNode* item = c.heldIn(slot))
            if (auto* toy = item->getComponent<Interactable>()) {
                // A toy in the hand is silenced before it is sent back, so its loop does not play
                // on after it has left.
                toy->StopLoopSound();
                toy->ResetMe();
            }
        if (SceneNode* h = c.hand(slot))
            for (CollisionShape* s : h->getComponents<CollisionShape>())
                if (s->shape == ShapeKind::Box) s->setEnabled(false);
    }
    if (PlacingObjectData* own = c.ownArea()) own->setEnabled(false);
    // Toys resting on placing points within the character are sent back too, looking at the first
    // child of each point.
    for (PlacingObjectData* a : n.getComponentsInChildren<PlacingObjectData>(false))
        for (std::size_t i = 0; i < a->arrayOfPoints.size(); ++i) {
            SceneNode* ap = a->point(i);
            SceneNode* item = ap ? ap->child(0) : nullptr;
            if (auto* toy = item ? item->getComponent<Interactable>() : nullptr) toy->ResetMe();
        }
    // Back in its start order among the bar's characters.
    c.ChangeMySortingOrderAccordingToPlace(c.initialSortingOrder(), CharacterManager::kBarLayer);
    // Stays on only if the bar is fully open; the branches below turn it off again for a closed or
    // sliding bar.
    setShape(n, true);
    // The bar's way decides the look: a bar on its way out (or shut) holds it tiny
    // and still; a bar on its way in shows it as the others will be, and the end of
    // the slide frees it with them.
    if (!headedOpen()) {
        closeOn(c, false);
    } else {
        showHands(c, true);
        if (moving_) {
            c.isAllowToDrag = false;
            setShape(n, false);
        }
    }
    // The press is let go once the character stands in its final state. The early return above
    // leaves the lock held.
    ItemMover::pressLock().release(n);
    return true;
}

// --- standing points ---------------------------------------------------------------

int CharacterBarController::FindTheNearestChildPoint(SceneNode* objectDragged) {
    if (!objectDragged || arrayOfStandingPoints.empty()) return 0;
    Vec3 me = objectDragged->position();
    int best = 0;
    float bestDistance = 0;
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
        SceneNode* p = point(i);
        if (!p) continue;
        // Occupied points count as well, because makeRoomFor() needs the point nearest the held
        // character whether or not someone stands there.
        float d = Vec3::distance(me, p->position());
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int CharacterBarController::FindTheNearestChild_WithoutParent(SceneNode* objectDragged) {
    if (!objectDragged || arrayOfStandingPoints.empty()) return 0;
    Vec3 me = objectDragged->position();
    int best = 0;
    float bestDistance = 0;
    for (std::size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
        SceneNode* p = point(i);
        bool taken = !p || (p->childCount() > 0 && p->child(0) != objectDragged);
        // A missing or occupied point scores 100, so a free one must be nearer than that to win.
        // Scores of 100, 3 and 5 give index 1; if all are taken, index 0 comes back, and the
        // caller must check it. On a tie the earlier point stays.
        float d = taken ? kTakenPoint : Vec3::distance(me, p->position());
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

BOO_SCRIPT(CharacterBarController, s) {
    // The state entries bind members of the controller itself, which change as it runs, while the
    // field entries bind its def. The quoted keys do not follow the member names exactly, so
    // renaming a member must leave its key alone.
    s.state("isScrollingOff", &CharacterBarController::isScrollingOff);
    s.state("isCharacterPanelOpen", &CharacterBarController::isCharacterPanelOpen);
    s.field("isAutoGetStandingPoints", &CharacterBarControllerDef::isAutoGetStandingPoints);
    s.state("arrayOfStandingPoints", &CharacterBarController::arrayOfStandingPoints);
    s.field("CharacterScalingUpFactor", &CharacterBarControllerDef::characterScalingUpFactor);
    s.field("CharacterScalingDownFactor", &CharacterBarControllerDef::characterScalingDownFactor);
    s.field("MakeScalingUpFactor_CharacterScale", &CharacterBarControllerDef::makeScalingUpFactorCharacterScale);
    s.field("characterPanelTransform", &CharacterBarControllerDef::characterPanelTransform);
    s.field("ButtonYPositionWithHiddenPanel", &CharacterBarControllerDef::buttonYPositionWithHiddenPanel);
    s.field("ButtonYPositionWithShowingPanel", &CharacterBarControllerDef::buttonYPositionWithShowingPanel);
    s.field("ButtonSpriteWithHiddenPanel", &CharacterBarControllerDef::buttonSpriteWithHiddenPanel);
    s.field("ButtonSpriteWithShowingPanel", &CharacterBarControllerDef::buttonSpriteWithShowingPanel);
    s.op("OpenPanel", &CharacterBarController::OpenPanel);
    s.op("ClosePanel", &CharacterBarController::ClosePanel);
    s.op("PanelButtonFunction", &CharacterBarController::PanelButtonFunction);
    s.op("CalculatePositionsData", &CharacterBarController::CalculatePositionsData);
}

}  // namespace boo
