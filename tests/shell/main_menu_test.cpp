// The game's main menu scene (privacy box, exit popup, play, rate) and the
// self-contained menu variant built in code.

#include <gtest/gtest.h>

#include "platform/anim/tween.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/settings_keys.hpp"
#include "shell/first_main_menu.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell_world.hpp"
#include "support/tune.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

/// The game's "MainMenu"; it leads on into the fixture list.
struct Menu : ShellWorld {
    // The hook runs when the engine and its settings exist but the scene does not, so what it
    // stores is there when the menu starts. The data directory comes from the caller, so two Menus
    // built one after the other can share what was saved.
    explicit Menu(const std::filesystem::path& data, const std::function<void(Menu&)>& before = {})
        : ShellWorld(test::gameScenes(), data) {
        if (before) before(*this);
        std::string err;
        EXPECT_TRUE(engine.loadNow("MainMenu", &err)) << err;
        // Done after the menu itself is loaded: MainMenu comes from the game's scenes, and
        // whatever it leads to comes from the fixtures.
        loader().setSceneDir(test::fixtureScenes());
        frames();
    }
    // True only if the node and all its parents are active, so a button inside a closed popup
    // counts as not shown.
    bool shown(const std::string& path) { return node(path)->activeInHierarchy(); }
    bool live(const std::string& path) { return node(path)->getComponent<UiButton>()->interactable; }
    /// Clips started on the menu's own button channel, with their volumes.
    std::vector<float> exitClickVolumes() {
        std::vector<float> out;
        // Reads the whole call log in order, so the result gives the number of clicks as well as
        // their volumes.
        for (auto& c : audio().calls())
            if (c.what == "play" && c.clip == "sounds/ui_exit_click") out.push_back(c.volume);
        return out;
    }
};

TEST(MainMenu, FirstLaunchAsksForThePrivacyPolicyBeforeTheBackKeyMayExit) {
    Menu m(test::testDataDir());
    EXPECT_TRUE(m.shown("Popups/PrivacyBox"));
    EXPECT_FALSE(MainMenu::ExitIsOk());
    EXPECT_EQ(m.settings().getInt(keys::ConsentSet), 1);
    EXPECT_TRUE(m.device().screenAwake);
    EXPECT_TRUE(m.input().multiTouchEnabled());
    // Starting up may take longer than the one frame run so far, so either state will do.
    EXPECT_TRUE(ads().starting() || ads().initialized());
    EXPECT_FALSE(ads().bannerVisible());

    m.backKey();
    EXPECT_FALSE(m.shown("Popups/ExitPopup")) << "the back key waits for the privacy box";

    m.tap("Popups/PrivacyBox/Card/Ok");
    EXPECT_EQ(m.settings().getInt(keys::Privacy), 1);
    EXPECT_FALSE(m.shown("Popups/PrivacyBox"));
    EXPECT_TRUE(MainMenu::ExitIsOk());

    m.backKey();
    EXPECT_TRUE(m.shown("Popups/ExitPopup"));
    EXPECT_TRUE(m.shown("Popups/ExitShade"));
    // The menu's buttons are hidden while the exit popup is up, and No has to bring them back.
    EXPECT_FALSE(m.shown("Menu/Play"));
    EXPECT_FALSE(m.shown("Menu/Rate"));
}

TEST(MainMenu, TheExitPopupOpensOnceAndNoBringsTheMenuBack) {
    // The hook works on its own parameter, since the outer m is still under construction when it
    // runs.
    Menu m(test::testDataDir(), [](Menu& m) {
        m.settings().setInt(keys::Privacy, 1);
        m.settings().setInt(keys::IsFirstTime, 1);
        m.settings().setInt(keys::Volume, 0);  // the exit popup's clicks are not effects
    });
    // This menu opens the popup while the key is down, unlike the variant further below, which
    // waits for the release. Thirty held frames and then a second press must leave it open and not
    // toggle it.
    m.input().backKey(true);
    m.frames(30);  // held
    EXPECT_TRUE(m.shown("Popups/ExitPopup"));
    m.input().backKey(false);
    m.frames();
    m.backKey();
    EXPECT_TRUE(m.shown("Popups/ExitPopup"));
    m.tap("Popups/ExitPopup/No");
    EXPECT_FALSE(m.shown("Popups/ExitPopup"));
    EXPECT_FALSE(m.shown("Popups/ExitShade"));
    EXPECT_TRUE(m.shown("Menu/Play"));
    EXPECT_TRUE(m.shown("Menu/Rate"));
    EXPECT_FALSE(m.device().quitRequested);
    m.backKey();
    m.tap("Popups/ExitPopup/Yes");
    EXPECT_TRUE(m.device().quitRequested);
    // One click from No and one from Yes, both at full volume.
    EXPECT_EQ(m.exitClickVolumes(), (std::vector<float>{1, 1})) << "heard with the effects switched off";
}

