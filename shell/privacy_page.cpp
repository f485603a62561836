/*
 * Shows and hides the policy page inside the running scene. Show and Close work as a pair around
 * the shared ForUI flag: Show remembers its value and raises it, Close puts the remembered value
 * back. Both web links go through one helper that asks the grown-up gate first.
 */
#include "shell/privacy_page.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/services/device.hpp"
#include "room/game_manager.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/back_key.hpp"
#include "shell/grown_up_gate.hpp"

namespace boo {

namespace {
// The address is copied into the callback, since the gate may answer after this call has returned.
// An empty address ends here, before any gate appears.
void openBehindGate(std::string url) {
    if (url.empty()) return;
    GrownUpGate::Ask([url] { Engine::current().system<Services>().device().openUrl(url); });
}
}  // namespace

PrivacyPage* PrivacyPage::inScene() { return Engine::current().findObjectOfType<PrivacyPage>(); }

void PrivacyPage::start() {
    BackKey::watch();
    if (SceneNode* p = def_.page.get(); p && p->activeSelf()) p->setActive(false);
}

// A page the scene leaves unwired counts as closed, so update and Close then do nothing.
bool PrivacyPage::isOpen() const {
    SceneNode* p = def_.page.get();
    return p && p->activeSelf();
}

void PrivacyPage::update() {
    if (isOpen()) BackKey::take();  // the page is in front: the key closes it
}

void PrivacyPage::Show() {
    SceneNode* p = def_.page.get();
    // The open check protects `savedForUI_`: a second Show would save the true that the first one
    // set, and Close would then leave ForUI raised.
    if (!p || isOpen()) return;
    // Only the links this build has an address for.
    if (SceneNode* b = def_.webButton.get()) b->setActive(!privacyPolicyAddress().empty());
    if (SceneNode* b = def_.homeButton.get()) b->setActive(!homePageAddress().empty());
    GameManager& gm = GameManager::Instance();
    savedForUI_ = gm.ForUI;
    gm.ForUI = true;
    p->setActive(true);
}

void PrivacyPage::Close() {
    // Without a matching Show there is no fresh saved value to put back, so a closed page leaves
    // ForUI alone.
    if (!isOpen()) return;
    playShellSound(&SoundManagerDef::buttonClick);
    def_.page->setActive(false);
    GameManager::Instance().ForUI = savedForUI_;
}

void PrivacyPage::OpenWebPolicy() {
    playShellSound(&SoundManagerDef::buttonClick);
    openBehindGate(privacyPolicyAddress());
}

void PrivacyPage::OpenHomePage() {
    playShellSound(&SoundManagerDef::buttonClick);
    openBehindGate(homePageAddress());
}

BOO_SCRIPT(PrivacyPage, s) {
    s.field("page", &PrivacyPageDef::page);
    s.field("webButton", &PrivacyPageDef::webButton);
    s.field("homeButton", &PrivacyPageDef::homeButton);
    s.op("Show", &PrivacyPage::Show);
    s.op("Close", &PrivacyPage::Close);
    s.op("OpenWebPolicy", &PrivacyPage::OpenWebPolicy);
    s.op("OpenHomePage", &PrivacyPage::OpenHomePage);
}

}  // namespace boo
