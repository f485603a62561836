/*
 * Steps the clothes of two mannequins through four rows of nodes, each row with a counter naming
 * the node on show. start() first brings the counters in line with the scene; after that the arrow
 * handlers go through step(), which moves the active flag to a neighbouring node. The remaining
 * buttons hand a scene name to SceneLeave.
 */
#include "characters/maniquen_working_clothes.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "shell/scene_leave.hpp"
#include "shell/sound_manager.hpp"

namespace boo {

void ManiquenWorkingClothes::start() {
    HidesBanner::start();
    // The hall may dress the mannequins in anything: count from what it shows, or
    // the first arrow would show two dresses at once.
    follow(allManequinKIdsDress, DressCounter);
    follow(allManequinKIdsShoes, ShoesCounter);
    follow(allManequinParentDress, DressCounter1);
    follow(allManequinParentShoes, ShoesCounter1);
}

// Takes the first entry whose own flag is on, even under a hidden parent: off, off, on gives 2.
// With none on, the counter keeps its loaded value.
void ManiquenWorkingClothes::follow(const std::vector<Ref<SceneNode>>& row, int& counter) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] && row[i]->activeSelf()) {
            counter = static_cast<int>(i);
            return;
        }
    }
}

void ManiquenWorkingClothes::step(std::vector<Ref<SceneNode>>& row, int& counter, int by) {
    // The bounds are tested before anything is hidden. In a row of 3 at counter 2, a step of 1
    // gives 3 and returns, so the last entry stays on show and nothing wraps round.
    int next = counter + by;
    if (counter < 0 || next < 0 || next >= static_cast<int>(row.size())) return;
    // A counter loaded past the end has no entry to hide but can still step back in: 3 in a row of
    // 3 goes to 2.
    if (counter < static_cast<int>(row.size()))
        if (SceneNode* n = row[static_cast<std::size_t>(counter)].get()) n->setActive(false);
    counter = next;
    if (SceneNode* n = row[static_cast<std::size_t>(counter)].get()) n->setActive(true);
}

void ManiquenWorkingClothes::playSound() {
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->NormalButtonSound);
}

void ManiquenWorkingClothes::NewRight() {
    playSound();
    // Each row stops at its own end. From 0 with 5 dresses and 3 pairs of shoes, the third press
    // moves the dress alone, and going left then pairs them differently.
    step(allManequinKIdsDress, DressCounter, 1);
    step(allManequinKIdsShoes, ShoesCounter, 1);
}

void ManiquenWorkingClothes::NewLeft() {
    playSound();
    step(allManequinKIdsDress, DressCounter, -1);
    step(allManequinKIdsShoes, ShoesCounter, -1);
}

void ManiquenWorkingClothes::NewRight1() {
    playSound();
    step(allManequinParentDress, DressCounter1, 1);
    step(allManequinParentShoes, ShoesCounter1, 1);
}

void ManiquenWorkingClothes::NewLeft1() {
    playSound();
    step(allManequinParentDress, DressCounter1, -1);
    step(allManequinParentShoes, ShoesCounter1, -1);
}

// One leave at a time: a second button pressed while the first waits does nothing.
void ManiquenWorkingClothes::leaveFor(const char* scene) { SceneLeave::throughLoadingMenu(*this, scene); }

void ManiquenWorkingClothes::outdoorFunction() { leaveFor("HouseOutDoor"); }
void ManiquenWorkingClothes::PlayGroundFunction() { leaveFor("PlayGroundScene"); }
void ManiquenWorkingClothes::ToyFunction() { leaveFor("ToyandKitchenScene"); }
void ManiquenWorkingClothes::FishMiniGameFunction() { leaveFor("MiniGame1"); }

BOO_COMPONENT_DERIVED(ManiquenWorkingClothes, HidesBanner,
                      (allManequinKIdsDress, allManequinKIdsShoes, allManequinParentDress, allManequinParentShoes,
                       DressCounter, ShoesCounter, DressCounter1, ShoesCounter1),
                      (NewRight, NewLeft, NewRight1, NewLeft1, outdoorFunction, PlayGroundFunction, ToyFunction,
                       FishMiniGameFunction))

}  // namespace boo