TEST(MainMenu, TheExitPopupStaysShutWhileTheSettingsPanelIsOpen) {
    // With the policy accepted, the back key would normally open the popup, so the open settings
    // panel is the one thing left to stop it.
    Menu m(test::testDataDir(), [](Menu& m) { m.settings().setInt(keys::Privacy, 1); });
    m.tap("SettingsPopup/SettingButton");
    ASSERT_TRUE(m.shown("SettingsPopup/Panel"));
    m.backKey();
    EXPECT_FALSE(m.shown("Popups/ExitPopup"));
}

TEST(MainMenu, OnceAcceptedThePrivacyBoxStaysAwayOnLaterLaunches) {
    // Both launches use this directory. The first Menu is destroyed before the second is built, so
    // the acceptance can reach it only through the saved settings.
    auto data = test::testDataDir();
    {
        Menu first(data, [](Menu&) {});
        first.tap("Popups/PrivacyBox/Card/Ok");
    }
    Menu again(data);
    EXPECT_FALSE(again.shown("Popups/PrivacyBox"));
    EXPECT_TRUE(MainMenu::ExitIsOk());
    EXPECT_EQ(again.settings().getInt(keys::Privacy), 1);

    again.tap("Menu/Privacy");  // the privacy button shows it again, and the back key waits
    EXPECT_TRUE(again.shown("Popups/PrivacyBox"));
    EXPECT_FALSE(MainMenu::ExitIsOk());
    again.backKey();
    EXPECT_FALSE(again.shown("Popups/ExitPopup"));
}

TEST(MainMenu, PlayLocksTheOtherButtonsAndReachesTheLoadingMenuHalfASecondLater) {
    Menu m(test::testDataDir(), [](Menu& m) { m.settings().setInt(keys::Privacy, 1); });
    // Drops the sounds of the menu's start, so the list below holds just what the taps caused.
    m.audio().clearCalls();
    m.tap("Menu/Play");
    EXPECT_FALSE(m.live("SettingsPopup/SettingButton"));
    EXPECT_FALSE(m.live("Menu/Privacy"));
    EXPECT_FALSE(m.live("Menu/Rate"));
    // Play itself stays live, so the second tap does reach it. The single sound in the log shows
    // that it was ignored.
    EXPECT_TRUE(m.live("Menu/Play"));
    m.tap("Menu/Play");  // a second tap while the first is on its way
    EXPECT_EQ(m.audio().started(), (std::vector<std::string>{"sounds/play_game"}));
    m.seconds(0.3f);
    EXPECT_EQ(m.sceneName(), "MainMenu");
    // Together with the 0.3 s above and the frames of the two taps, this just passes the half
    // second.
    m.seconds(0.2f);
    EXPECT_EQ(m.sceneName(), "LoadingMenu");
    EXPECT_EQ(LoadingMenuScene::sceneName(), "HouseOutDoor");
    // An upper limit for the loading menu; the test checks the arrival and not the exact time.
    m.seconds(6.1f);
    EXPECT_EQ(m.sceneName(), "HouseOutDoor");
}

