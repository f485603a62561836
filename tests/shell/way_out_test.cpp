// Ways out, on the real scenes: the device back key (one press handled once, by the
// scene it began in; what is open in front closes first), the settings panel's back
// button and every mini-game's back button, each leading where the child came from.

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "room/scene_leave.hpp"
#include "room/settings_keys.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/privacy_page.hpp"
#include "shell_world.hpp"
#include "ways_back.hpp"

using namespace boo;
using boo::test::kWaysBack;
using boo::test::ShellWorld;
using boo::test::WayBack;

namespace {

/// A game scene with the privacy policy already accepted (so the menu may offer its
/// exit popup), no adverts drawn.
struct Game : ShellWorld {
    explicit Game(const std::string& scene) : ShellWorld(test::gameScenes(), test::testDataDir(), false, false) {
        // Both values are stored before the load, so the scene's scripts already find them when
        // they first run.
        settings().setInt(keys::Privacy, 1);
        settings().setInt(keys::IsFirstTime, 1);
        std::string err;
        // A failed load is only recorded here and the test runs on: ASSERT_TRUE returns from its
        // function, which a constructor does not allow.
        EXPECT_TRUE(engine.loadNow(scene, &err)) << err;
        frames();
    }
    bool shown(const std::string& path) {
        // A missing node counts as not shown, so EXPECT_FALSE(shown(path)) also passes for a
        // misspelt path.
        SceneNode* n = node(path);
        return n && n->activeInHierarchy();
    }
    // A failed ASSERT returns from this helper only, not from the test that called it. The zero
    // time scale shows that the open panel has stopped game time.
    void openSettings() {
        tap("SettingsPopup/SettingButton");
        ASSERT_TRUE(shown("SettingsPopup/Panel"));
        ASSERT_EQ(engine.timeScale(), 0);
    }
};

TEST(BackKey, APressInTheGardenIsTheGardensOnlyHowEverLongItIsHeld) {
    for (int held : {1, 2, 10, 60, 240}) {
        SCOPED_TRACE(held);
        Game g("HouseOutDoor");
        g.frames(5);
        g.input().backKey(true);
        g.frames(held);
        // The key is still down here, so the garden has to act on the press itself, and with held
        // = 1 within a single frame.
        EXPECT_EQ(g.sceneName(), "MainMenu");
        g.input().backKey(false);
        // Frames after the lift give the menu a chance to answer the release by mistake before the
        // popup is checked.
        g.frames(5);
        EXPECT_FALSE(g.shown("Popups/ExitPopup")) << "the menu did not hear the garden's press";
        EXPECT_FALSE(g.shown("Popups/ExitShade"));
        g.backKey();
        EXPECT_TRUE(g.shown("Popups/ExitPopup")) << "a press of the menu's own opens it";
    }
}

TEST(BackKey, APressHeldThroughTheLoadingScreenIsNotTheNextRoomsEither) {
    Game g("HallScene");
    g.tap("Canvas/OutdoorButton");  // the hall's way to the garden, through the loading menu
    g.frames(3);
    g.input().backKey(true);  // pressed while the exit waits, held on into the garden
    // Long enough for the loading menu to finish with the key still down. Had the garden taken the
    // press as its own, the scene would now be MainMenu.
    g.seconds(2.5f);
    EXPECT_EQ(g.sceneName(), "HouseOutDoor");
    g.input().backKey(false);
    g.frames(3);
    EXPECT_EQ(g.sceneName(), "HouseOutDoor") << "the garden did not go back to the menu";
}

TEST(BackKey, ClosesTheSettingsPanelBeforeLeavingAndTheNextPressLeaves) {
    for (const WayBack& w : kWaysBack) {
        SCOPED_TRACE(w.from);
        Game g(w.from);
        g.openSettings();
        g.backKey();
        EXPECT_FALSE(g.shown("SettingsPopup/Panel"));
        EXPECT_EQ(g.engine.timeScale(), 1);
        EXPECT_FALSE(GameManager::Instance().ForUI);
        // Extra frames let a scene change that was wrongly asked for show itself before the name
        // is compared.
        g.frames(3);
        EXPECT_EQ(g.sceneName(), w.from) << "that press only closed the panel";
        g.backKey();
        // No wait for a loading screen: the back key is expected to have changed the scene by now,
        // unlike the mini-games' own buttons, which pass through LoadingMenu.
        g.frames();
        EXPECT_EQ(g.sceneName(), w.to);
    }
}

TEST(SettingsBack, LeadsWhereTheBackKeyLeads) {
    for (const WayBack& w : kWaysBack) {
        SCOPED_TRACE(w.from);
        Game g(w.from);
        g.openSettings();
        g.tap("SettingsPopup/Panel/Card/Back");
        g.frames();
        EXPECT_EQ(g.sceneName(), w.to);
        // The time scale belongs to the engine, which outlives the scene, so leaving from the open
        // panel must set it back to 1.
        EXPECT_EQ(g.engine.timeScale(), 1) << "the next scene does not arrive frozen";
        EXPECT_FALSE(GameManager::Instance().ForUI);
    }
}

TEST(MiniGames, ShowABigBackButtonFromTheFirstFrameThatLeadsToTheRoomThatOpenedThem) {
    // The rooms must agree with the mini-game rows of kWaysBack, which the back key tests use.
    const struct {
        const char* scene;
        const char* button;
        const char* room;
    } cases[] = {
        {"MiniGame1", "Canvas/WayBack", "HallScene"},
        {"MiniGame2FlipCard", "Canvas/BackButton", "ToyandKitchenScene"},
        {"MiniGameScene3.1", "Canvas/WayBack", "HouseOutDoor"},
        {"PuzzleGame", "Canvas/WayBack", "PlayGroundScene"},
        {"LaundryMachineGame", "Canvas/WayBack", "WashroomScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Game g(c.scene);
        // ASSERT, because the next line dereferences the node.
        ASSERT_TRUE(g.shown(c.button)) << "there from the first frame";
        UiScreenRect r = layoutOf(*g.node(c.button)).rect;
        // Sizes are given for a screen 1080 high: at a height of 720 the factor is 2/3, so 120
        // becomes 80 pixels and 60 becomes 40.
        float px = static_cast<float>(g.engine.screenHeight()) / 1080;
        EXPECT_GE(std::min(r.w, r.h), 120 * px) << "big enough for a small finger";
        EXPECT_LE(r.x, 60 * px) << "in the top left corner";
        // y counts up from the bottom, so r.y + r.h is the button's top edge; at a height of 720
        // it must reach at least 680.
        EXPECT_GE(r.y + r.h, g.engine.screenHeight() - 60 * px);
        g.tap(c.button);
        g.seconds(0.6f);
        EXPECT_EQ(g.sceneName(), "LoadingMenu");
        // Read while the loading menu is still up: its static name already holds the room it will
        // open.
        EXPECT_EQ(LoadingMenuScene::sceneName(), c.room);
        g.seconds(1.6f);
        EXPECT_EQ(g.sceneName(), c.room);
    }
}

TEST(BackKey, ClosesWhatIsOpenInTheMenuFirst) {
    // The gate over the privacy page over the privacy box: one press closes one thing.
    Game g("MainMenu");
    g.settings().setString(keys::PrivacyPolicyUrl, "https://maker.example/privacy");
    g.tap("Menu/Privacy");
    g.tap("Popups/PrivacyBox/Card/Read");
    ASSERT_TRUE(g.shown("PrivacyPage/Page"));
    g.tap("PrivacyPage/Page/Card/Web");
    ASSERT_TRUE(GrownUpGate::instance()->isOpen());
    g.backKey();
    EXPECT_FALSE(GrownUpGate::instance()->isOpen());
    EXPECT_TRUE(g.shown("PrivacyPage/Page"));
    g.backKey();
    EXPECT_FALSE(g.shown("PrivacyPage/Page"));
    EXPECT_TRUE(g.shown("Popups/PrivacyBox"));
    EXPECT_FALSE(g.shown("Popups/ExitPopup"));
    // The box goes by its own button, so that the settings panel is then the only thing open.
    g.tap("Popups/PrivacyBox/Card/Ok");
    g.openSettings();
    g.backKey();
    EXPECT_FALSE(g.shown("SettingsPopup/Panel"));
    EXPECT_FALSE(g.shown("Popups/ExitPopup")) << "that press only closed the panel";
    g.backKey();
    EXPECT_TRUE(g.shown("Popups/ExitPopup"));
    // Web was tapped, but the back key dismissed the gate, so nothing may have been opened on the
    // device.
    EXPECT_TRUE(g.device().opened.empty());
}

}  // namespace
