// What a child (and a parent) does first: accept the privacy box, press play, watch
// the loading bar, arrive in the garden — on the real scene files.

#include <gtest/gtest.h>

#include "platform/audio/sound_channel.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

// Taps the middle of a control, as a finger would.
void tap(test::World& w, const char* path) {
    SceneNode* n = w.engine.activeScene().findPath(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->activeInHierarchy()) << path;
    UiScreenRect r = layoutOf(*n).rect;
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    w.press(c);
    w.release(c);
}

TEST(Journey, FromTheMenuThroughTheLoadingBarIntoTheGarden) {
    RuntimeOptions opts = defaultOptions();
    opts.width = 1600;
    opts.height = 720;
    test::World w(opts);
    ASSERT_TRUE(w.engine.loadNow("MainMenu"));
    w.frames(5);
    // The first run asks a grown-up about privacy before anything else.
    tap(w, "Popups/PrivacyBox/Card/Ok");
    w.frames(30);
    tap(w, "Menu/Play");
    float waited = 0;
    std::vector<std::string> seen{SceneLoader::activeSceneName()};
    while (waited < 20 && SceneLoader::activeSceneName() != "HouseOutDoor") {
        w.frames();
        waited += 1.0f / 60;
        if (seen.back() != SceneLoader::activeSceneName()) seen.push_back(SceneLoader::activeSceneName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"MainMenu", "LoadingMenu", "HouseOutDoor"}));
    // The play button's 0.5 s, then a loading bar with no advert to wait for (0.5 to 1.5 s).
    EXPECT_GT(waited, 0.95f) << "the change of scene can be seen";
    EXPECT_LT(waited, 2.1f);
    EXPECT_FALSE(GameManager::Instance().ForUI) << "the garden takes presses";
    ASSERT_NE(w.engine.find("BgSound"), nullptr);
    EXPECT_TRUE(w.engine.find("BgSound")->getComponent<SoundChannel>()->isPlaying()) << "the tune never stopped";
}

}  // namespace
