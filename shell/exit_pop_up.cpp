/*
 * Turns the back key into an exit question on the main menu and handles the answer. Popup and
 * backdrop are hidden at start; update() shows them and hides the play and rate buttons,
 * NoButton() reverses exactly that, and YesButton() quits. The popup node's own active state is
 * the only record of it being open.
 */
#include "shell/exit_pop_up.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/services/device.hpp"
#include "shell/back_key.hpp"
#include "shell/main_menu.hpp"

namespace boo {

namespace {
// A reference that gives no node is skipped.
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
}  // namespace

void ExitPopUp::start() {
    BackKey::watch();
    show(def_.ExitPopBg, false);
    show(def_.blackTexture, false);
}

// take() comes first in the test, so it runs on every update, even when ExitIsOk() then turns the
// press down.
void ExitPopUp::update() {
    // A press that closed the gate, the privacy page or the settings panel did only that.
    if (!BackKey::take() || !MainMenu::ExitIsOk()) return;
    SceneNode* popup = def_.ExitPopBg.get();
    if (!popup || popup->activeSelf()) return;
    // activeInHierarchy() also counts the parents: a panel left active under a hidden parent does
    // not block the popup.
    if (SceneNode* s = def_.SettingPannal.get(); s && s->activeInHierarchy()) return;
    debugLog("Exit Button Pressed");
    show(def_.ExitPopBg, true);
    show(def_.blackTexture, true);
    showMenuButtons(false);
}

void ExitPopUp::click() {
    if (SoundChannel* ch = def_.buttonAudioSource.get()) ch->playOneShot(def_.buttonClickSound);
}

void ExitPopUp::showMenuButtons(bool on) {
    show(def_.playOfMainPage, on);
    show(def_.rateOfMainPage, on);
}

void ExitPopUp::YesButton() {
    click();
    Engine::current().system<Services>().device().quit();
}

void ExitPopUp::NoButton() {
    click();
    show(def_.ExitPopBg, false);
    show(def_.blackTexture, false);
    showMenuButtons(true);
}

BOO_SCRIPT(ExitPopUp, s) {
    s.field("ExitPopBg", &ExitPopUpDef::ExitPopBg);
    s.field("playOfMainPage", &ExitPopUpDef::playOfMainPage);
    s.field("rateOfMainPage", &ExitPopUpDef::rateOfMainPage);
    s.field("blackTexture", &ExitPopUpDef::blackTexture);
    s.field("SettingPannal", &ExitPopUpDef::SettingPannal);
    s.field("buttonAudioSource", &ExitPopUpDef::buttonAudioSource);
    s.field("buttonClickSound", &ExitPopUpDef::buttonClickSound);
    s.op("YesButton", &ExitPopUp::YesButton);
    s.op("NoButton", &ExitPopUp::NoButton);
}

}  // namespace boo
