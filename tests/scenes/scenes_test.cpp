// The real scene files: each loads, holds what every room needs, and the first
// room pans with a finger between its background's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"
#include "room/sound_manager.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

TEST(Scenes, EveryFileIsSound) {
    test::World w;
    std::vector<SceneError> warnings;
    auto errors = w.engine.system<SceneLoader>().validateAll(&warnings);
    for (auto& e : errors) ADD_FAILURE() << e.text();
    // A warning is a control that does nothing (an operation bound to a node with no
    // script yet): none may ship.
    for (auto& e : warnings) ADD_FAILURE() << "warning: " << e.text();
}

// Every scene file of the game, whether or not the build list names it yet.
std::vector<std::string> allSceneNames() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(defaultOptions().sceneDir))
        if (e.path().extension() == ".json" && e.path().stem() != "build") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Scenes, TheBuildListNamesOnlyScenesThatExist) {
    test::World w;
    auto all = allSceneNames();
    for (const std::string& name : w.engine.system<SceneLoader>().buildList())
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
}

TEST(Scenes, EveryRoomHasItsHubCameraAndAFullSoundManager) {
    test::World w;
    const auto list = allSceneNames();
    ASSERT_FALSE(list.empty());
    for (const std::string& name : list) {
        SCOPED_TRACE(name);
        std::string err;
        ASSERT_TRUE(w.engine.loadNow(name, &err)) << err;
        auto managers = w.engine.findObjectsOfType<SoundManager>();
        ASSERT_EQ(managers.size(), 1u);
        EXPECT_EQ(managers[0]->channels().size(), 9u) << "all nine channels are set";
        // Every named clip of the manager is set in the scene data.
        const TypeDesc* d = Registry::instance().typeOf(*managers[0]);
        ASSERT_NE(d, nullptr);
        for (const FieldDesc* f : d->allFields()) {
            Json v = f->write(*managers[0]);
            EXPECT_FALSE(v.is_null()) << f->name;
            if (v.is_array()) {
                EXPECT_FALSE(v.empty()) << f->name;
            }
        }
        ASSERT_NE(w.engine.find("BgSound"), nullptr);
        if (auto* hub = MainScript::instance().get(); hub && hub->node().scene() == &w.engine.activeScene()) {
            ASSERT_TRUE(hub->def().bgTransform);
            EXPECT_NE(hub->def().bgTransform->getComponent<SpriteView>(), nullptr);
            EXPECT_NE(Camera::main(), nullptr);
            EXPECT_FALSE(w.engine.findAllWithTag("Ground").empty());
        }
    }
}

TEST(Scenes, TheOutdoorRoomPansWithTheFingerBetweenItsEdges) {
    test::World w;
    ASSERT_TRUE(w.engine.loadNow("HouseOutDoor"));
    w.frames();
    SceneNode* cam = Camera::main() ? &Camera::main()->node() : nullptr;
    ASSERT_NE(cam, nullptr);
    auto* bg = MainScript::instance()->def().bgTransform->getComponent<SpriteView>();
    float half = Camera::main()->halfWidth();
    w.press({1200, 300});
    for (float x = 1200; x > -4000; x -= 200) w.drag({x, 300});
    EXPECT_NEAR(cam->position().x + half, bg->bounds().max().x, 1e-3) << "right edges meet";
    for (float x = -4000; x < 8000; x += 200) w.drag({x, 300});
    EXPECT_NEAR(cam->position().x - half, bg->bounds().min().x, 1e-3) << "left edges meet";
    w.release({8000, 300});
    EXPECT_FLOAT_EQ(cam->position().y, 0);
    EXPECT_TRUE(w.engine.find("BgSound")->getComponent<SoundChannel>()->isPlaying()) << "the music plays";
}

}  // namespace
