/*
 * Runs a puzzle in which pictures are dropped on to matching places. When the intro ends, the game
 * gives each listed piece its drag script; from then on the pieces drive the game, reaching it
 * through the shared instance to light and hide hints. A drop raises a counter kept in the game
 * state, and the piece that fills it calls Won itself, so nothing has to be polled.
 */
#include "minigames/jigsaw_game.hpp"

#include <algorithm>
#include <string>

#include "minigames/game_steps.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "room/ui_sounds.hpp"

namespace boo {
// Set before any piece can ask for it.
void MiniGAme3::awake() { instance() = this; }

void MiniGAme3::start() {
    ads().hideBanner();
    if (SceneNode* pop = def_.pop.get()) {
        // The intro ends after this call has returned, so the callback tests its Ref before using
        // the script.
        Ref<MiniGAme3> self(this);
        games::playIntro(*pop, 0.5f, 1.0f, [self] {
            if (self) self->applyDrags();
        });
    } else {
        applyDrags();
    }
}

void MiniGAme3::applyDrags() {
    // Pieces that already carry the script are passed over, so running this twice gives none of
    // them a second one.
    for (const Ref<SceneNode>& piece : ApplyDrags)
        if (SceneNode* n = piece.get(); n && !n->getComponent<MiniGameDrag3>()) n->addComponent<MiniGameDrag3>();
}

void MiniGAme3::showHintsFor(const Sprite* picture) {
    // Filled places leave before the search, so a second piece with the same picture lights only
    // places still open.
    std::erase_if(shadows_, games::filled);
    if (!picture) return;
    for (const Ref<SceneNode>& shadow : shadows_)
        if (auto* sv = shadow->getComponent<SpriteView>(); sv && sv->sprite == picture) shadow->setActive(true);
}

void MiniGAme3::hideHints() {
    for (const Ref<SceneNode>& shadow : shadows_) games::show(shadow.get(), false);
}

void MiniGAme3::Won() {
    games::show(BackBtn.get(), true);
    games::show(RePlaybtn.get(), true);
    games::show(def_.allShadowOffParent.get(), false);
    games::show(def_.finalimage.get(), true);
    debugLog("CheckBtn");
    if (ParticleEffect* p = def_.winningParticle.get()) p->play();
    playShellSound(&SoundManagerDef::winSound);
    games::vibrateForWin();
    games::countWinForRatePrompt("MiniGameScene3.1");
}

void MiniGAme3::BackOutDoorFunction() {
    // Nothing here clears the flag: the first press on either exit wins, and more presses during
    // loading do nothing.
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    startTask(games::leaveThroughLoading("HouseOutDoor"));
}

void MiniGAme3::ReplayBtn() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    SceneLoader::load("MiniGameScene3.1");
}

// ---- a piece ------------------------------------------------------------------

void MiniGameDrag3::firstFrame() { count() = 0; }

void MiniGameDrag3::pickedUp() {
    playShellSound(&SoundManagerDef::ThingTapSound);
    // Sorting order 10 puts the held piece above those at rest, which letGo leaves at 5.
    setLook(10, false);
    if (MiniGAme3* game = MiniGAme3::instance().get()) game->showHintsFor(view() ? view()->sprite : nullptr);
}

void MiniGameDrag3::onTriggerEnter(CollisionShape& other) {
    if (held()) touch(other);
}

void MiniGameDrag3::lifted() {
    touchTriggersUnder([this](CollisionShape& other) { touch(other); });
}

void MiniGameDrag3::touch(CollisionShape& other) {
    MiniGAme3* game = MiniGAme3::instance().get();
    SpriteView* mine = view();
    auto* theirs = other.node().getComponent<SpriteView>();
    // Only a place showing this very picture takes the piece (a blank matches nothing).
    if (!game || !other.isTrigger || !mine || !mine->sprite || !theirs || theirs->sprite != mine->sprite) return;
    SceneNode& place = other.node();
    games::fillPlace(place);
    dropIn();
    count() += 1;
    debugLog("Count Value :" + std::to_string(count()));
    // With kPieces at 12, the drop that takes the count from 11 to 12 wins; the count then returns
    // to 0, as it is kept outside this script.
    if (count() == MiniGAme3::kPieces) {
        game->Won();
        count() = 0;
    }
}

void MiniGameDrag3::letGo() {
    if (MiniGAme3* game = MiniGAme3::instance().get()) game->hideHints();
    playShellSound(&SoundManagerDef::ThingTapSound);
    setLook(5, true);
}

// Entries made with field point into the Def struct, those made with state at the script's own
// members. The strings are separate from the C++ names: "ShadowsPIece" is shadows_.
BOO_SCRIPT(MiniGAme3, s) {
    s.state("BackBtn", &MiniGAme3::BackBtn);
    s.state("RePlaybtn", &MiniGAme3::RePlaybtn);
    s.state("ShadowsPIece", &MiniGAme3::shadows_);
    s.field("WiningPArticle", &MiniGAme3Def::winningParticle);
    s.field("AllShadowOffParent", &MiniGAme3Def::allShadowOffParent);
    s.field("finalimage", &MiniGAme3Def::finalimage);
    s.field("POP", &MiniGAme3Def::pop);
    s.state("ApplyDrags", &MiniGAme3::ApplyDrags);
    s.op("BackOutDoorFunction", &MiniGAme3::BackOutDoorFunction);
    s.op("ReplayBtn", &MiniGAme3::ReplayBtn);
}
BOO_SCRIPT(MiniGameDrag3, s) {
    s.state("offset", &MiniGameDrag3::offset);
    s.state("startPosition", &MiniGameDrag3::startPosition);
}

}  // namespace boo
