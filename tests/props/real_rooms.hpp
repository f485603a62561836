#pragma once
// The real rooms, played as a child plays them: a finger pressed, dragged and lifted
// at world points (the camera slid over to where the prop is), and time passing.

#include <gtest/gtest.h>

#include <string>

#include "objects/interactable.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/settings_keys.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

struct RealRoom : World {
    static constexpr float kFrame = 1.0f / 60;

    /// `before` runs after the engine exists and before the scene loads (stored settings).
    template <class F>
    RealRoom(const std::string& scene, F before) {
        before();
        std::string err;
        EXPECT_TRUE(engine.loadNow(scene, &err)) << err;
        frames(2);
    }
    explicit RealRoom(const std::string& scene) : RealRoom(scene, [] {}) {}

    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        if (!n) ADD_FAILURE() << "no node " << path;
        return *n;
    }
    template <class T>
    T& script(std::string_view path) {
        T* c = at(path).getComponent<T>();
        if (!c) ADD_FAILURE() << "no script on " << path;
        return *c;
    }
    /// Slides the camera so that world x is in the middle of the screen.
    void lookAt(float x) {
        SceneNode& cam = Camera::main()->node();
        Vec3 p = cam.position();
        cam.setPosition({x, p.y, p.z});
        frames();
    }
    Vec2 px(Vec3 w) {
        Vec3 s = Camera::main()->worldToScreen(w);
        return {s.x, s.y};
    }
    static Vec3 centreOf(SceneNode& n) {
        if (auto* s = n.getComponent<CollisionShape>()) return s->worldBounds().center;
        return n.position();
    }
    void pressAt(Vec3 w) { press(px(w)); }
    void dragTo(Vec3 w) { drag(px(w)); }
    void liftAt(Vec3 w) { release(px(w)); }
    void tap(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
    void tap(SceneNode& n) { tap(centreOf(n)); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame) + 1); }
    /// Drags whatever is in the finger from `from` to `to` in steps (finger stays down).
    void dragAlong(Vec3 from, Vec3 to, int steps = 8) {
        for (int i = 1; i <= steps; ++i) dragTo(lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    /// Picks `n` up, carries it to `to`, lets go, and waits for it to come to rest.
    void carry(SceneNode& n, Vec3 to) {
        Vec3 from = centreOf(n);
        pressAt(from);
        EXPECT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        dragAlong(from, to);
        liftAt(to);
        seconds(0.8f);
    }
    /// Any start of the clip (a file name under sounds/) at a volume that can be heard.
    bool heard(std::string_view clip) { return started(clip, true); }
    bool started(std::string_view clip, bool audible = false) {
        std::string path = "sounds/" + std::string(clip);
        for (const auto& c : audio().calls())
            if (c.what == "play" && c.clip == path && (!audible || c.volume > 0)) return true;
        return false;
    }
    SettingsStore& settings() { return storedSettings(); }
};

struct Kitchen : RealRoom {
    Kitchen() : RealRoom("ToyandKitchenScene") {}
    template <class F>
    explicit Kitchen(F before) : RealRoom("ToyandKitchenScene", before) {}
};

}  // namespace boo::test
