#pragma once
// A mini-game scene from the game's own files, played with one finger: press on a
// node, drag in small steps to a world point, let go, and wait in game seconds.

#include <gtest/gtest.h>

#include <string>

#include "minigames/jigsaw_game.hpp"
#include "minigames/laundry_drag.hpp"
#include "minigames/laundry_working.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "room/settings_keys.hpp"
#include "room/sound_manager.hpp"
#include "shell/bg_sound_controller.hpp"
#include "shell/loading_menu_scene.hpp"
#include "support/world.hpp"

namespace boo::test {

struct GameWorld : World {
    /// `bannerUp`: the banner advert is showing when the game arrives.
    explicit GameWorld(const std::string& scene, bool bannerUp = false) : World(sized()) {
        if (bannerUp) {
            ads().showBanner();
            seconds(0.5f);
            EXPECT_TRUE(ads().bannerVisible());
        }
        EXPECT_TRUE(engine.loadNow(scene)) << engine.lastLoadError();
        frames(2);
    }
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        o.demoAds = true;  // the stand-in shows a banner the games must hide
        return o;
    }

    SceneNode* at(const std::string& path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    /// Runs frames for this many seconds of game time.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    /// Runs frames until `scene` is the running one (an advert in between may hold time).
    bool waitForScene(const std::string& scene, float maxSeconds) {
        for (float t = 0; t < maxSeconds && SceneLoader::activeSceneName() != scene; t += 1.0f / 60) {
            if (ads().interstitialVisible() && ads().standIn()) ads().standIn()->closeInterstitial();
            frames();
        }
        return SceneLoader::activeSceneName() == scene;
    }

    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    Vec3 worldOf(Vec2 px) { return Camera::main()->screenToWorld({px.x, px.y, 0}); }
    Vec2 centreOf(SceneNode* n) {
        auto* shape = n->getComponent<CollisionShape>();
        return screenOf(shape && shape->tapBounds() ? shape->worldBounds().center : n->position());
    }

    /// The finger goes down on `n` (`grip` away from its centre, in world units) and
    /// then moves in ten steps until the node's centre would lie on `to`; it stays down.
    Vec2 grabAndMove(SceneNode* n, Vec3 to, Vec3 grip = {}) {
        Vec2 from = centreOf(n) + (screenOf(grip) - screenOf({}));
        Vec2 dest = from + (screenOf(to) - screenOf(n->position()));
        press(from);
        for (int i = 1; i <= 10; ++i) drag(from + (dest - from) * (static_cast<float>(i) / 10));
        frames(2);  // held still there: the physics steps see it
        return dest;
    }
    /// Carries `n` onto the world point `to`, lets go and waits for things to settle.
    void carry(SceneNode* n, Vec3 to, Vec3 grip = {}) {
        Vec2 at = grabAndMove(n, to, grip);
        release(at);
        seconds(0.7f);
    }
    /// Taps an on-screen control in its middle.
    void tapControl(const std::string& path) {
        SceneNode* n = at(path);
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        UiScreenRect r = layoutOf(*n).rect;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        press(c);
        release(c);
    }
    /// A world node's tap: down and up on it.
    void tap(SceneNode* n) {
        Vec2 c = centreOf(n);
        press(c);
        release(c);
    }

    int starts(const std::string& clip) {
        int k = 0;
        for (const std::string& c : audio().started())
            if (c == clip) ++k;
        return k;
    }
    RecordingDevice& device() { return *engine.system<Services>().recorder(); }
    SettingsStore& settings() { return storedSettings(); }

    static float alpha(SceneNode* n) { return n->getComponent<SpriteView>()->color.a; }
    static bool gone(const Ref<SceneNode>& n) { return !n; }
};

}  // namespace boo::test
