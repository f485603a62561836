/*
 * Opens and closes a curtain on taps and locks what lies behind it. start() measures the curtain
 * both ways, shuts it silently and, if recall() left its flag, draws it back; recall() therefore
 * has to come before start(). Later a tap that hits the curtain flips the state through
 * CurrentState(), which runs OpenTheLocker() or CloseTheLocker(). Closing locks the contents at
 * once, while opening frees them after a delay, and serial_ ties that delayed step to the opening
 * that began it.
 */
#include "objects/curtain_handler.hpp"

#include "objects/room_taps.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

// A curtain marked as collider-based but without a shape falls back to its sprites.
Bounds boundsOf(const SceneNode& n, bool collider) {
    if (collider)
        if (auto* s = n.getComponent<CollisionShape>()) return s->worldBounds();
    return roomtaps::spriteBounds(n);
}

void play(const SoundClip* clip) {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(clip);
}

}  // namespace

void CurtainHandler::start() {
    isfirst = false;
    LockObjects();
    watchPoints(arrayOfAreaUnderConsidration);
    if (SceneNode* c = CurtainObject.get()) {
        // Measured before the scale changes: the size the curtain has on entry is taken as its
        // open size, and scale 1 as the shut one. hits() uses these boxes later, so measuring
        // after the scaling would give the open state the shut box.
        openStateBound = boundsOf(*c, isColliderBased);
        c->setLocalScale({1, 1, 1});
        closeStateBound = boundsOf(*c, isColliderBased);
    }
    if (auto* p = node().getComponent<AnimationPlayer>()) p->setEnabled(true);
    currentState = curtainState::close;
    // Runs even when the curtain was left open. It uses up the silent first close by setting
    // isfirst, so the next close, by a tap, has its sound and movement.
    CloseTheLocker();
    if (recalledOpen_) {
        // Left open: drawn back before the first frame, without a sound or a swish.
        recalledOpen_ = false;
        currentState = curtainState::open;
        if (SceneNode* c = CurtainObject.get())
            if (auto* p = c->getComponent<AnimationPlayer>()) {
                p->play(OpenClip.name);
                // Advancing by the clip's whole length shows its last pose at once.
                if (const AnimationClip* clip = p->clip(OpenClip.name)) p->advance(clip->length);
            }
        UnlockObjects();
    }
}

void CurtainHandler::remember(StateWriter& out) const { out.set("open", currentState == curtainState::open); }

void CurtainHandler::recall(const StateReader& in) { recalledOpen_ = in.get("open", false); }

void CurtainHandler::onEnable() {
    if (!isWorkingIndependently) return;
    MainScript::OnMouseDown().subscribe(this, &CurtainHandler::OnTouchBegin);
    hearPressEnds(this, &CurtainHandler::OnTouchEnded, true);
    listening_ = true;
}

void CurtainHandler::onDisable() {
    // listening_ records whether onEnable() subscribed, so the two stay paired even if
    // isWorkingIndependently changes in between.
    if (!listening_) return;
    MainScript::OnMouseDown().unsubscribe(this, &CurtainHandler::OnTouchBegin);
    hearPressEnds(this, &CurtainHandler::OnTouchEnded, false);
    listening_ = false;
    freePressLocks();
}

void CurtainHandler::CurrentState(curtainState s) {
    currentState = s;
    if (s == curtainState::close)
        CloseTheLocker();
    else
        OpenTheLocker();
}

bool CurtainHandler::hits(curtainState s, Vec2 w) const {
    // These boxes were measured in start() and do not follow a curtain moved later; the sprite
    // test below is made anew for each press.
    if (isColliderBased) return (s == curtainState::close ? closeStateBound : openStateBound).contains2D({w.x, w.y, 0});
    SceneNode* c = CurtainObject.get();
    return c && roomtaps::spritesContain(*c, w);
}

void CurtainHandler::OnTouchBegin(Vec3 screen) {
    // A toy picked up by this press (the item mover hears it first) is the child's aim.
    if (GameManager::Instance().worldInputSuspended() || ItemMover::selectedItem()) return;
    if (!PressRule::allows(node(), {screen.x, screen.y})) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 w3 = cam->screenToWorld({screen.x, screen.y, 0});
    Vec2 w{w3.x, w3.y};
    if (!hits(currentState, w)) return;
    // Taken only after a hit, so a press that misses the curtain leaves the locks to others.
    takePressLocks(true);
    CurrentState(currentState == curtainState::close ? curtainState::open : curtainState::close);
}

// Only the locks this curtain took are freed, so every press end may free them,
// whatever opened meanwhile: none is left behind.
void CurtainHandler::OnTouchEnded() { freePressLocks(); }

void CurtainHandler::OpenTheLocker() {
    play(openingSound);
    if (SceneNode* c = CurtainObject.get())
        if (auto* p = c->getComponent<AnimationPlayer>()) p->play(OpenClip.name);
    startTask(unlockSoon(++serial_));
}

void CurtainHandler::CloseTheLocker() {
    ++serial_;  // an unlock still pending from a quick open is void now
    AnimationPlayer* p = nullptr;
    if (SceneNode* c = CurtainObject.get()) p = c->getComponent<AnimationPlayer>();
    if (isfirst) {
        play(closingSound);
        if (p) p->play(CloseClip.name);
    } else {
        // Entering the room: already drawn shut, without a sound or a swish.
        isfirst = true;
        if (p) {
            p->play(CloseClip.name);
            if (const AnimationClip* clip = p->clip(CloseClip.name)) p->advance(clip->length);
        }
    }
    LockObjects();
}

DelayedTask CurtainHandler::unlockSoon(unsigned serial) {
    co_await wait(kUnlockDelay);
    // The serial is needed besides the state. If an opening has serial 5, a quick close makes it 6
    // and a new opening 7: the first wait may end with the curtain open, but 5 is not 7, so only
    // the second wait frees the contents.
    if (serial == serial_ && currentState == curtainState::open) UnlockObjects();
}

void CurtainHandler::LockObjects() { setContentsLocked(arrayOfAreaUnderConsidration, true, rules()); }
void CurtainHandler::UnlockObjects() { setContentsLocked(arrayOfAreaUnderConsidration, false, rules()); }

BOO_SCRIPT(CurtainHandler, s) {
    s.state("arrayOfAreaUnderConsidration", &CurtainHandler::arrayOfAreaUnderConsidration);
    s.state("isToHideAlsoWhenClosed", &CurtainHandler::isToHideAlsoWhenClosed);
    s.state("isWorkingIndependently", &CurtainHandler::isWorkingIndependently);
    s.state("CurtainObject", &CurtainHandler::CurtainObject);
    s.state("isColliderBased", &CurtainHandler::isColliderBased);
    s.state("OpenClip", &CurtainHandler::OpenClip);
    s.state("CloseClip", &CurtainHandler::CloseClip);
    s.state("openingSound", &CurtainHandler::openingSound);
    s.state("closingSound", &CurtainHandler::closingSound);
    s.op("Open", &CurtainHandler::Open);
    s.op("Close", &CurtainHandler::Close);
    s.op("LockObjects", &CurtainHandler::LockObjects);
}

}  // namespace boo
