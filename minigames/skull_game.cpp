/*
 * Runs the shadow-matching round: the intro popup, the dragging, the win and the two ways out.
 * MiniGameScript counts at the start how many pieces can be placed and gives the pieces their drag
 * script after the intro. An ObjectDragScript asks the game for its shadow by node name, and on a
 * match raises buttonCounter and calls ButtonCall(). shadowFor() serves both the counting and the
 * matching, so a piece without a shadow is neither awaited nor placed.
 */
#include "minigames/skull_game.hpp"

#include <array>
#include <utility>

#include "minigames/game_steps.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void MiniGameScript::start() {
    debugLog("Check Drag Applied");
    toWin_ = piecesToWin();
    ads().hideBanner();
    if (SceneNode* pop = def_.pop1.get()) {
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

// The drag script is added only now, which keeps the pieces in place during the intro; a piece
// that already carries one does not get a second.
void MiniGameScript::applyDrags() {
    for (SceneNode* n : pieces())
        if (n && !n->getComponent<ObjectDragScript>()) n->addComponent<ObjectDragScript>();
}

int MiniGameScript::piecesToWin() const {
    // Every piece the scene holds that has a shadow to go into: the child places all
    // it sees before the game is won, and no shadow is left dark.
    int n = 0;
    // With nine pieces in the scene and one shadow missing, n is 8 and the eighth placed piece
    // wins.
    for (SceneNode* p : pieces())
        if (p && shadowFor(p->name())) ++n;
    return n;
}

// Names must match exactly, case included: "skull6" is found, "Skull6" is not. The shadow numbers
// do not follow the pieces' field order, as Ghost goes with Skull7Shadow and Pumpkin with
// Skull9Shadow. A listed name whose Ref is empty gives nullptr, like an unknown one.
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
    // toWin_ is 0 when no piece has a shadow; without that test a call would win the round with
    // nothing placed. won_ keeps a later call from playing the win again.
    if (buttonCounter < toWin_ || toWin_ == 0 || won_) return;
    won_ = true;
    if (ParticleEffect* p = def_.winParticle.get()) p->play();
    playShellSound(&SoundManagerDef::winSound);
    games::vibrateForWin();
    Ref<MiniGameScript> self(this);
    // The game goes in as a parameter, not a capture: the coroutine keeps its parameters over the
    // wait, while the lambda object is gone by then. The Ref is tested afterwards because the
    // scene may have been left in that second.
    startTask([](Ref<MiniGameScript> game) -> DelayedTask {
        co_await wait(1.0f);
        if (game) game->showButtons();
    }(self));
}

void MiniGameScript::showButtons() {
    games::show(BackButton.get(), true);
    games::show(RePlayBtn.get(), true);
    games::show(def_.bar.get(), false);
    games::countWinForRatePrompt("MiniGame1");
    // Stopped first so that the effect already started in ButtonCall() begins anew with the
    // buttons.
    if (ParticleEffect* p = def_.winParticle.get()) {
        p->stop();
        p->play();
    }
}

void MiniGameScript::HallFunction() {
    // Both exits share this flag: the first button tapped decides, and a second tap starts no
    // second scene load.
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    startTask(games::leaveThroughLoading("HallScene"));
}

void MiniGameScript::ReplYA() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    SceneLoader::load("MiniGame1");
}

// ---- a piece ------------------------------------------------------------------

void ObjectDragScript::firstFrame() { forMiniGame = Engine::current().findObjectOfType<MiniGameScript>(); }

void ObjectDragScript::pickedUp() {
    setLook(12, false);
    playShellSound(&SoundManagerDef::ThingTapSound);
}

void ObjectDragScript::dragged() {
    MiniGameScript* game = forMiniGame.get();
    if (!game) return;
    SceneNode* shadow = game->shadowFor(node().name());
    // The distance counts z as well. At equal z, a piece off by 0.5 and 0.7 is 0.86 away and drops
    // in; one off by 0.6 and 0.7 is 0.92 away and does not.
    if (!shadow || Vec3::distance(shadow->position(), node().position()) >= MiniGameScript::kMatchDistance) return;
    if (auto* sv = shadow->getComponent<SpriteView>()) sv->color = Color{1, 1, 1, 1};
    dropIn();
    playShellSound(&SoundManagerDef::ThingTapSound);
    // Raised before ButtonCall(), which compares it with toWin_; the other order would miss the
    // win on the last piece.
    game->buttonCounter += 1;
    game->ButtonCall();
}

void ObjectDragScript::letGo() {
    setLook(5, true);
    playShellSound(&SoundManagerDef::CandleOf);
}

BOO_SCRIPT(MiniGameScript, s) {
    s.state("Skull1Shadow", &MiniGameScript::Skull1Shadow);
    s.state("Skull2Shadow", &MiniGameScript::Skull2Shadow);
    s.state("Skull3Shadow", &MiniGameScript::Skull3Shadow);
    s.state("Skull4Shadow", &MiniGameScript::Skull4Shadow);
    s.state("Skull5Shadow", &MiniGameScript::Skull5Shadow);
    s.state("Skull6Shadow", &MiniGameScript::Skull6Shadow);
    s.state("Skull7Shadow", &MiniGameScript::Skull7Shadow);
    s.state("Skull8Shadow", &MiniGameScript::Skull8Shadow);
    s.state("Skull9Shadow", &MiniGameScript::Skull9Shadow);
    s.state("SkullObj", &MiniGameScript::SkullObj);
    s.state("EyesPatila", &MiniGameScript::EyesPatila);
    s.state("Hat", &MiniGameScript::Hat);
    s.state("ColorEye", &MiniGameScript::ColorEye);
    s.state("Spider", &MiniGameScript::Spider);
    s.state("SkullObj6", &MiniGameScript::SkullObj6);
    s.state("SkullObj8", &MiniGameScript::SkullObj8);
    s.state("Pumpkin", &MiniGameScript::Pumpkin);
    s.state("Ghost", &MiniGameScript::Ghost);
    s.state("RePlayBtn", &MiniGameScript::RePlayBtn);
    s.state("BackButton", &MiniGameScript::BackButton);
    s.field("BAr", &MiniGameScriptDef::bar);
    s.state("buttonCounter", &MiniGameScript::buttonCounter);
    s.field("winParticle", &MiniGameScriptDef::winParticle);
    s.field("POP1", &MiniGameScriptDef::pop1);
    s.op("ButtonCall", &MiniGameScript::ButtonCall);
    s.op("HallFunction", &MiniGameScript::HallFunction);
    s.op("ReplYA", &MiniGameScript::ReplYA);
}
BOO_SCRIPT(ObjectDragScript, s) {
    s.state("offset", &ObjectDragScript::offset);
    s.state("startPosition", &ObjectDragScript::startPosition);
    s.state("forMiniGame", &ObjectDragScript::forMiniGame);
}

}  // namespace boo
