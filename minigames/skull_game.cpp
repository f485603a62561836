#include "minigames/skull_game.hpp"

#include <array>
#include <utility>

#include "minigames/game_steps.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void MiniGameScript::start() {
    debugLog("Check Drag Applied");
    toWin_ = piecesToWin();
    ads().hideBanner();
    if (SceneNode* pop = POP1.get()) {
        Ref<MiniGameScript> self(this);
        games::playIntro(*pop, 0.5f, 1.0f, [self] {
            if (self) self->applyDrags();
        });
    } else {
        applyDrags();
    }
}

std::array<SceneNode*, 9> MiniGameScript::pieces() const {
    return {SkullObj.get(),  EyesPatila.get(), Hat.get(),     ColorEye.get(), Spider.get(),
            SkullObj6.get(), SkullObj8.get(),  Pumpkin.get(), Ghost.get()};
}

void MiniGameScript::applyDrags() {
    for (SceneNode* n : pieces())
        if (n && !n->getComponent<ObjectDragScript>()) n->addComponent<ObjectDragScript>();
}

int MiniGameScript::piecesToWin() const {
    // Every piece the scene holds that has a shadow to go into: the child places all
    // it sees before the game is won, and no shadow is left dark.
    int n = 0;
    for (SceneNode* p : pieces())
        if (p && shadowFor(p->name())) ++n;
    return n;
}

SceneNode* MiniGameScript::shadowFor(std::string_view pieceName) const {
    const std::array<std::pair<std::string_view, const Ref<SceneNode>*>, 9> table{{
        {"Skull", &Skull1Shadow},
        {"EyesPatila", &Skull2Shadow},
        {"Hat", &Skull3Shadow},
        {"ColorEye", &Skull4Shadow},
        {"Spider", &Skull5Shadow},
        {"skull6", &Skull6Shadow},
        {"skull8", &Skull8Shadow},
        {"Ghost", &Skull7Shadow},
        {"Pumpkin", &Skull9Shadow},
    }};
    for (const auto& [name, shadow] : table)
        if (name == pieceName) return shadow->get();
    return nullptr;
}

void MiniGameScript::ButtonCall() {
    if (buttonCounter < toWin_ || toWin_ == 0 || won_) return;
    won_ = true;
    if (ParticleEffect* p = winParticle.get()) p->play();
    playShellSound(&SoundManager::winSound);
    games::vibrateForWin();
    Ref<MiniGameScript> self(this);
    startTask([](Ref<MiniGameScript> game) -> DelayedTask {
        co_await wait(1.0f);
        if (game) game->showButtons();
    }(self));
}

void MiniGameScript::showButtons() {
    games::show(BackButton.get(), true);
    games::show(RePlayBtn.get(), true);
    games::show(BAr.get(), false);
    games::countWinForRatePrompt("MiniGame1");
    if (ParticleEffect* p = winParticle.get()) {
        p->stop();
        p->play();
    }
}

void MiniGameScript::HallFunction() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    startTask(games::leaveThroughLoading("HallScene"));
}

void MiniGameScript::ReplYA() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    SceneLoader::load("MiniGame1");
}

// ---- a piece ------------------------------------------------------------------

void ObjectDragScript::firstFrame() { forMiniGame = Engine::current().findObjectOfType<MiniGameScript>(); }

void ObjectDragScript::pickedUp() {
    setLook(12, false);
    playShellSound(&SoundManager::ThingTapSound);
}

void ObjectDragScript::dragged() {
    MiniGameScript* game = forMiniGame.get();
    if (!game) return;
    SceneNode* shadow = game->shadowFor(node().name());
    if (!shadow || Vec3::distance(shadow->position(), node().position()) >= MiniGameScript::kMatchDistance) return;
    if (auto* sv = shadow->getComponent<SpriteView>()) sv->color = Color{1, 1, 1, 1};
    dropIn();
    playShellSound(&SoundManager::ThingTapSound);
    game->buttonCounter += 1;
    game->ButtonCall();
}

void ObjectDragScript::letGo() {
    setLook(5, true);
    playShellSound(&SoundManager::CandleOf);
}

BOO_COMPONENT(MiniGameScript,
              (Skull1Shadow, Skull2Shadow, Skull3Shadow, Skull4Shadow, Skull5Shadow, Skull6Shadow, Skull7Shadow,
               Skull8Shadow, Skull9Shadow, SkullObj, EyesPatila, Hat, ColorEye, Spider, SkullObj6, SkullObj8, Pumpkin,
               Ghost, RePlayBtn, BackButton, BAr, buttonCounter, winParticle, POP1),
              (ButtonCall, HallFunction, ReplYA))
BOO_COMPONENT(ObjectDragScript, (offset, startPosition, forMiniGame), ())

}  // namespace boo