TEST(MainMenu, RateOpensTheStoreAndThePrivacyPolicyIsAPageOfTheGamesOwn) {
    struct Case {
        // A null pointer in one of these three means that the setting is not written at all.
        const char* storeId;
        const char* policy;
        const char* home;
        bool webButton, homeButton;
        // The links in the order of the taps below: rate, web page, home page. The whole list is
        // compared, so an extra link fails as surely as a missing one.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        // A build without web pages: the policy is read inside the game, no link goes out.
        {nullptr, nullptr, nullptr, false, false, {"market://details?id=com.boohouse.toyhouse"}},
        {"com.maker.boo",
         "https://maker.example/kids-privacy",
         "https://maker.example/",
         true,
         true,
         {"market://details?id=com.maker.boo", "https://maker.example/kids-privacy", "https://maker.example/"}},
        // Hostile values open nothing of theirs: the id is escaped (and then refused), the
        // addresses are left out.
        {"com.boo&referrer=x", "javascript:alert(1)", "http://plain.example/", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy ? c.policy : "no addresses");
        Menu m(test::testDataDir(), [&c](Menu& m) {
            m.settings().setInt(keys::Privacy, 1);
            if (c.storeId) m.settings().setString(kStoreIdentifierSetting, c.storeId);
            if (c.policy) m.settings().setString(keys::PrivacyPolicyUrl, c.policy);
            if (c.home) m.settings().setString(keys::HomePageUrl, c.home);
        });
        // Each link waits for the grown-up gate's answer.
        auto pass = [&m] {
            ASSERT_TRUE(GrownUpGate::instance() && GrownUpGate::instance()->isOpen());
            for (char d : std::to_string(GrownUpGate::instance()->answer()))
                m.tap("GrownUpGate/Panel/Card/Key" + std::string(1, d));
            m.tap("GrownUpGate/Panel/Card/Enter");
            EXPECT_FALSE(GrownUpGate::instance()->isOpen());
        };
        m.tap("Menu/Rate");
        pass();
        m.tap("Menu/Privacy");
        m.tap("Popups/PrivacyBox/Card/Read");
        EXPECT_FALSE(GrownUpGate::instance()->isOpen()) << "reading the policy leaves nothing";
        ASSERT_TRUE(m.shown("PrivacyPage/Page"));
        // The page holds the screen through this flag while it is open.
        EXPECT_TRUE(GameManager::Instance().ForUI);
        // A web button appears only for an address the game accepts, so a missing or refused one
        // leaves no dead button behind.
        EXPECT_EQ(m.shown("PrivacyPage/Page/Card/Web"), c.webButton);
        EXPECT_EQ(m.shown("PrivacyPage/Page/Card/Home"), c.homeButton);
        if (c.webButton) {
            m.tap("PrivacyPage/Page/Card/Web");
            pass();
        }
        if (c.homeButton) {
            m.tap("PrivacyPage/Page/Card/Home");
            pass();
        }
        EXPECT_TRUE(m.shown("PrivacyPage/Page")) << "the page stays until it is closed";
        m.tap("PrivacyPage/Page/Card/Close");
        EXPECT_FALSE(m.shown("PrivacyPage/Page"));
        EXPECT_TRUE(m.shown("Popups/PrivacyBox")) << "the box waits for its tick";
        EXPECT_EQ(m.device().opened, c.opened);
    }
}

// ---- the self-contained menu variant ------------------------------------------------------

struct VariantMenu : ShellWorld {
    // These pointers own nothing. They reach into the scene that the constructor hands to the
    // engine, so they must not be used once Play has led to another scene.
    _1MainMenu* menu = nullptr;
    SceneNode *play = nullptr, *policy = nullptr, *policyOk = nullptr, *rate = nullptr, *yes = nullptr, *no = nullptr;
    SceneNode *privacyPopup = nullptr, *exitPopup = nullptr;
    GrownUpGate* gate = nullptr;
    /// Answers the open grown-up gate rightly.
    void pass() {
        ASSERT_TRUE(gate->isOpen());
        // Calls the gate directly, because the one built here has a bare panel without keys to
        // tap. Subtracting '0' turns the character '7' into the number 7.
        for (char d : std::to_string(gate->answer())) gate->Digit(d - '0');
        gate->Enter();
    }

