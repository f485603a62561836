// How long the loading screens stand between two scenes, counted in frames of a
// headless run (60 a second). Without an advertising network there is nothing to
// wait for: the change shows for at least half a second and at most a second and
// a half, and no word of adverts appears. With the stand-in network (--demo-ads)
// the advert timing stays.

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "room/scene_leave.hpp"
#include "shell_world.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

/// Frames from the first frame of the loading screen until `target` runs.
int framesUntil(ShellWorld& w, const std::string& target, int limit = 1200) {
    for (int n = 1; n <= limit; ++n) {
        w.frames();
        if (w.sceneName() == target) return n;
    }
    return -1;
}

TEST(LoadingScreens, LastOnlyAsLongAsLoadingTakesWithoutAdverts) {
    for (bool demoAds : {false, true}) {
        SCOPED_TRACE(demoAds ? "--demo-ads" : "no advert network");
        ShellWorld w(test::gameScenes(), test::testDataDir(), /*offline=*/false, demoAds);
        // Four trips through the loading menu: the even ones are the advert turns.
        for (int visit = 1; visit <= 4; ++visit) {
            SCOPED_TRACE(visit);
            LoadingMenuScene::GoTo(visit % 2 ? "HallScene" : "MiniGame1");
            w.frames();
            ASSERT_EQ(w.sceneName(), "LoadingMenu");
            const std::string label = w.node("Screen/Label")->getComponent<UiText>()->text;  // the scene goes
            int n = framesUntil(w, visit % 2 ? "HallScene" : "MiniGame1");
            if (!demoAds) {
                EXPECT_GE(n, 30);
                EXPECT_LE(n, 90);
                EXPECT_EQ(label.find("AD"), std::string::npos) << label;
            } else if (visit % 2) {
                EXPECT_GE(n, 360) << "the bar's two 3 s halves";
            } else {
                // The interstitial stands at half time until it is closed.
                EXPECT_TRUE(n == -1 || n >= 360);
            }
            if (ads().interstitialVisible()) ads().network().closeInterstitial();
            w.frames(400);
        }
        // The loading screen by build index.
        for (int use = 1; use <= 2; ++use) {
            SCOPED_TRACE(use);
            Loading::LoadingScene(4);  // HallScene
            w.frames();
            ASSERT_EQ(w.sceneName(), "Loading");
            int n = framesUntil(w, "HallScene");
            bool adLabel = w.engine.find("LoadingAdText") && w.engine.find("LoadingAdText")->activeInHierarchy();
            if (!demoAds) {
                EXPECT_GE(n, 30);
                EXPECT_LE(n, 90);
            } else {
                EXPECT_GE(n, 299) << "the bar's 5 s";
            }
            (void)adLabel;
        }
    }
}

TEST(LoadingScreens, SayNothingOfAdvertsWithoutAnAdvertNetwork) {
    ShellWorld w(test::gameScenes(), test::testDataDir(), /*offline=*/false, /*demoAds=*/false);
    for (int use = 1; use <= 4; ++use) {
        SCOPED_TRACE(use);
        Loading::LoadingScene(4);
        w.frames(2);
        ASSERT_EQ(w.sceneName(), "Loading");
        EXPECT_FALSE(w.node("Screen/LoadingAdText")->activeInHierarchy());
        EXPECT_TRUE(w.node("Screen/LoadingText")->activeInHierarchy());
        LoadingMenuScene::GoTo("HallScene");
        w.frames(2);
        EXPECT_EQ(w.node("Screen/Label")->getComponent<UiText>()->text, "Loading...");
        w.frames(120);
    }
}

}  // namespace
