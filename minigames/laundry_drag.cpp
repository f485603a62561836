/*
 * Decides what happens when a laundry piece is dragged over something. One script serves all the
 * kinds of piece: touch tries a shared picture first, then the powder tag, then a shared name, and
 * reports the outcome to LaundryWorking through its instance. Two counters in the game state,
 * shared by the pieces, tell when a stage is full and the game can move on.
 */
#include "minigames/laundry_drag.hpp"

#include <string>

#include "minigames/game_steps.hpp"
#include "minigames/laundry_working.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void LaundryDrag::firstFrame() {
    // A later stage is armed only after the earlier one has filled its counter and reset it, so
    // zeroing both here loses no progress.
    count() = 0;
    countCloth() = 0;
    // Kept because pickedUp raises the order to 10 and letGo has to put the old one back.
    if (SpriteView* sv = view()) order = sv->sortingOrder;
}

bool LaundryDrag::isDetergent() const { return node().name() == LaundryWorking::kDetergentName; }

void LaundryDrag::pickedUp() {
    setLook(10, false);
    LaundryWorking* game = LaundryWorking::instance().get();
    if (game) game->showHintsFor(node());
    if (game && isDetergent()) games::show(game->hand1.get(), false);
    playShellSound(&SoundManagerDef::ThingTapSound);
}

void LaundryDrag::onTriggerEnter(CollisionShape& other) {
    if (held()) touch(other);
}

void LaundryDrag::lifted() {
    touchTriggersUnder([this](CollisionShape& other) { touch(other); });
}

void LaundryDrag::touch(CollisionShape& other) {
    LaundryWorking* game = LaundryWorking::instance().get();
    if (!game || !other.isTrigger) return;
    SceneNode& target = other.node();
    SpriteView* mine = view();
    auto* theirs = target.getComponent<SpriteView>();
    // A dirty cloth and its shadow: the same picture (a match needs one: the
    // detergent box has none of its own).
    if (mine && mine->sprite && theirs && theirs->sprite == mine->sprite) {
        games::fillPlace(target);
        dropIn();
        count() += 1;
        debugLog("Count Value :" + std::to_string(count()));
        if (count() == LaundryWorking::kDirtyClothes) {
            game->dirtyClothesIn();
            count() = 0;
        }
        // Stops here so that a target sharing both picture and name is not counted again by the
        // name test below.
        return;
    }
    // The detergent box over the powder drawer: the box pours by itself from here.
    if (target.compareTag(LaundryWorking::kPowderTag) && isDetergent()) {
        debugLog("Woopppop");
        games::show(game->hand1.get(), false);
        handOver();
        // Without its shape the box cannot be pressed while the pouring moves it. The script
        // removes itself last and returns at once, so no member is used afterwards.
        if (auto* shape = node().getComponent<CollisionShape>()) node().removeComponent(*shape);
        game->DetergentWork();
        node().removeComponent(*this);
        return;
    }
    // A clean cloth and its place in the basket: the same name.
    if (target.name() == node().name()) {
        games::fillPlace(target);
        dropIn();
        countCloth() += 1;
        debugLog("123");
        debugLog(std::to_string(countCloth()));
        if (countCloth() == LaundryWorking::kCleanClothes) {
            game->cleanClothesIn();
            countCloth() = 0;
        }
    }
}

void LaundryDrag::letGo() {
    if (LaundryWorking* game = LaundryWorking::instance().get()) {
        game->hideHints();
        // Brings back the hand that pickedUp hid, so a box let go short of the drawer is pointed
        // at again.
        if (isDetergent()) games::show(game->hand1.get(), true);
    }
    playShellSound(&SoundManagerDef::ThingTapSound);
    setLook(order, true);
}

BOO_SCRIPT(LaundryDrag, s) {
    s.state("offset", &LaundryDrag::offset);
    s.state("startPosition", &LaundryDrag::startPosition);
    s.state("order", &LaundryDrag::order);
}

}  // namespace boo
