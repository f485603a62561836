#include "shell/exit_pop_up.hpp"

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/services/device.hpp"
#include "shell/back_key.hpp"
#include "shell/main_menu.hpp"

namespace boo {

namespace {
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
}  // namespace

void ExitPopUp::start() {
    BackKey::watch();
    show(ExitPopBg, false);
    show(blackTexture, false);
}

void ExitPopUp::update() {
    // A press that closed the gate, the privacy page or the settings panel did only that.
    if (!BackKey::take() || !MainMenu::ExitIsOk()) return;
    SceneNode* popup = ExitPopBg.get();
    if (!popup || popup->activeSelf()) return;
    if (SceneNode* s = SettingPannal.get(); s && s->activeInHierarchy()) return;
    debugLog("Exit Button Pressed");
    show(ExitPopBg, true);
    show(blackTexture, true);
    showMenuButtons(false);
}

void ExitPopUp::click() {
    if (SoundChannel* ch = buttonAudioSource.get()) ch->playOneShot(buttonClickSound);
}

void ExitPopUp::showMenuButtons(bool on) {
    show(playOfMainPage, on);
    show(rateOfMainPage, on);
}

void ExitPopUp::YesButton() {
    click();
    Engine::current().system<Services>().device().quit();
}

void ExitPopUp::NoButton() {
    click();
    show(ExitPopBg, false);
    show(blackTexture, false);
    showMenuButtons(true);
}

BOO_COMPONENT(ExitPopUp,
              (ExitPopBg, playOfMainPage, rateOfMainPage, blackTexture, SettingPannal, buttonAudioSource,
               buttonClickSound),
              (YesButton, NoButton))

}  // namespace boo
