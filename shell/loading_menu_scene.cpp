/*
 * Fills a bar in two equal legs and then loads the scene named by sceneName(). start() empties the
 * bar and begins the first leg, halfTime() may ask for an advert and begins the second, and full()
 * loads. Each leg hands over when its tween completes; AdsCounter() holds the visit count that
 * decides the advert turns.
 */
#include "shell/loading_menu_scene.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "room/scene_leave.hpp"
#include "shell/advert_provider.hpp"
#include "shell/back_key.hpp"
#include "shell/scene_fallback.hpp"

namespace boo {

void LoadingMenuScene::GoTo(const std::string& name) { SceneLeave::goTo(name); }

float LoadingMenuScene::halfSeconds() const { return advertProvider() ? kHalfSeconds : kQuickHalfSeconds; }

void LoadingMenuScene::start() {
    BackKey::watch();  // a press held through the loading screen stays behind
    ads().showBanner();
    int visit = ++AdsCounter();
    bool online = Engine::current().system<Services>().device().reachability() != Reachability::NotReachable;
    // A count of 3 keeps the plain label; 4 gives the advert one, if the device is online and
    // there is an advert provider.
    if (online && visit % 2 == 0 && advertProvider())
        if (UiText* t = def_.loadingAd.get()) t->text = kAdvertLabel;
    UiImage* bar = def_.fillBar.get();
    if (!bar) {
        logWarn("LoadingMenuScene without a fill bar; loading at once");
        // Skips both legs, so halfTime() and its advert request do not run.
        full();
        return;
    }
    bar->setFillAmount(0);
    fill(0.5f, &LoadingMenuScene::halfTime);
}

void LoadingMenuScene::fill(float to, void (LoadingMenuScene::*then)()) {
    UiImage* bar = def_.fillBar.get();
    if (!bar) return (this->*then)();
    Ref<UiImage> ref(bar);
    // Once the bar is gone, the getter reports full and the setter does nothing, so a running
    // tween does not touch a dead image.
    auto get = [ref] { return ref ? ref->fillAmount() : 1.0f; };
    auto set = [ref](float f) {
        if (ref) ref->setFillAmount(f);
    };
    tween::value(*bar, get, set, to, halfSeconds()).setEase(Ease::Linear).onComplete([this, then] { (this->*then)(); });
}

void LoadingMenuScene::halfTime() {
    // Online or not, even visits ask; what shows offline is the advert network's affair.
    if (AdsCounter() % 2 == 0) ads().showInterstitial();
    // Goes from 0.5 to 1 in another halfSeconds(), so the whole fill takes twice that time.
    fill(1.0f, &LoadingMenuScene::full);
}

void LoadingMenuScene::full() {
    const std::string& target = sceneName();
    if (target.empty()) {
        // Opened without a target (straight from the command line): the menu is the safe place.
        logWarn("the loading menu has no scene to load; going to the main menu");
        SceneLoader::load("MainMenu");
        return;
    }
    SceneLoader::load(target);
    startTask(homeIfStillHere(kSceneName));
}

BOO_SCRIPT(LoadingMenuScene, s) {
    s.field("fillBar", &LoadingMenuSceneDef::fillBar);
    s.field("loadingAd", &LoadingMenuSceneDef::loadingAd);
}

}  // namespace boo
