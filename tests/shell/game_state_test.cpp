// Everything the game keeps longer than a scene starts afresh with every engine: a
// second game in the same process (one test after another) does not start where the
// first one stopped.

#include "room/game_state.hpp"

#include <gtest/gtest.h>

#include "characters/touch_controller.hpp"
#include "minigames/jigsaw_game.hpp"
#include "minigames/laundry_drag.hpp"
#include "room/camera_controller.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"
#include "room/scene_leave.hpp"
#include "shell/first_main_menu.hpp"
#include "shell/loading.hpp"
#include "shell/loading_menu_scene.hpp"
#include "shell/main_menu.hpp"
#include "shell/setting_popup.hpp"
#include "shell_world.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

// Two rounds run in one process, and the ShellWorld built at the top of the loop body is destroyed
// at its end. A round first reads the start values, then sets them to something else and puts
// nothing back. Round 0 therefore shows the plain defaults, while round 1 fails on a value that
// outlived the first world. New long-lived state needs a line in both halves, or the second round
// proves nothing about it.
TEST(GameState, EveryValueStartsAfreshWithTheEngine) {
    std::size_t governedAtStart = 0;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        ShellWorld w(test::fixtureScenes(), test::testDataDir());
        GameManager& gm = GameManager::Instance();
        EXPECT_FALSE(gm.ForUI || gm.ForMiniGame || gm.HandlingInstrumentSounds);
        EXPECT_EQ(gm.ClothMachine, 0);
        EXPECT_FALSE(ItemMover::pressLock().held());
        EXPECT_FALSE(ItemMover::selectedItem());
        EXPECT_FALSE(CameraController::stop());
        EXPECT_FALSE(TouchController::IsStop());
        EXPECT_EQ(MainScript::maxHeightFromCenter(), 0);
        EXPECT_FALSE(SceneLeave::pending());
        EXPECT_EQ(MiniGameDrag3::count(), 0);
        EXPECT_EQ(LaundryDrag::count(), 0);
        EXPECT_EQ(LaundryDrag::countCloth(), 0);
        EXPECT_EQ(LoadingMenuScene::AdsCounter(), 0);
        EXPECT_EQ(LoadingMenuScene::sceneName(), "");
        EXPECT_EQ(Loading::SceneToLoad(), 0);
        EXPECT_FALSE(Loading::LoadingAd());
        EXPECT_EQ(Loading::CounterforDisplayAds(), 0);
        EXPECT_FALSE(MainMenu::ExitIsOk());
        EXPECT_EQ(_1MainMenu::GooglePackageLoc(), "");
        // The number of channels at the start need not be zero, so the first game supplies the
        // reference. The comparison below holds trivially in round 0 and does its work in round 1.
        if (game == 0) governedAtStart = EffectChannels::count();
        EXPECT_EQ(EffectChannels::count(), governedAtStart) << "no channel of the last game";

        // Then play a little: the values move on, and the game ends with them set.
        SceneNode& toy = w.engine.activeScene().createNode("Toy");
        // gm is a reference, so this overwrites the shared instance and not a local copy.
        gm = GameManager{true, true, true, 1};
        ItemMover::pressLock().take(toy);
        ItemMover::selectedItem() = &toy;
        CameraController::stop() = true;
        TouchController::IsStop() = true;
        MainScript::maxHeightFromCenter() = 5;
        MiniGameDrag3::count() = 3;
        LaundryDrag::count() = 2;
        LaundryDrag::countCloth() = 1;
        LoadingMenuScene::GoTo("HouseOutDoor");
        // GoTo takes effect while frames run, so the counter is read after two of them.
        w.frames(2);
        EXPECT_EQ(LoadingMenuScene::AdsCounter(), 1);
        Loading::LoadingScene(1);
        Loading::LoadingScene(1);
        EXPECT_TRUE(Loading::LoadingAd());
        MainMenu::ExitIsOk() = true;
        _1MainMenu::GooglePackageLoc() = "com.maker.other";
    }
}

}  // namespace
