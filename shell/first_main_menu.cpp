/*
 * Runs a menu whose buttons are wired in start() and whose screens share one flag, GameManager's
 * ForUI. Play, the policy button and the back key do nothing while it is set, and otherwise set it
 * themselves; the matching OK or No button, or the end of the play delay, clears it. Play leaves
 * through the loading screen, while store and web links pass the grown-up gate first.
 */
#include "shell/first_main_menu.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/services/device.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/game_manager.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/loading.hpp"
#include "shell/privacy_page.hpp"

namespace boo {

namespace {
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
Device& device() { return Engine::current().system<Services>().device(); }
}  // namespace

void _1MainMenu::start() {
    // Copied from the scene data into shared game state, where RateUsNow() reads it; it may be
    // empty.
    GooglePackageLoc() = def_.GooglePackage;
    // Cleared here because a flag left set by an earlier scene would keep Play, the policy button
    // and the back key dead.
    GameManager::Instance().ForUI = false;
    device().keepScreenAwake(true);
    Engine::current().system<Input>().setMultiTouchEnabled(false);

    auto listen = [this](const Ref<UiButton>& b, void (_1MainMenu::*op)()) {
        // Each listener keeps its own copy of op, since the lambda runs after start() has
        // returned; unset buttons are skipped.
        if (UiButton* p = b.get()) p->addListener([this, op] { (this->*op)(); });
    };
    listen(def_.PlayBtn, &_1MainMenu::PlayBtnPress);
    listen(def_.PolicyBtn, &_1MainMenu::PolicyBtnPress);
    listen(def_.PolicyOkBtn, &_1MainMenu::PolicyOkBtnPress);
    listen(def_.RateNow, &_1MainMenu::RateUsNow);
    listen(def_.YesBtn, &_1MainMenu::YesBtnPress);
    listen(def_.NoBtn, &_1MainMenu::NoBtnPress);

    if (UiButton* no = def_.NoBtn.get())
        tween::scale(no->node(), 1.1f, 0.5f).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
    if (UiButton* play = def_.PlayBtn.get()) {
        Ref<SceneNode> n(&play->node());
        // The pulse starts only once the one-second slide is done, and it looks the node up again
        // through the Ref because the button may be gone by then.
        tween::moveLocal(play->node(), {26, -240, 0}, 1).onComplete([n] {
            if (SceneNode* p = n.get()) tween::scale(*p, Vec3{0.6f, 0.6f, 1}, 0.8f).setLoops(-1, LoopType::Yoyo);
        });
    }
}

void _1MainMenu::update() {
    GameManager& gm = GameManager::Instance();
    // With ForUI already set, a back press is ignored rather than opening the exit popup over
    // another one.
    if (!Engine::current().system<Input>().backUp() || gm.ForUI) return;
    gm.ForUI = true;
    playShellSound(&SoundManagerDef::buttonClick);
    show(def_.ExitPopup, true);
}

void _1MainMenu::PlayBtnPress() {
    GameManager& gm = GameManager::Instance();
    if (gm.ForUI) return;
    // Stays set for the second that play() waits, so another tap cannot start a second load.
    gm.ForUI = true;
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(sm->def().LetsPlay);
    startTask(play());
}

DelayedTask _1MainMenu::play() {
    co_await wait(1);
    GameManager::Instance().ForUI = false;
    // The pulses from start() loop without end (-1) and would not finish by themselves before the
    // scene changes.
    tween::killAll();
    Loading::LoadingScene(kFirstRoomIndex);
}

void _1MainMenu::PolicyBtnPress() {
    GameManager& gm = GameManager::Instance();
    if (gm.ForUI) return;
    gm.ForUI = true;
    playShellSound(&SoundManagerDef::buttonClick);
    show(def_.PrivacyPopup, true);
}

void _1MainMenu::PolicyOkBtnPress() {
    GameManager::Instance().ForUI = false;
    playShellSound(&SoundManagerDef::buttonClick);
    show(def_.PrivacyPopup, false);
}

void _1MainMenu::RateUsNow() {
    playShellSound(&SoundManagerDef::buttonClick);
    // An empty package would make a store link to nowhere: use the app's own.
    std::string id = GooglePackageLoc().empty() ? appStoreIdentifier() : GooglePackageLoc();
    // id is captured by value: the link opens only after a right answer, when this call's locals
    // are gone.
    GrownUpGate::Ask([id] { device().openUrl(storeLink(id)); });
}

void _1MainMenu::YesBtnPress() {
    playShellSound(&SoundManagerDef::buttonClick);
    device().quit();
}

void _1MainMenu::NoBtnPress() {
    playShellSound(&SoundManagerDef::buttonClick);
    show(def_.ExitPopup, false);
    GameManager::Instance().ForUI = false;
}

void _1MainMenu::VisitWebsite() {
    playShellSound(&SoundManagerDef::buttonClick);
    // The policy the game carries comes first; the web copy only where the build has one.
    if (PrivacyPage* page = PrivacyPage::inScene()) return page->Show();
    // With neither a page in the scene nor an address, the tap only makes its click.
    if (std::string url = privacyPolicyAddress(); !url.empty()) GrownUpGate::Ask([url] { device().openUrl(url); });
}

void _1MainMenu::VisitWebsitePolicy() {
    playShellSound(&SoundManagerDef::buttonClick);
    if (std::string url = homePageAddress(); !url.empty()) GrownUpGate::Ask([url] { device().openUrl(url); });
}

BOO_SCRIPT(_1MainMenu, s) {
    s.field("PlayBtn", &FirstMainMenuDef::PlayBtn);
    s.field("PolicyBtn", &FirstMainMenuDef::PolicyBtn);
    s.field("PolicyOkBtn", &FirstMainMenuDef::PolicyOkBtn);
    s.field("RateNow", &FirstMainMenuDef::RateNow);
    s.field("YesBtn", &FirstMainMenuDef::YesBtn);
    s.field("NoBtn", &FirstMainMenuDef::NoBtn);
    s.field("PrivacyPopup", &FirstMainMenuDef::PrivacyPopup);
    s.field("ExitPopup", &FirstMainMenuDef::ExitPopup);
    s.field("GooglePackage", &FirstMainMenuDef::GooglePackage);
    s.op("PlayBtnPress", &_1MainMenu::PlayBtnPress);
    s.op("PolicyBtnPress", &_1MainMenu::PolicyBtnPress);
    s.op("PolicyOkBtnPress", &_1MainMenu::PolicyOkBtnPress);
    s.op("RateUsNow", &_1MainMenu::RateUsNow);
    s.op("YesBtnPress", &_1MainMenu::YesBtnPress);
    s.op("NoBtnPress", &_1MainMenu::NoBtnPress);
    s.op("VisitWebsite", &_1MainMenu::VisitWebsite);
    s.op("VisitWebsitePolicy", &_1MainMenu::VisitWebsitePolicy);
}

}  // namespace boo
