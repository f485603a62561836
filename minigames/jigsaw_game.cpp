#include "minigames/jigsaw_game.hpp"

#include <algorithm>
#include <string>

#include "minigames/game_steps.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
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
    if (SceneNode* pop = POP.get()) {
        Ref<MiniGAme3> self(this);
        games::playIntro(*pop, 0.5f, 1.0f, [self] {
            if (self) self->applyDrags();
        });
    } else {
        applyDrags();
    }
}

void MiniGAme3::applyDrags() {
    for (const Ref<SceneNode>& piece : ApplyDrags)
        if (SceneNode* n = piece.get(); n && !n->getComponent<MiniGameDrag3>()) n->addComponent<MiniGameDrag3>();
}

void MiniGAme3::showHintsFor(const Sprite* picture) {
    std::erase_if(ShadowsPIece, games::filled);
    if (!picture) return;
    for (const Ref<SceneNode>& shadow : ShadowsPIece)
        if (auto* sv = shadow->getComponent<SpriteView>(); sv && sv->sprite == picture) shadow->setActive(true);
}

void MiniGAme3::hideHints() {
    for (const Ref<SceneNode>& shadow : ShadowsPIece) games::show(shadow.get(), false);
}

void MiniGAme3::Won() {
    games::show(BackBtn.get(), true);
    games::show(RePlaybtn.get(), true);
    games::show(AllShadowOffParent.get(), false);
    games::show(finalimage.get(), true);
    debugLog("CheckBtn");
    if (ParticleEffect* p = WiningPArticle.get()) p->play();
    playShellSound(&SoundManager::winSound);
    games::vibrateForWin();
    games::countWinForRatePrompt("MiniGameScene3.1");
}

void MiniGAme3::BackOutDoorFunction() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    startTask(games::leaveThroughLoading("HouseOutDoor"));
}

void MiniGAme3::ReplayBtn() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    SceneLoader::load("MiniGameScene3.1");
}

// ---- a piece ------------------------------------------------------------------

void MiniGameDrag3::firstFrame() { count() = 0; }

void MiniGameDrag3::pickedUp() {
    playShellSound(&SoundManager::ThingTapSound);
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
    if (count() == MiniGAme3::kPieces) {
        game->Won();
        count() = 0;
    }
}

void MiniGameDrag3::letGo() {
    if (MiniGAme3* game = MiniGAme3::instance().get()) game->hideHints();
    playShellSound(&SoundManager::ThingTapSound);
    setLook(5, true);
}

BOO_COMPONENT(MiniGAme3,
              (BackBtn, RePlaybtn, ShadowsPIece, WiningPArticle, AllShadowOffParent, finalimage, POP, ApplyDrags),
              (BackOutDoorFunction, ReplayBtn))
BOO_COMPONENT(MiniGameDrag3, (offset, startPosition), ())

}  // namespace boo
