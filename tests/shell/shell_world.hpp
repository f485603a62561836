#pragma once
// A running engine for the shell's tests: every app-wide value the shell keeps
// starts fresh, settings live in a file of the test's own, and scenes come from the
// small fixture list (same build order as the game) or from the game's own folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"
#include "room/sound_manager.hpp"
#include "shell/bg_sound_controller.hpp"
#include "shell/loading.hpp"
#include "shell/loading_menu_scene.hpp"
#include "shell/main_menu.hpp"
#include "shell/splash_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

inline std::filesystem::path fixtureScenes() { return std::filesystem::path(BOO_FIXTURES_DIR) / "shell"; }
inline std::filesystem::path gameScenes() { return std::filesystem::path(BOO_SOURCE_DIR) / "scenes"; }

/// A data folder of the running test's own, emptied when the test starts.
inline std::filesystem::path testDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // Per process too: builds of several checkouts may run their tests at once.
    name += "." + std::to_string(::getpid());
    auto dir = std::filesystem::temp_directory_path() / "boohouse-shell-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The shell's rules of when to ask for adverts are tested through the drawn stand-in.
inline RuntimeOptions shellOptions(const std::filesystem::path& sceneDir, const std::filesystem::path& dataDir,
                                   bool offline = false, bool demoAds = true) {
    RuntimeOptions o = defaultOptions();
    o.sceneDir = sceneDir;
    o.dataDir = dataDir;
    o.offline = offline;
    o.demoAds = demoAds;
    o.width = 1920;
    o.height = 1080;
    return o;
}

struct ShellWorld : World {
    explicit ShellWorld(const std::filesystem::path& sceneDir, const std::filesystem::path& dataDir,
                        bool offline = false, bool demoAds = true)
        : World(shellOptions(sceneDir, dataDir, offline, demoAds)) {}

    RecordingDevice& device() { return *engine.system<Services>().recorder(); }
    SettingsStore& settings() { return engine.system<SettingsStore>(); }
    SceneLoader& loader() { return engine.system<SceneLoader>(); }
    const std::string& sceneName() { return engine.activeScene().name(); }

    void seconds(float s, float dt = 1.0f / 60) {
        for (float t = 0; t < s - 1e-4f; t += dt) frames(1, dt);
    }
    /// A finger taps the middle of an on-screen control.
    void tap(const SceneNode& control) {
        UiScreenRect r = layoutOf(control).rect;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        press(c);
        release(c);
    }
    void tap(const std::string& path) {
        SceneNode* n = engine.activeScene().findPath(path);
        ASSERT_NE(n, nullptr) << path;
        tap(*n);
    }
    SceneNode* node(const std::string& path) { return engine.activeScene().findPath(path); }
    /// The device back key goes down in one frame and up in the next.
    void backKey() {
        input().backKey(true);
        frames();
        input().backKey(false);
        frames();
    }
};

}  // namespace boo::test
