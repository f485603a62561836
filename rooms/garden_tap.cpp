/*
 * Turns a press on the tap into running water and routes that water into the can or onto the
 * ground. Each update goes through the same order: loop volume, whether the can has come or gone,
 * the press, then the puddle. hasChild and isTurned carry the state between frames, and the can is
 * told through its IsFilling flag, which the puddle step reads back. Because hasChild is settled
 * before the press is handled, Toggle decides with this frame's position of the can.
 */
#include "rooms/garden_tap.hpp"

#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"
#include "rooms/watering_can.hpp"

namespace boo {

void WaterCanFill::awake() {
    SoundManager* sm = SoundManager::instance().get();
    // The sound manager's clip is only a fallback for a channel without one, so a missing manager
    // still leaves a channel that has its own clip working.
    WaterRunning.bind(node(), sm ? sm->def().LetsPlay : nullptr);
}

void WaterCanFill::start() {
    if (!myCamera) myCamera = Camera::main();
}

boo::WaterCan* WaterCanFill::can() const {
    SceneNode* n = WaterCan.get();
    return n ? n->getComponent<boo::WaterCan>() : nullptr;
}

bool WaterCanFill::canUnderTap() const {
    // Only the can itself: a seed bag or a toy put under the tap fills nothing.
    SceneNode* spot = def_.checkChildOf.get();
    SceneNode* canNode = WaterCan.get();
    // Compares the direct parent, so a can hanging deeper below the spot does not count as
    // standing under the tap.
    return spot && canNode && canNode->parent() == spot;
}

void WaterCanFill::setFalling(float yScale) {
    if (SceneNode* tap = def_.tapToPress.get())
        if (SceneNode* water = tap->child(0)) water->setLocalScale({1, yScale, 1});
}

bool WaterCanFill::tappedThisFrame() const {
    Input& in = Engine::current().system<Input>();
    SceneNode* tap = def_.tapToPress.get();
    Camera* cam = myCamera.get();
    if (!in.pointerDown() || !tap || !cam) return false;
    auto* shape = tap->getComponent<CollisionShape>();
    Vec3 px = in.pointerPosition();
    // The shape is tested in world coordinates, while the press rule gets the untouched pointer
    // position.
    Vec3 w = cam->screenToWorld(px);
    return shape && shape->tapBoundsContain({w.x, w.y}) && PressRule::allows(*tap, {px.x, px.y});
}

void WaterCanFill::Toggle() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(TapClick);
    auto* player = def_.tapToPress ? def_.tapToPress->getComponent<AnimationPlayer>() : nullptr;
    boo::WaterCan* c = can();
    if (isTurned) {
        isTurned = false;
        if (player && !def_.tapOff.name.empty()) player->play(def_.tapOff.name);
        if (c) c->IsFilling = false;
        WaterRunning.stop();
    } else {
        isTurned = true;
        if (player && !def_.tapOn.name.empty()) player->play(def_.tapOn.name);
        // Opening fills only a can already in place; one that arrives later is set filling by
        // update. Closing clears the flag wherever the can is.
        if (c && hasChild) c->IsFilling = true;
        WaterRunning.start();
    }
}

void WaterCanFill::update() {
    WaterRunning.follow();
    boo::WaterCan* c = can();
    bool canThere = canUnderTap();
    if (canThere && !hasChild) {
        hasChild = true;
        setFalling(1);  // into the can
        if (isTurned && c) c->IsFilling = true;
    } else if (!canThere && hasChild) {
        hasChild = false;
        setFalling(2);  // all the way to the ground
        if (c) c->IsFilling = false;
    }
    if (tappedThisFrame()) Toggle();

    SceneNode* puddle = def_.groundSplash.get();
    if (!puddle) return;
    Vec3 s = puddle->localScale();
    float step = kPuddlePerSecond * deltaTime();
    bool filling = c && c->IsFilling;
    if (isTurned && !filling) {
        // The test comes before the step, so the last step may pass 1 slightly. At 0.1 per second
        // a puddle starting from 0 needs about ten seconds to get there. While the can is filling
        // with the tap open, neither branch runs and the puddle keeps its size.
        if (s.x <= 1) puddle->setLocalScale({s.x + step, s.y + step, 1});
    } else if (!isTurned && s.x > 0) {
        // Clamped at 0, since a long frame could otherwise push the scale negative and turn the
        // picture over.
        puddle->setLocalScale({std::max(0.0f, s.x - step), std::max(0.0f, s.y - step), 1});
    }
}

BOO_SCRIPT(WaterCanFill, s) {
    s.state("WaterCan", &WaterCanFill::WaterCan);
    s.field("CheckChildOf", &WaterCanFillDef::checkChildOf);
    s.state("hasChild", &WaterCanFill::hasChild);
    s.field("TapToPress", &WaterCanFillDef::tapToPress);
    s.field("TapOn", &WaterCanFillDef::tapOn);
    s.field("TapOff", &WaterCanFillDef::tapOff);
    s.field("GroundSplash", &WaterCanFillDef::groundSplash);
    s.state("TapClick", &WaterCanFill::TapClick);
    s.state("myCamera", &WaterCanFill::myCamera);
    s.state("isTurned", &WaterCanFill::isTurned);
    s.op("Toggle", &WaterCanFill::Toggle);
}

}  // namespace boo
