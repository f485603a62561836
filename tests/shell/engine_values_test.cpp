// The shell's app-wide values start afresh with every engine: a second game in the
// same process (one test after another) does not start where the first one stopped.

#include <gtest/gtest.h>

#include "shell/first_main_menu.hpp"
#include "shell/setting_popup.hpp"
#include "shell_world.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

TEST(EngineValues, EveryShellValueStartsAfreshWithTheEngine) {
    std::size_t governedAtStart = 0;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        ShellWorld w(test::fixtureScenes(), test::testDataDir());
        EXPECT_EQ(LoadingMenuScene::AdsCounter(), 0);
        EXPECT_EQ(LoadingMenuScene::sceneName(), "");
        EXPECT_EQ(Loading::SceneToLoad(), 0);
        EXPECT_FALSE(Loading::LoadingAd());
        EXPECT_EQ(Loading::CounterforDisplayAds(), 0);
        EXPECT_FALSE(MainMenu::ExitIsOk());
        EXPECT_EQ(_1MainMenu::GooglePackageLoc(), "");
        if (game == 0) governedAtStart = EffectChannels::count();
        EXPECT_EQ(EffectChannels::count(), governedAtStart) << "no channel of the last game";
        // Then play a little: the values move on.
        LoadingMenuScene::GoTo("HouseOutDoor");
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
