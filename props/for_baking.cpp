/*
 * Runs the oven as a small state machine stepped in update(). Food behind a closed door arms it
 * (hasChild) and switches its tap shape on; a permitted tap starts baking, and the glow's alpha
 * serves as the timer. baked() then swaps the picture, frees the food and opens the door. While
 * startBaking is set, the arming step is skipped, the door's taps are off and the food can't be
 * dragged.
 */
#include "props/for_baking.hpp"

#include <algorithm>

#include "objects/interactable.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "props/machine_lid.hpp"
#include "props/prop_input.hpp"
#include "room/item_mover.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void ForBaking::start() {
    if (!myCollider) myCollider = node().getComponent<CollisionShape>();
    // The shape starts off, so an oven that isn't armed has no enabled tap shape of its own.
    if (CollisionShape* s = myCollider.get()) s->setEnabled(false);
    if (SpriteView* glow = def_.chicken.get()) glow->color = {1, 1, 1, 0};
    hasChild = isTapped = startBaking = false;
}

// Only child 0 counts, and it must carry an Interactable; anything else at the placing point reads
// as an empty oven.
SceneNode* ForBaking::food() const {
    SceneNode* point = def_.ovenPlacingArea.get();
    SceneNode* f = point && point->childCount() > 0 ? point->child(0) : nullptr;
    return f && f->getComponent<Interactable>() ? f : nullptr;
}

void ForBaking::update() {
    CollisionShape* shape = myCollider.get();
    LidState door = machine_lid::state(def_.ovenDoor.get());
    if (!startBaking) {
        // Arming needs the door fully closed, disarming needs it open or the food gone. A door
        // reading of neither state leaves hasChild as it was.
        if (!hasChild && food() && door == LidState::close) {
            hasChild = true;
            if (shape) shape->setEnabled(true);
            isTapped = false;
        } else if (hasChild && (!food() || door == LidState::open)) {
            hasChild = false;
            if (shape) shape->setEnabled(false);
        }
    }

    if (auto p = prop_input::pressedAt()) {
        if (shape && shape->tapBoundsContain({p->x, p->y})) {
            // A popup, a control or a toy in front takes the press: nothing more this frame.
            if (!PressRule::allowsAtPointer(node())) return;
            // The tap shape is on only while armed; bake only what is really inside.
            if (SceneNode* f = food(); f && hasChild && !startBaking) {
                // The press lock lasts until the finger lifts, not until the baking ends: isTapped
                // tracks the finger, startBaking the oven.
                locks_.take(node(), true);
                isTapped = true;
                debugLog("Here");
                machine_lid::setTapsEnabled(def_.ovenDoor.get(), false);
                shape->setEnabled(false);
                startBaking = true;
                // Remembered so that baked() finishes the food that was tapped, without looking at
                // the placing point again.
                baking_ = f;
                if (auto* toy = f->getComponent<Interactable>()) toy->isAllowToDrag = false;
            }
        }
    }
    // A lift or a cancel of the finger: the primary pointer is up either way.
    if (isTapped && prop_input::liftedAt()) {
        locks_.free();
        isTapped = false;
    }

    if (startBaking) {
        SpriteView* glow = def_.chicken.get();
        // At 0.25 per second a frame of 0.02 s adds 0.005. baked() runs on the update after alpha
        // reaches 1, or in the same update as the tap when there is no glow.
        if (glow && glow->color.a < 1)
            glow->color.a = std::min(1.0f, glow->color.a + kGlowRate * deltaTime());
        else
            baked();
    }
}

// A disabled script may miss the lift that normally frees the lock, so it is freed here. A bake in
// progress keeps its state.
void ForBaking::onDisable() {
    locks_.free();
    isTapped = false;
}

void ForBaking::baked() {
    startBaking = false;
    machine_lid::setTapsEnabled(def_.ovenDoor.get(), true);
    // hasChild is still true here, so the next update that reads the door as open switches the
    // shape off again.
    if (CollisionShape* s = myCollider.get()) s->setEnabled(true);
    if (SceneNode* f = baking_.get()) {
        // Only food still showing the raw picture changes, so a chicken that is already roasted
        // passes through unaltered.
        if (auto* sv = f->getComponent<SpriteView>();
            sv && def_.rawChicken && sv->sprite == def_.rawChicken && def_.bakedChicken)
            sv->sprite = def_.bakedChicken;
        if (auto* toy = f->getComponent<Interactable>()) toy->isAllowToDrag = true;
    }
    baking_.reset();
    if (SpriteView* glow = def_.chicken.get()) glow->color = {1, 1, 1, 0};
    machine_lid::setState(def_.ovenDoor.get(), LidState::open);
    if (bakedSound)
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(bakedSound);
}

BOO_SCRIPT(ForBaking, s) {
    s.field("OvenPlacingArea", &ForBakingDef::ovenPlacingArea);
    s.field("BakedChicken", &ForBakingDef::bakedChicken);
    s.field("RawChicken", &ForBakingDef::rawChicken);
    s.state("hasChild", &ForBaking::hasChild);
    s.field("ovenDoor", &ForBakingDef::ovenDoor);
    s.state("myCollider", &ForBaking::myCollider);
    s.state("isTapped", &ForBaking::isTapped);
    s.state("startBaking", &ForBaking::startBaking);
    s.field("Chicken", &ForBakingDef::chicken);
    s.state("bakedSound", &ForBaking::bakedSound);
}

}  // namespace boo
