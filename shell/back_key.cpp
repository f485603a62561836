/*
 * Gives each back press one owner: take consumes it, offers it to whatever is open in front, and
 * returns true only if nothing there closed. A scene load also consumes the press.
 */
#include "shell/back_key.hpp"

#include "platform/input/input.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/privacy_page.hpp"
#include "shell/setting_popup.hpp"

namespace boo {

void BackKey::onSceneLoaded(Scene&) {
    // Held across the change: the scene it began in has had it (or let it go).
    engine_.system<Input>().consumeBack();
}

void BackKey::watch() { Engine::current().system<BackKey>(); }

// Returns after the first thing it closes, so with several open each press closes one.
bool BackKey::closeFrontmost() {
    Engine& e = Engine::current();
    if (GrownUpGate* gate = GrownUpGate::instance().get(); gate && gate->isOpen()) {
        gate->Close();
        return true;
    }
    for (PrivacyPage* page : e.findObjectsOfType<PrivacyPage>())
        if (page->isOpen()) {
            page->Close();
            return true;
        }
    for (SettingPopup* popup : e.findObjectsOfType<SettingPopup>())
        if (popup->panelOpen()) {
            popup->settingPanelClose();
            return true;
        }
    return false;
}

bool BackKey::take() {
    watch();
    Input& in = Engine::current().system<Input>();
    if (!in.backDown()) return false;
    // Consumed before anything closes, so the press is spent whichever way it goes.
    in.consumeBack();
    return !closeFrontmost();
}

}  // namespace boo
