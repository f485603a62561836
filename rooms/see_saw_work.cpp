#include "rooms/see_saw_work.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"

namespace boo {

namespace {
void lock(SceneNode* rider, bool locked) {
    if (!rider) return;
    if (auto* it = rider->getComponent<Interactable>()) it->isAllowToDrag = !locked;
}
}  // namespace

void SeeSawWork::onPressBegan() {
    // A press on a rider is the child lifting it off, not a push of the see-saw.
    if (PressRule::allowsAtPointer(node())) Press();
}

void SeeSawWork::Press() {
    if (Stop) {
        rock(false);  // a press while rocking always stops it
        return;
    }
    if (riderOf(def_.sittingPlaceArea4.get()) && riderOf(def_.sittingPlaceArea5.get())) rock(true);
}

void SeeSawWork::update() {
    sound_.follow();
    // A seat emptied while rocking (a rider taken back to the bar) ends the ride.
    if (Stop && (!riderOf(def_.sittingPlaceArea4.get()) || !riderOf(def_.sittingPlaceArea5.get()))) rock(false);
}

void SeeSawWork::rock(bool on) {
    lock(riderOf(def_.sittingPlaceArea4.get()), on);
    lock(riderOf(def_.sittingPlaceArea5.get()), on);
    if (auto* player = node().getComponent<AnimationPlayer>()) {
        player->setEnabled(on);
        if (on) player->restart();
    }
    if (on)
        sound_.start();
    else
        sound_.stop();
    Stop = on;
}

void SeeSawWork::HallFunction() { SceneLeave::throughLoadingMenu(*this, "HallScene"); }
void SeeSawWork::PhotoFunction() { SceneLeave::throughLoadingMenu(*this, "PuzzleGame"); }

BOO_SCRIPT(SeeSawWork, s) {
    s.field("SittingPlaceArea4", &SeeSawWorkDef::sittingPlaceArea4);
    s.field("SittingPlaceArea5", &SeeSawWorkDef::sittingPlaceArea5);
    s.state("Stop", &SeeSawWork::Stop);
    s.op("Press", &SeeSawWork::Press);
    s.op("HallFunction", &SeeSawWork::HallFunction);
    s.op("PhotoFunction", &SeeSawWork::PhotoFunction);
}

}  // namespace boo
