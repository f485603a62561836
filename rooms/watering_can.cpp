/*
 * Two scripts share the work: the can stores and pours its water, and the trigger tells it when it
 * is over the bed. The trigger sets isTriggered and calls WaterPlant, whose tilt sets IsEmpty at
 * its end. While IsEmpty is set, update drains the levels and the trigger's stay event makes the
 * flower grow. Leaving the bed stops the pouring at once, letting go stops it after a short delay.
 * The sprite heights are themselves the stored water levels.
 */
#include "rooms/watering_can.hpp"

#include <algorithm>

#include "objects/interactable.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/item_mover.hpp"
#include "room/sound_manager.hpp"
#include "rooms/garden_bed.hpp"

namespace boo {

namespace {

float heightOf(const SpriteView* sv) { return sv ? sv->size.y : 0; }

void setHeight(SpriteView* sv, float h) {
    if (sv) sv->size.y = h;
}

}  // namespace

void WaterCan::start() {
    Can = node().getComponent<Interactable>();
    if (Interactable* c = Can.get()) {
        c->OnTouchEnded.subscribe({this, &WaterCan::ForTapUp});
        c->OnTouchDown.subscribe({this, &WaterCan::ForTapDown});
    }
    IsFilling = false;
    IsEmpty = false;
    // Writing the levels back to themselves clamps the heights the scene was laid out with.
    setLevels(lowerLevel(), upperLevel());
}

// Removes the same two handlers that start added, so the Interactable is not left calling a
// destroyed script.
void WaterCan::onDestroy() {
    if (Interactable* c = Can.get()) {
        c->OnTouchEnded.unsubscribe({this, &WaterCan::ForTapUp});
        c->OnTouchDown.unsubscribe({this, &WaterCan::ForTapDown});
    }
}

bool WaterCan::held() const { return ItemMover::selectedItem().get() == &node(); }
float WaterCan::lowerLevel() const { return heightOf(def_.lowerLayer.get()); }
float WaterCan::upperLevel() const { return heightOf(def_.upperLayer.get()); }

void WaterCan::setLevels(float lower, float upper) {
    setHeight(def_.lowerLayer.get(), std::clamp(lower, 0.0f, kLowerFull));
    setHeight(def_.upperLayer.get(), std::clamp(upper, 0.0f, kUpperFull));
}

void WaterCan::WaterPlant() {
    SceneNode* turn = def_.canToRotate.get();
    if (!turn) return;
    Ref<WaterCan> self = this;
    tween::rotate(*turn, {0, 0, kPourAngle}, kTilt).onComplete([self] {
        WaterCan* c = self.get();
        if (!c) return;
        CollisionForWater* cfw = c->def().cfw.get();
        // The can may have been let go or carried off the bed during the half second of tilting,
        // so both are checked again before water flows.
        if (!cfw || !cfw->isTriggered || !c->held()) return;
        c->IsEmpty = true;
        if (ParticleEffect* p = c->def().waterParticles.get()) p->play();
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayLoop(c->WaterSound);
    });
}

// Ends the water but not the tilt; StopWatering also turns the can upright. A can that runs dry
// over the bed therefore stays tilted until it is released or leaves.
void WaterCan::stopPouring() {
    bool was = IsEmpty;
    IsEmpty = false;
    if (ParticleEffect* p = def_.waterParticles.get()) p->stop();
    // StopLoop names no clip, so it is called only if this can was pouring.
    if (was)
        if (SoundManager* sm = SoundManager::instance().get()) sm->StopLoop();
}

void WaterCan::StopWatering() {
    stopPouring();
    if (SceneNode* turn = def_.canToRotate.get()) tween::rotate(*turn, {0, 0, 0}, kTilt);
}

void WaterCan::ForTapUp() { startTask(delayForEnd(grips_)); }

void WaterCan::ForTapDown() { ++grips_; }

DelayedTask WaterCan::delayForEnd(unsigned release) {
    co_await wait(kStopAfterRelease);
    // Released with grips_ at 1 and picked up again within 0.5 s, the can has grips_ at 2; 1
    // differs from 2, so this stop is dropped.
    if (release != grips_) co_return;  // picked up again meanwhile: it pours on
    StopWatering();
    // Put down, it no longer pours; held over the bed again, it starts anew.
    if (CollisionForWater* cfw = def_.cfw.get()) cfw->isTriggered = false;
}

void WaterCan::update() {
    float dt = deltaTime();
    float lower = lowerLevel(), upper = upperLevel();
    float step = kFlowPerSecond * dt;
    if (IsFilling) {
        // The lower part fills first, then the neck: at 0.1 per second that is about 6.6 s for
        // 0.66 and 0.7 s for 0.07. An overshoot is clamped by setLevels to exactly full, which
        // sends the next frame on to the neck.
        if (upper < kUpperFull) {
            if (lower < kLowerFull)
                lower += step;
            else
                upper += step;
        }
        if (upper >= kUpperFull) IsFilling = false;  // full
    }
    if (IsEmpty) {
        // Draining runs the other way, neck first. The frame that reaches zero is only clamped;
        // the next one finds the can empty and stops the pouring.
        if (lower <= 0) {
            stopPouring();
        } else if (upper > 0) {
            upper -= step;
        } else {
            lower -= step;
        }
    }
    setLevels(lower, upper);
}

// ---- water trigger ------------------------------------------------------------------

void CollisionForWater::onTriggerEnter(CollisionShape& other) {
    if (other.node().compareTag(MudDigging::kTag)) overBed();
}

void CollisionForWater::onTriggerStay(CollisionShape& other) {
    if (!other.node().compareTag(MudDigging::kTag)) return;
    overBed();  // a can picked up again over the bed tilts anew
    WaterCan* wc = def_.wc.get();
    // IsEmpty is set only at the end of the tilt, so the flower does not grow while the can is
    // still turning.
    if (wc && wc->IsEmpty && isTriggered)
        if (auto* bed = other.node().getComponent<MudDigging>()) bed->FlowerGrowing();
}

void CollisionForWater::overBed() {
    WaterCan* wc = def_.wc.get();
    // The stay event calls this repeatedly; without the isTriggered test each call would start
    // another tilt.
    if (isTriggered || !wc || !node().activeInHierarchy() || !wc->held()) return;
    isTriggered = true;
    wc->WaterPlant();
}

void CollisionForWater::onTriggerExit(CollisionShape& other) {
    // Only the bed's own shape ends the pouring: the floor, a prop or an area
    // passing through the trigger does not.
    if (!other.node().compareTag(MudDigging::kTag)) return;
    if (WaterCan* wc = def_.wc.get()) wc->StopWatering();
    // Clearing this also makes a tilt still under way end without pouring, since WaterPlant's
    // callback tests it.
    isTriggered = false;
}

BOO_SCRIPT(WaterCan, s) {
    s.field("LowerLayer", &WaterCanDef::lowerLayer);
    s.field("UpperLayer", &WaterCanDef::upperLayer);
    s.field("CanToRotate", &WaterCanDef::canToRotate);
    s.state("IsFilling", &WaterCan::IsFilling);
    s.state("IsEmpty", &WaterCan::IsEmpty);
    s.field("waterParticles", &WaterCanDef::waterParticles);
    s.state("WaterSound", &WaterCan::WaterSound);
    s.state("Can", &WaterCan::Can);
    s.field("CFW", &WaterCanDef::cfw);
    s.op("WaterPlant", &WaterCan::WaterPlant);
    s.op("StopWatering", &WaterCan::StopWatering);
    s.op("ForTapUp", &WaterCan::ForTapUp);
}
BOO_SCRIPT(CollisionForWater, s) {
    s.state("isTriggered", &CollisionForWater::isTriggered);
    s.field("WC", &CollisionForWaterDef::wc);
}

}  // namespace boo