    explicit VariantMenu(std::string package = "") : ShellWorld(test::fixtureScenes(), test::testDataDir()) {
        GameManager::Instance().ForUI = true;  // left over from the scene before
        // Like the flag above, this starts as the opposite of what the menu should set, so the
        // first test sees a real change.
        input().setMultiTouchEnabled(true);
        auto scene = std::make_unique<Scene>("Variant");
        SceneNode& sm = scene->createNode("SoundManager");
        auto& mgr = sm.addComponent<SoundManager>();
        mgr.effectSource = &sm.createChild("Effect").addComponent<SoundChannel>();
        test::tune(mgr).buttonClick = clip("sounds/button_click");
        test::tune(mgr).LetsPlay = clip("sounds/lets_play");
        SceneNode& canvas = scene->createNode("Canvas");
        canvas.addComponent<UiCanvas>();
        // Builds a 150 by 150 button that can be tapped and returns its address. The parent node
        // keeps the button, so the pointer outlives this lambda.
        auto button = [](SceneNode& parent, const char* name, Vec3 at) {
            SceneNode& b = parent.createChild(name);
            b.addComponent<UiRect>().size = {150, 150};
            b.setLocalPosition(at);
            b.addComponent<UiImage>();
            b.addComponent<UiButton>();
            return &b;
        };
        play = button(canvas, "Play", {0, 0, 0});
        policy = button(canvas, "Policy", {-700, 400, 0});
        rate = button(canvas, "Rate", {700, 400, 0});
        privacyPopup = &canvas.createChild("PrivacyPopup");
        // Starts hidden, so the button inside it cannot be tapped before the menu shows the popup.
        privacyPopup->setActive(false);
        policyOk = button(*privacyPopup, "Ok", {0, -300, 0});
        exitPopup = &canvas.createChild("ExitPopup");
        exitPopup->setActive(false);
        yes = button(*exitPopup, "Yes", {-200, -300, 0});
        no = button(*exitPopup, "No", {200, -300, 0});
        menu = &scene->createNode("Menu").addComponent<_1MainMenu>();
        // All the wiring is done before the scene goes to the engine, so the menu finds its
        // buttons and popups set when it starts in the first frame.
        test::tune(*menu).PlayBtn = play->getComponent<UiButton>();
        test::tune(*menu).PolicyBtn = policy->getComponent<UiButton>();
        test::tune(*menu).PolicyOkBtn = policyOk->getComponent<UiButton>();
        test::tune(*menu).RateNow = rate->getComponent<UiButton>();
        test::tune(*menu).YesBtn = yes->getComponent<UiButton>();
        test::tune(*menu).NoBtn = no->getComponent<UiButton>();
        test::tune(*menu).PrivacyPopup = privacyPopup;
        test::tune(*menu).ExitPopup = exitPopup;
        test::tune(*menu).GooglePackage = std::move(package);
        SceneNode& gateNode = canvas.createChild("Gate");
        gate = &gateNode.addComponent<GrownUpGate>();
        test::tune(*gate).panel = &gateNode.createChild("Panel");
        // The engine takes over the scene here. Moving the unique_ptr does not move the scene
        // itself, so the node pointers kept above stay valid.
        engine.replaceScene(std::move(scene));
        frames();
    }
};

TEST(VariantMenu, StartsFreeAndThePlayButtonSlidesInThenPulses) {
    VariantMenu v;
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(v.input().multiTouchEnabled());
    EXPECT_TRUE(v.device().screenAwake);
    v.seconds(0.5f);
    // The pulse is at its peak of 1.1 after half a second and back at 1.0 after a full one.
    EXPECT_NEAR(v.no->localScale().x, 1.1f, 0.02f);
    v.seconds(0.5f);
    EXPECT_NEAR(v.no->localScale().x, 1.0f, 0.02f) << "back and forth";
    // Built at 0, 0, the button has slid to 26, -240 within the first second; its own pulse is
    // measured afterwards.
    EXPECT_NEAR(v.play->localPosition().x, 26, 0.5f);
    EXPECT_NEAR(v.play->localPosition().y, -240, 0.5f);
    v.seconds(0.8f);
    EXPECT_NEAR(v.play->localScale().x, 0.6f, 0.02f);
    // The pulse scales x and leaves z at 1.
    EXPECT_FLOAT_EQ(v.play->localScale().z, 1);
}

