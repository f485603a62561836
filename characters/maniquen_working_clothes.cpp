/*
 * Steps two mannequins through rows of scene nodes and leaves for other scenes. Each row pairs
 * with a counter holding the index of its shown entry; an arrow handler moves the dress row and
 * the shoe row of one mannequin, then recolours the arrows from the new counters. start must first
 * align the counters with the scene and record the arrows' own colours, since stepping and dimming
 * are worked out from them.
 */
#include "characters/maniquen_working_clothes.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/scene_leave.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void ManiquenWorkingClothes::start() {
    HidesBanner::start();
    // The hall may dress the mannequins in anything: count from what it shows, or
    // the first arrow would show two dresses at once.
    follow(allManequinKIdsDress, DressCounter);
    follow(allManequinKIdsShoes, ShoesCounter);
    follow(allManequinParentDress, DressCounter1);
    follow(allManequinParentShoes, ShoesCounter1);
    struct Named {
        Ref<SceneNode>& arrow;
        const char* name;
    };
    for (Named a : {Named{KidArrowLeft, "KidArrowLeft"}, Named{KidArrowRight, "KidArrowRight"},
                    Named{ParentArrowLeft, "ParentArrowLeft"}, Named{ParentArrowRight, "ParentArrowRight"}}) {
        if (!a.arrow) a.arrow = node().findChild(a.name);
        if (!a.arrow) continue;
        // The colours are taken before showArrows first dims anything; taken later, a dimmed
        // colour would be kept as the arrow's full one.
        for (SpriteView* sv : a.arrow->getComponentsInChildren<SpriteView>(true))
            arrowLooks_.push_back({sv, sv->color});
    }
    showArrows();
}

// A counter past the end may still step back into the row: with 3 entries and a counter of 3, -1
// gives 2 and is allowed, +1 gives 4 and is not. A negative counter never steps, and neither does
// an empty row.
bool ManiquenWorkingClothes::canStep(const std::vector<Ref<SceneNode>>& row, int counter, int by) {
    int next = counter + by;
    return counter >= 0 && next >= 0 && next < static_cast<int>(row.size());
}

void ManiquenWorkingClothes::showArrows() {
    showArrow(KidArrowLeft.get(),
              canStep(allManequinKIdsDress, DressCounter, -1) || canStep(allManequinKIdsShoes, ShoesCounter, -1));
    showArrow(KidArrowRight.get(),
              canStep(allManequinKIdsDress, DressCounter, 1) || canStep(allManequinKIdsShoes, ShoesCounter, 1));
    showArrow(ParentArrowLeft.get(),
              canStep(allManequinParentDress, DressCounter1, -1) || canStep(allManequinParentShoes, ShoesCounter1, -1));
    showArrow(ParentArrowRight.get(),
              canStep(allManequinParentDress, DressCounter1, 1) || canStep(allManequinParentShoes, ShoesCounter1, 1));
}

void ManiquenWorkingClothes::showArrow(SceneNode* arrow, bool more) {
    if (!arrow) return;
    for (ArrowLook& look : arrowLooks_) {
        SpriteView* sv = look.view.get();
        // arrowLooks_ holds the sprites of all the arrows in one list, so each is matched by its
        // node: the arrow itself or something below it. Sprites gone since start are skipped.
        if (!sv || (&sv->node() != arrow && !sv->node().isDescendantOf(*arrow))) continue;
        const Color& c = look.color;
        const Color& k = kSpentArrow;
        // Worked out from the recorded colour, not the current one, so repeated calls do not
        // darken it further: opaque white dims to 0.5, 0.5, 0.55 with alpha 0.55 each time.
        sv->color = more ? c : Color{c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
}

void ManiquenWorkingClothes::follow(const std::vector<Ref<SceneNode>>& row, int& counter) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The first active entry wins. When none is active the counter keeps its scene value, and
        // a later step starts from there.
        if (row[i] && row[i]->activeSelf()) {
            counter = static_cast<int>(i);
            return;
        }
    }
}

