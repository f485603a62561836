// The phone's back key (Escape on a desktop) in every scene of the game.

#include <gtest/gtest.h>

#include "shell/back_button_script.hpp"
#include "shell/setting_popup.hpp"
#include "shell/shell_world.hpp"
#include "shell/ways_back.hpp"
#include "support/tune.hpp"

using namespace boo;
using boo::test::kWaysBack;
using boo::test::ShellWorld;
using boo::test::WayBack;

namespace {

// Presses the back key in scene after scene, taking each start and expected destination from
// kWaysBack. Each table test keeps one world for all its scenes, so a frozen clock or a ForUI flag
// left behind by one room would show in the next. The helpers build on each other: popupOf returns
// the active scene's own panel or null, and openSettings taps that panel's gear and succeeds only
// if ForUI is set and time has stopped.
SettingPopup* popupOf(ShellWorld& w) {
    for (SceneNode* n : w.engine.treeOrder())
        if (auto* p = n->getComponent<SettingPopup>(); p && n->scene() == &w.engine.activeScene()) return p;
    return nullptr;
}

// Opens the scene's settings panel with its gear, as a finger would.
bool openSettings(ShellWorld& w) {
    SettingPopup* p = popupOf(w);
    if (!p || !test::tune(*p).SettingOpenButton) return false;
    w.tap(test::tune(*p).SettingOpenButton->node());
    return GameManager::Instance().ForUI && w.engine.timeScale() == 0;
}

void arrive(ShellWorld& w, const std::string& scene) {
    ASSERT_TRUE(w.engine.loadNow(scene)) << scene;
    w.frames(3);
}

TEST(BackKey, EverySceneStepsBackTheWayTheChildCame) {
    ShellWorld w(test::gameScenes(), test::testDataDir());
    for (const WayBack& b : kWaysBack) {
        SCOPED_TRACE(b.from);
        arrive(w, b.from);
        w.backKey();
        w.frames(2);
        EXPECT_EQ(w.sceneName(), b.to);
    }
}

TEST(BackKey, WithTheSettingsPanelOpenTheNextSceneArrivesRunningAndItsGearOpens) {
    ShellWorld w(test::gameScenes(), test::testDataDir());
    w.settings().setInt("Privacy", 1);  // the menu's privacy box was accepted long ago
    int checked = 0;
    for (const WayBack& b : kWaysBack) {
        SCOPED_TRACE(b.from);
        arrive(w, b.from);
        // Scenes without a panel are skipped and not counted; the minimum of 5 at the end keeps
        // the skips from emptying the test.
        if (!popupOf(w)) continue;
        ASSERT_TRUE(openSettings(w)) << "the gear opens the panel";
        w.backKey();  // the first press closes the panel
        ASSERT_EQ(w.sceneName(), b.from);
        w.backKey();
        w.frames(2);
        ASSERT_EQ(w.sceneName(), b.to);
        EXPECT_EQ(w.engine.timeScale(), 1) << "not frozen";
        EXPECT_FALSE(GameManager::Instance().ForUI) << "its world answers the finger";
        if (popupOf(w)) {
            EXPECT_TRUE(openSettings(w)) << "its own gear opens";
            // Closed again because an open panel holds the time scale at 0 and ForUI set, and the
            // next pass uses the same world.
            popupOf(w)->settingPanelClose();
        }
        ++checked;
    }
    EXPECT_GE(checked, 5) << "most rooms carry the settings panel";
}

TEST(BackKey, OnTheLoadingScreensItDoesNothing) {
    ShellWorld w(test::gameScenes(), test::testDataDir());
    LoadingMenuScene::GoTo("HallScene");
    w.frames(2);
    ASSERT_EQ(w.sceneName(), "LoadingMenu");
    w.backKey();
    w.frames(2);
    EXPECT_EQ(w.sceneName(), "LoadingMenu") << "the bar runs on to where the child was going";
    // Long enough for the loading to finish by itself, which shows that the key press neither
    // cancelled nor redirected it.
    w.seconds(6.5f);
    EXPECT_EQ(w.sceneName(), "HallScene");
}

}  // namespace
