/*
 * Drives a sliding gate and locks or frees the contents with it. A tap in the region of the state
 * shown calls LockCell() or UnlockCell(); these switch the regions and lights and hand the gate to
 * slideGate(), and finishSlide() completes the change. working is set in between, and
 * OnTouchBegin() drops taps in that time. Contents are locked as closing begins but freed only
 * when opening has ended, so that nothing is taken past a moving gate.
 */
#include "objects/cell_door_handler.hpp"

#include "platform/anim/tween.hpp"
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

void setActive(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
// Switches the shape's whole node, not just the shape, so whatever else sits on that node goes
// with it.
void setActive(const Ref<CollisionShape>& s, bool on) {
    if (CollisionShape* p = s.get()) p->node().setActive(on);
}
void play(const SoundClip* clip) {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(clip);
}

}  // namespace

void CellDoorHandler::start() {
    myCamera = Camera::main();
    isFirst = false;
    working = false;
    watchPoints(AreaToEffect);
    // isOpen is only the starting state, from the scene or recall(); shownOpen_ follows the door
    // afterwards. started_ is still false on the first start, so the gate jumps into place instead
    // of sliding.
    if (isOpen)
        UnlockCell();
    else
        LockCell();
    started_ = true;
}

void CellDoorHandler::onEnable() {
    MainScript::OnMouseDown().subscribe(this, &CellDoorHandler::OnTouchBegin);
    hearPressEnds(this, &CellDoorHandler::OnTouchEnded, true);
}

void CellDoorHandler::onDisable() {
    MainScript::OnMouseDown().unsubscribe(this, &CellDoorHandler::OnTouchBegin);
    hearPressEnds(this, &CellDoorHandler::OnTouchEnded, false);
    freePressLocks();
}

void CellDoorHandler::OnTouchBegin(Vec3 screen) {
    if (GameManager::Instance().worldInputSuspended() || ItemMover::selectedItem()) return;
    if (!PressRule::allows(node(), {screen.x, screen.y})) return;
    Camera* cam = myCamera ? myCamera.get() : Camera::main();
    if (!cam || working) return;
    Vec3 w3 = cam->screenToWorld({screen.x, screen.y, 0});
    Vec2 w{w3.x, w3.y};
    // Only the region of the state shown answers: the other one is switched off.
    if (CollisionShape* open = OpenState.get(); open && open->tapBoundsContain(w)) {
        // The locks are taken only once a region is hit, so a press elsewhere leaves them to
        // others.
        takePressLocks(true);
        LockCell();
    } else if (CollisionShape* shut = CloseState.get(); shut && shut->tapBoundsContain(w)) {
        takePressLocks(true);
        UnlockCell();
    }
}

// As the curtain: only its own locks, at every press end.
void CellDoorHandler::OnTouchEnded() { freePressLocks(); }

void CellDoorHandler::LockCell() {
    shownOpen_ = false;
    working = true;
    setActive(CloseState, true);
    setActive(OpenState, false);
    setContentsLocked(AreaToEffect, true, rules());
    // A light goes off at the start of a move and the other comes on at its end, so neither shows
    // while the gate slides.
    setActive(GreenLight, false);
    if (isFirst)
        play(CloseSound);
    else
        isFirst = true;  // a door that starts shut locks silently on the room's first frame
    slideGate(gateClosedX, false);
}

void CellDoorHandler::UnlockCell() {
    shownOpen_ = true;
    working = true;
    setActive(OpenState, true);
    setActive(CloseState, false);
    setActive(Redight, false);
    play(OpenSound);
    slideGate(def_.gateOpenX, true);
}

// Without a gate, or before start() has finished, the end state is applied within this call, so
// working is cleared again at once. With the default values, opening moves the gate from x 1.55 to
// -1.37, which is 2.92 units in half a second.
void CellDoorHandler::slideGate(float x, bool opening) {
    SceneNode* gate = Gate.get();
    if (!gate || !started_) {
        // The first frame shows the start look at once.
        if (gate) gate->setLocalPosition({x, gate->localPosition().y, gate->localPosition().z});
        finishSlide(opening);
        return;
    }
    Ref<CellDoorHandler> self = this;
    tween::moveLocalX(*gate, x, kSlideTime).onComplete([self, opening] {
        if (self) self->finishSlide(opening);
    });
}

void CellDoorHandler::finishSlide(bool opening) {
    if (opening) {
        setContentsLocked(AreaToEffect, false, rules());
        setActive(GreenLight, true);
    } else {
        setActive(Redight, true);
    }
    // Cleared last, once lights and contents match the gate; taps count again from here.
    working = false;
}

BOO_SCRIPT(CellDoorHandler, s) {
    s.state("OpenState", &CellDoorHandler::OpenState);
    s.state("CloseState", &CellDoorHandler::CloseState);
    s.state("AreaToEffect", &CellDoorHandler::AreaToEffect);
    s.state("Gate", &CellDoorHandler::Gate);
    s.state("GreenLight", &CellDoorHandler::GreenLight);
    s.state("Redight", &CellDoorHandler::Redight);
    s.state("isOpen", &CellDoorHandler::isOpen);
    s.state("OpenSound", &CellDoorHandler::OpenSound);
    s.state("CloseSound", &CellDoorHandler::CloseSound);
    s.state("gateClosedX", &CellDoorHandler::gateClosedX);
    s.field("gateOpenX", &CellDoorHandlerDef::gateOpenX);
    s.op("LockCell", &CellDoorHandler::LockCell);
    s.op("UnlockCell", &CellDoorHandler::UnlockCell);
}

}  // namespace boo
