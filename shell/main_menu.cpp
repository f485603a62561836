/*
 * Runs the menu scene: entering it hides the banner, readies the services, and uses the stored
 * privacy value to decide whether the privacy box is up and whether the exit popup may open. Play
 * is a one-way path: the first tap locks the buttons and starts a delayed task, which hands the
 * first room to the loading menu. The exit flag lives in the shared game state, where the privacy
 * box changes it too.
 */
#include "shell/main_menu.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/game_manager.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/loading_menu_scene.hpp"

namespace boo {

// Buttons the scene leaves unwired are skipped. Play is not among these three; `playing_` guards
// it instead.
void MainMenu::setButtonsLive(bool on) {
    for (auto* b : {&def_.SettingButton, &def_.PrivacyPolicy, &def_.RateUs})
        if (UiButton* p = b->get()) p->interactable = on;
}

void MainMenu::start() {
    Engine& e = Engine::current();
    Ads& adverts = ads();
    adverts.hideBanner();
    setButtonsLive(true);
    GameManager::Instance().ForUI = false;
    startTask(logRate());
    e.system<Services>().device().keepScreenAwake(true);
    e.system<Input>().setMultiTouchEnabled(true);
    if (SceneNode* box = def_.PrivacyBox.get()) box->setActive(false);
    SettingsStore& s = storedSettings();
    s.setInt(keys::ConsentSet, 1);
    if (!adverts.initialized()) adverts.initialise();
    // Any value but 0 counts as accepted; PrivacyPolicy::PrivacyOkay writes 1.
    if (s.getInt(keys::Privacy) != 0) {
        if (SceneNode* box = def_.PrivacyBox.get()) box->setActive(false);
        ExitIsOk() = true;
        debugLog("asdcasdcsCDScd");
        if (!adverts.initialized()) adverts.initialise();
    } else {
        if (SceneNode* box = def_.PrivacyBox.get()) box->setActive(true);
        // Stays false until PrivacyOkay sets it, so the exit popup cannot open over the unanswered
        // box.
        ExitIsOk() = false;
    }
}

DelayedTask MainMenu::logRate() {
    co_await wait(0.2f);
    debugLog("Rate");
}

void MainMenu::PlayFunction() {
    // A second tap while the first is on its way changes nothing.
    if (playing_) return;
    playing_ = true;
    playShellSound(&SoundManagerDef::PlayGamesound);
    setButtonsLive(false);
    startTask(play());
}

DelayedTask MainMenu::play() {
    co_await wait(kPlayWaitSeconds);
    LoadingMenuScene::GoTo(kFirstRoom);
}

void MainMenu::RateUsButton() {
    playShellSound(&SoundManagerDef::NormalButtonSound);
    // The callback captures nothing, so it does not depend on this script still being there when
    // the gate answers.
    GrownUpGate::Ask([] { Engine::current().system<Services>().device().openUrl(storeLink(appStoreIdentifier())); });
}

BOO_SCRIPT(MainMenu, s) {
    s.field("PrivacyBox", &MainMenuDef::PrivacyBox);
    s.field("SettingButton", &MainMenuDef::SettingButton);
    s.field("PrivacyPolicy", &MainMenuDef::PrivacyPolicy);
    s.field("RateUs", &MainMenuDef::RateUs);
    s.op("PlayFunction", &MainMenu::PlayFunction);
    s.op("RateUsButton", &MainMenu::RateUsButton);
}

}  // namespace boo