TEST(VariantMenu, TheBackKeyOpensTheExitPopupOnReleaseOnlyWhenNothingElseIsInFront) {
    VariantMenu v;
    v.input().backKey(true);
    v.frames(10);
    EXPECT_FALSE(v.exitPopup->activeSelf()) << "not while held";
    v.input().backKey(false);
    v.frames();
    EXPECT_TRUE(v.exitPopup->activeSelf());
    EXPECT_TRUE(GameManager::Instance().ForUI);
    v.tap(*v.no);
    EXPECT_FALSE(v.exitPopup->activeSelf());
    EXPECT_FALSE(GameManager::Instance().ForUI);

    v.tap(*v.policy);
    EXPECT_TRUE(v.privacyPopup->activeSelf());
    v.backKey();
    EXPECT_FALSE(v.exitPopup->activeSelf()) << "the privacy popup holds the screen";
    v.tap(*v.play);
    EXPECT_EQ(v.sceneName(), "Variant");
    // Longer than the second or so that Play takes to leave, so a tap that was merely delayed
    // would show up here.
    v.seconds(1.2f);
    EXPECT_EQ(v.sceneName(), "Variant") << "play is ignored while a popup is up";
    v.tap(*v.policyOk);
    EXPECT_FALSE(v.privacyPopup->activeSelf());
    EXPECT_FALSE(GameManager::Instance().ForUI);
    v.backKey();
    v.tap(*v.yes);
    EXPECT_TRUE(v.device().quitRequested);
}

TEST(VariantMenu, PlayGoesToTheFirstRoomThroughTheLoadingScreenOnce) {
    VariantMenu v;
    v.audio().clearCalls();
    v.tap(*v.play);
    v.tap(*v.play);
    EXPECT_EQ(v.audio().started(), (std::vector<std::string>{"sounds/lets_play"}));
    EXPECT_TRUE(GameManager::Instance().ForUI);
    // The two waits bracket the delay of about one second: still here after 0.9, gone after 1.1.
    v.seconds(0.9f);
    EXPECT_EQ(v.sceneName(), "Variant");
    v.seconds(0.2f);
    EXPECT_EQ(v.sceneName(), "Loading");
    // In the fixture list this build index is HouseOutDoor, the scene reached at the end.
    EXPECT_EQ(Loading::SceneToLoad(), 1);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    // The pulses repeat, so unless leaving stops them they would still be counted here.
    EXPECT_EQ(v.engine.system<Tweens>().activeCount(), 0u) << "the pulses were stopped";
    // Just over the five seconds of the loading screen's bar.
    v.seconds(5.1f);
    EXPECT_EQ(v.sceneName(), "HouseOutDoor");
}

TEST(VariantMenu, RateUsesItsPackageOrTheAppsOwnAndTheWebButtonsOpenTheMakersPages) {
    {
        VariantMenu v;
        v.tap(*v.rate);
        EXPECT_TRUE(v.device().opened.empty()) << "not before the grown-up gate";
        v.pass();
        v.menu->VisitWebsite();
        v.menu->VisitWebsitePolicy();
        EXPECT_FALSE(v.gate->isOpen()) << "a build without web pages has no link to guard";
        EXPECT_EQ(v.device().opened, (std::vector<std::string>{"market://details?id=com.boohouse.toyhouse"}));
    }
    {
        VariantMenu v;
        v.settings().setString(keys::PrivacyPolicyUrl, "https://maker.example/privacy");
        v.settings().setString(keys::HomePageUrl, "https://maker.example/");
        // VisitWebsite opens the policy address and VisitWebsitePolicy the home page, which gives
        // the order expected below. Each call needs its own pass through the gate.
        v.menu->VisitWebsite();
        v.pass();
        v.menu->VisitWebsitePolicy();
        v.pass();
        EXPECT_EQ(v.device().opened,
                  (std::vector<std::string>{"https://maker.example/privacy", "https://maker.example/"}));
    }
    VariantMenu other("com.maker.other");
    // The menu's own package has been copied to the app-wide value by the end of the first frame,
    // before Rate is tapped.
    EXPECT_EQ(_1MainMenu::GooglePackageLoc(), "com.maker.other");
    other.tap(*other.rate);
    other.pass();
    EXPECT_EQ(other.device().opened, (std::vector<std::string>{"market://details?id=com.maker.other"}));
}

}  // namespace
