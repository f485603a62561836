/*
 * Drives the box that asks for the policy to be accepted. Showing it forbids the exit popup; its
 * OK stores the acceptance, hides the panel and allows the popup again. Reading the policy changes
 * neither the stored value nor the box.
 */
#include "shell/privacy_policy.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/device.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/main_menu.hpp"
#include "shell/privacy_page.hpp"

namespace boo {

void PrivacyPolicy::ShowPrivacy() {
    playShellSound(&SoundManagerDef::NormalButtonSound);
    MainMenu::ExitIsOk() = false;
    if (SceneNode* p = def_.privacyPanel.get()) p->setActive(true);
}

void PrivacyPolicy::PrivacyOkay() {
    playShellSound(&SoundManagerDef::buttonClick);
    // MainMenu::start reads this key on each entry and puts the box up while it is 0, so this
    // write keeps it away on later visits.
    storedSettings().setInt(keys::Privacy, 1);
    if (SceneNode* p = def_.privacyPanel.get()) p->setActive(false);
    MainMenu::ExitIsOk() = true;
}

void PrivacyPolicy::ReadPolicy() {
    playShellSound(&SoundManagerDef::NormalButtonSound);
    // The game's own page: nothing to fetch and nothing to leave the game for.
    if (PrivacyPage* page = PrivacyPage::inScene()) return page->Show();
    // Reached only in a scene without a PrivacyPage. With no address the tap just makes its sound.
    if (std::string url = privacyPolicyAddress(); !url.empty())
        GrownUpGate::Ask([url] { Engine::current().system<Services>().device().openUrl(url); });
}

BOO_SCRIPT(PrivacyPolicy, s) {
    s.field("privacyPanel", &PrivacyPolicyDef::privacyPanel);
    s.op("ShowPrivacy", &PrivacyPolicy::ShowPrivacy);
    s.op("PrivacyOkay", &PrivacyPolicy::PrivacyOkay);
    s.op("ReadPolicy", &PrivacyPolicy::ReadPolicy);
}

}  // namespace boo
