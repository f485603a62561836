/*
 * Carries a jump between scenes through an intermediate screen. LoadingScene() stores the target
 * and the advert turn in shared game state, which outlives the scene change; start() in the new
 * scene picks a label and a fill speed, and update() fills the bar and then loads the target.
 */
#include "shell/loading.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/services/device.hpp"
#include "room/game_manager.hpp"
#include "shell/advert_provider.hpp"
#include "shell/back_key.hpp"
#include "shell/scene_fallback.hpp"

namespace boo {

void Loading::LoadingScene(int sceneNumber) {
    SceneToLoad() = sceneNumber;
    SceneLoader::load(kSceneName);
    int& uses = CounterforDisplayAds();
    // From a count of 0, the first use gives 1 and no advert; the second gives 2, which resets the
    // count and sets the advert turn.
    if (++uses == 2) {
        uses = 0;
        LoadingAd() = true;
    } else {
        LoadingAd() = false;
    }
}

void Loading::start() {
    BackKey::watch();  // a press held through the loading screen stays behind
    bool online = Engine::current().system<Services>().device().reachability() != Reachability::NotReachable;
    SceneNode* label = online && LoadingAd() && advertProvider() ? def_.LoadingAdText.get() : def_.LoadingText.get();
    if (label) label->setActive(true);
    fillRate_ = advertProvider() ? kFillRate : kQuickFillRate;
    isLoading = true;
}

void Loading::update() {
    if (!isLoading) return;
    UiImage* bar = def_.Bar.get();
    if (bar && bar->fillAmount() < 1) bar->setFillAmount(bar->fillAmount() + fillRate_ * deltaTime());
    // Without a bar this does not return, so the target loads on the first update instead of
    // never.
    if (bar && bar->fillAmount() < 1) return;
    // Cleared before loading, so further updates on this screen do not load again.
    isLoading = false;
    tween::killAll();
    GameManager::Instance().ForUI = false;
    if (!SceneLoader::load(SceneToLoad())) {
        // An index outside the build list would leave the child on this screen for ever.
        logWarn("no scene has build index {}; going to the main menu", SceneToLoad());
        SceneLoader::load("MainMenu");
        return;
    }
    startTask(homeIfStillHere(kSceneName));
}

BOO_SCRIPT(Loading, s) {
    s.field("LoadingText", &LoadingDef::LoadingText);
    s.field("LoadingAdText", &LoadingDef::LoadingAdText);
    s.field("Bar", &LoadingDef::Bar);
    s.state("isLoading", &Loading::isLoading);
}

}  // namespace boo
