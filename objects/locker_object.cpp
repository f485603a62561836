/*
 * Opens and shuts a container on a tap or on a state write from code. Both routes end in
 * CurrentState, which stores the state and then opens or closes. Closing locks the contents at
 * once; opening frees them only after the turn, or after a short delay for pictures. Angle-based
 * doors hold `stop` from tap to end of turn, while image-based ones use serial_ to drop an
 * outdated unlock. start must come first, since it reads the closed angle and sets the first look.
 */
#include "objects/locker_object.hpp"

#include "objects/room_taps.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/main_script.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void LockerObject::start() {
    defaultRotationY = node().eulerAngles().y;
    LockObjects();
    watchPoints(arrayOfAreaUnderConsidration);
    if (!isAngleBased) {
        openStateBound = regionOf(lockerState::open);
        closeStateBound = regionOf(lockerState::close);
    }
    // The room opens with every locker shut, silently and already in its closed look.
    quiet_ = true;
    // The closed angle has to be read before this call, because closing turns an angle-based door
    // to defaultRotationY.
    CurrentState(lockerState::close);
    if (recalledOpen_) {
        // Left open: open before the first frame, no swing and no sound.
        CurrentState(lockerState::open);
        // Before started_ is set, turnTo places the door and returns without unlocking, so an
        // angle-based door left open would keep its contents locked without this call.
        UnlockObjects();
        recalledOpen_ = false;
    }
    quiet_ = false;
    started_ = true;
}

void LockerObject::remember(StateWriter& out) const { out.set("open", currentState == lockerState::open); }

// Only notes the wish; start acts on it, once the closed angle is known.
void LockerObject::recall(const StateReader& in) { recalledOpen_ = in.get("open", false); }

void LockerObject::onEnable() {
    if (!def_.isWorkingIndependently) return;
    MainScript::OnMouseDown().subscribe(this, &LockerObject::OnTouchBegin);
    hearPressEnds(this, &LockerObject::OnTouchEnded, true);
    listening_ = true;
}

void LockerObject::onDisable() {
    // listening_ records that onEnable really subscribed, so a locker driven only from code has
    // nothing to undo here.
    if (!listening_) return;
    MainScript::OnMouseDown().unsubscribe(this, &LockerObject::OnTouchBegin);
    hearPressEnds(this, &LockerObject::OnTouchEnded, false);
    listening_ = false;
    // The press end can no longer reach this locker once unsubscribed, so locks taken by a press
    // still under way are given back now.
    freePressLocks();
}

void LockerObject::CurrentState(lockerState s) {
    currentState = s;
    if (s == lockerState::close) {
        debugLog("Close");
        CloseTheLocker();
    } else if (s == lockerState::open) {
        debugLog("Open");
        OpenTheLocker();
    }
}

// Puts the former quiet_ back rather than false, so a call made inside an already silent stretch
// does not end the silence.
void LockerObject::setState(lockerState s, bool withSound) {
    bool was = quiet_;
    quiet_ = !withSound;
    CurrentState(s);
    quiet_ = was;
}

bool LockerObject::playSounds() const { return !quiet_ && Engine::current().system<Input>().pointerDown(); }