void ManiquenWorkingClothes::step(std::vector<Ref<SceneNode>>& row, int& counter, int by) {
    if (!canStep(row, counter, by)) return;
    int next = counter + by;
    // A counter past the end has no entry to hide, though canStep lets it come back into the row.
    if (counter < static_cast<int>(row.size()))
        if (SceneNode* n = row[static_cast<std::size_t>(counter)].get()) n->setActive(false);
    counter = next;
    if (SceneNode* n = row[static_cast<std::size_t>(counter)].get()) n->setActive(true);
}

void ManiquenWorkingClothes::playSound() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(sm->def().NormalButtonSound);
}

void ManiquenWorkingClothes::NewRight() {
    playSound();
    // The two rows move independently: with 3 dresses and 2 pairs of shoes, both counters at 1,
    // this press takes the dress to 2 and leaves the shoes at 1.
    step(allManequinKIdsDress, DressCounter, 1);
    step(allManequinKIdsShoes, ShoesCounter, 1);
    showArrows();
}

void ManiquenWorkingClothes::NewLeft() {
    playSound();
    step(allManequinKIdsDress, DressCounter, -1);
    step(allManequinKIdsShoes, ShoesCounter, -1);
    showArrows();
}

void ManiquenWorkingClothes::NewRight1() {
    playSound();
    step(allManequinParentDress, DressCounter1, 1);
    step(allManequinParentShoes, ShoesCounter1, 1);
    showArrows();
}

void ManiquenWorkingClothes::NewLeft1() {
    playSound();
    step(allManequinParentDress, DressCounter1, -1);
    step(allManequinParentShoes, ShoesCounter1, -1);
    showArrows();
}

// One leave at a time: a second button pressed while the first waits does nothing.
void ManiquenWorkingClothes::leaveFor(const char* scene) { SceneLeave::throughLoadingMenu(*this, scene); }

// The four exits differ only in the scene name and all go through leaveFor, so the one-leave rule
// covers them alike.
void ManiquenWorkingClothes::outdoorFunction() { leaveFor("HouseOutDoor"); }
void ManiquenWorkingClothes::PlayGroundFunction() { leaveFor("PlayGroundScene"); }
void ManiquenWorkingClothes::ToyFunction() { leaveFor("ToyandKitchenScene"); }
void ManiquenWorkingClothes::FishMiniGameFunction() { leaveFor("MiniGame1"); }

BOO_SCRIPT_DERIVED(ManiquenWorkingClothes, HidesBanner, s) {
    s.state("allManequinKIdsDress", &ManiquenWorkingClothes::allManequinKIdsDress);
    s.state("allManequinKIdsShoes", &ManiquenWorkingClothes::allManequinKIdsShoes);
    s.state("allManequinParentDress", &ManiquenWorkingClothes::allManequinParentDress);
    s.state("allManequinParentShoes", &ManiquenWorkingClothes::allManequinParentShoes);
    s.state("DressCounter", &ManiquenWorkingClothes::DressCounter);
    s.state("ShoesCounter", &ManiquenWorkingClothes::ShoesCounter);
    s.state("DressCounter1", &ManiquenWorkingClothes::DressCounter1);
    s.state("ShoesCounter1", &ManiquenWorkingClothes::ShoesCounter1);
    s.state("KidArrowLeft", &ManiquenWorkingClothes::KidArrowLeft);
    s.state("KidArrowRight", &ManiquenWorkingClothes::KidArrowRight);
    s.state("ParentArrowLeft", &ManiquenWorkingClothes::ParentArrowLeft);
    s.state("ParentArrowRight", &ManiquenWorkingClothes::ParentArrowRight);
    s.op("NewRight", &ManiquenWorkingClothes::NewRight);
    s.op("NewLeft", &ManiquenWorkingClothes::NewLeft);
    s.op("NewRight1", &ManiquenWorkingClothes::NewRight1);
    s.op("NewLeft1", &ManiquenWorkingClothes::NewLeft1);
    s.op("outdoorFunction", &ManiquenWorkingClothes::outdoorFunction);
    s.op("PlayGroundFunction", &ManiquenWorkingClothes::PlayGroundFunction);
    s.op("ToyFunction", &ManiquenWorkingClothes::ToyFunction);
    s.op("FishMiniGameFunction", &ManiquenWorkingClothes::FishMiniGameFunction);
}

}  // namespace boo