void LockerObject::OnTouchBegin(Vec3 screen) {
    Vec2 px{screen.x, screen.y};
    if (!PressRule::allows(node(), px)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 w3 = cam->screenToWorld({px.x, px.y, 0});
    Vec2 w{w3.x, w3.y};
    if (roomtaps::characterAt(w)) return;  // a character stands in front of it

    lockerState next;
    if (isAngleBased) {
        auto* shape = node().getComponent<CollisionShape>();
        if (!shape || !shape->tapBoundsContain(w)) return;
        // Taken before the check on `stop`: a tap on a door that is still turning claims the press
        // although the door ignores it.
        takePressLocks(false);
        LockerObject* pair = def_.pairedLocker.get();
        if (stop || (pair && pair->stop)) return;  // still turning: the door finishes first
        // turnTo only clears this flag and never sets it, so the tap has to set it before the turn
        // starts.
        stop = true;
        next = currentState == lockerState::close ? lockerState::open : lockerState::close;
    } else if (currentState == lockerState::close) {
        if (!regionOf(lockerState::close).contains2D(w3)) return;
        takePressLocks(false);
        next = lockerState::open;
    } else {
        if (!regionOf(lockerState::open).contains2D(w3)) return;
        takePressLocks(false);
        next = lockerState::close;
    }
    setState(next, true);
    // A pair already in the wanted state is left alone. The follower gets setState rather than a
    // tap of its own, so the two doors do not call each other back and forth.
    if (LockerObject* pair = def_.pairedLocker.get(); pair && pair != this && pair->currentState != next) {
        // Only turnTo clears `stop`, and an image-based locker never gets there; setting it on one
        // would block every later tap on this door, which checks pair->stop.
        if (pair->isAngleBased) pair->stop = true;
        pair->setState(next, false);  // one door sounds for both
    }
}

void LockerObject::OnTouchEnded() { freePressLocks(); }

void LockerObject::OpenTheLocker() {
    if (playSounds())
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(openingSound);
    // Each open and close takes a new number. If an open takes 2 and a close follows within 0.1 s,
    // serial_ is 3 and the unlock holding 2 does nothing; a quick reopening takes 4 and waits its
    // own full delay.
    ++serial_;
    if (isAngleBased) {
        turnTo(def_.rotationAngleY, true);
        return;
    }
    if (SceneNode* c = CloseStateImage.get()) c->setActive(false);
    if (SceneNode* o = OpenStateImage.get()) o->setActive(true);
    startTask(unlockSoon(serial_));
}

void LockerObject::CloseTheLocker() {
    if (playSounds())
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(closingSound);
    ++serial_;  // an unlock still pending from a quick open is void now
    // Locked before the door starts to move, so nothing can be taken during the 0.5 s swing shut.
    LockObjects();
    if (!isAngleBased) {
        if (SceneNode* o = OpenStateImage.get()) o->setActive(false);
        if (SceneNode* c = CloseStateImage.get()) c->setActive(true);
        return;
    }
    turnTo(defaultRotationY, false);
}

void LockerObject::turnTo(float y, bool unlockAtEnd) {
    turn_.kill();  // a turn the other way that is still under way must not finish
    SceneNode& n = node();
    Vec3 e = n.eulerAngles();
    Vec3 target{e.x, y, e.z};
    if (!started_) {
        // The first close happens before the room is seen: no swing, no wait.
        n.setLocalEulerAngles(target);
        stop = false;
        return;
    }
    // The tween can outlast the locker, so the callback holds a Ref and checks it before touching
    // any member.
    Ref<LockerObject> self = this;
    turn_ = tween::rotateLocal(n, target, kTurnTime).setEase(Ease::Linear).onComplete([self, unlockAtEnd] {
        if (!self) return;
        if (unlockAtEnd && self->currentState != lockerState::close) self->UnlockObjects();
        self->stop = false;
    });
}

DelayedTask LockerObject::unlockSoon(unsigned serial) {
    co_await wait(kUnlockDelay);
    // Closed again within the delay: the contents stay shut.
    if (serial == serial_ && currentState != lockerState::close) UnlockObjects();
}

void LockerObject::LockObjects() {
    setContentsLocked(arrayOfAreaUnderConsidration, true, {.hide = isToHideAlsoWhenClosed});
}

void LockerObject::UnlockObjects() {
    setContentsLocked(arrayOfAreaUnderConsidration, false, {.hide = isToHideAlsoWhenClosed});
}

// Measures the picture afresh on each call and stores the result as that state's bound. Without a
// picture it returns an empty box and leaves the stored bound as it was.
Bounds LockerObject::regionOf(lockerState s) {
    SceneNode* picture = (s == lockerState::close ? CloseStateImage : OpenStateImage).get();
    Bounds b{};
    if (!picture) return b;
    // A picture that starts hidden has a shape that never woke (a zero box): read
    // its sprite instead until it has been shown.
    std::optional<Bounds> fromShape;
    if (def_.isColliderBased)
        if (auto* shape = picture->getComponent<CollisionShape>()) fromShape = shape->tapBounds();
    if (fromShape) {
        b = *fromShape;
    } else if (auto* sv = picture->getComponent<SpriteView>()) {
        b = sv->bounds();
    }
    (s == lockerState::close ? closeStateBound : openStateBound) = b;
    return b;
}

BOO_SCRIPT(LockerObject, s) {
    s.state("arrayOfAreaUnderConsidration", &LockerObject::arrayOfAreaUnderConsidration);
    s.state("isToHideAlsoWhenClosed", &LockerObject::isToHideAlsoWhenClosed);
    s.field("isWorkingIndependently", &LockerObjectDef::isWorkingIndependently);
    s.state("isAngleBased", &LockerObject::isAngleBased);
    s.field("rotationAngleY", &LockerObjectDef::rotationAngleY);
    s.state("OpenStateImage", &LockerObject::OpenStateImage);
    s.state("CloseStateImage", &LockerObject::CloseStateImage);
    s.field("isColliderBased", &LockerObjectDef::isColliderBased);
    s.state("openingSound", &LockerObject::openingSound);
    s.state("closingSound", &LockerObject::closingSound);
    s.field("pairedLocker", &LockerObjectDef::pairedLocker);
    s.op("Open", &LockerObject::Open);
    s.op("Close", &LockerObject::Close);
    s.op("LockObjects", &LockerObject::LockObjects);
}

}  // namespace boo
