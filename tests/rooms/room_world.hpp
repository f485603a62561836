#pragma once
// A real room scene on a 1600 × 720 screen, driven by a finger at world points.
// With BOO_RECORD_SESSION=FILE in the environment the input is written as a session
// recording from the scene's first frame (that is how the recorded sessions of these
// tests were made).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/headless/session.hpp"
#include "platform/render/camera.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

struct RoomWorld : World {
    explicit RoomWorld(const std::string& scene) : World(sized()) {
        if (const char* file = std::getenv("BOO_RECORD_SESSION")) {
            std::string err;
            recording = recorder.open(file, 1600, 720, err);
            EXPECT_TRUE(recording) << err;
            input().onPushed = [this](const InputEvent& ev) { recorder.event(ev); };
        }
        EXPECT_TRUE(engine.loadNow(scene));
        step(2);
    }
    ~RoomWorld() {
        if (recording) recorder.close();
    }
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        return o;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (recording) recorder.frame(1.0f / 60);
            engine.frame(1.0f / 60);
        }
    }
    void seconds(float s) { step(static_cast<int>(s * 60) + 1); }
    void down(Vec3 w) {
        input().fingerDown(0, px(w));
        step();
    }
    void move(Vec3 w) {
        input().fingerMove(0, px(w));
        step();
    }
    void up(Vec3 w) {
        input().fingerUp(0, px(w));
        step();
    }
    void tap(Vec3 w) {
        down(w);
        up(w);
        step(5);
    }

    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) throw std::runtime_error(std::string(path));
        return *n;
    }
    template <class T>
    T& script(std::string_view path) {
        T* t = at(path).getComponent<T>();
        EXPECT_NE(t, nullptr) << path;
        if (!t) throw std::runtime_error(std::string(path));
        return *t;
    }
    Vec2 px(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    /// Drags empty sky sideways so that the camera comes to world x (as far as it may).
    void panTo(float x) {
        float camX = Camera::main()->node().position().x;
        Vec2 from{800, 660};
        float perPixel = 2 * Camera::main()->orthographicSize / 720;
        Vec2 to{from.x + (camX - x) / perPixel, from.y};
        input().fingerDown(0, from);
        step();
        for (int i = 1; i <= 6; ++i) {
            input().fingerMove(0, from + (to - from) * (static_cast<float>(i) / 6));
            step();
        }
        input().fingerUp(0, to);
        // The item mover's release step runs a moment after any finger lifts; a
        // pick-up before it ends would be dropped by it.
        step(6);
    }
    /// Picks the node up where it stands (at `grip` above its pivot), carries it so
    /// that its pivot ends at world `to`, and keeps holding it.
    void pickAndHold(SceneNode& n, Vec3 to, Vec3 grip = {0, 0.3f, 0}) {
        Vec3 from = n.position() + grip;
        down(from);
        ASSERT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        Vec3 offset = n.position() - from;
        for (int i = 1; i <= 8; ++i) move(lerp(from, to - offset, static_cast<float>(i) / 8));
        heldAt = to - offset;
    }
    void letGo() { up(heldAt); }
    /// Carries the node to `to`, lets go and waits for it to settle.
    void carry(SceneNode& n, Vec3 to, Vec3 grip = {0, 0.3f, 0}) {
        pickAndHold(n, to, grip);
        letGo();
        seconds(0.7f);
    }

    bool heard(std::string_view clip) {
        auto s = audio().started();
        return std::find(s.begin(), s.end(), clip) != s.end();
    }

    SessionRecorder recorder;
    bool recording = false;
    Vec3 heldAt;
};

}  // namespace boo::test

namespace boo::test {

/// Plays a recorded session on `scene` from its first frame, as the headless game does.
struct Replayed : World {
    Replayed(const std::string& scene, const char* session) : World(RoomWorld::sized()) {
        EXPECT_TRUE(engine.loadNow(scene));
        std::string err;
        auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/" + session, err);
        EXPECT_TRUE(rec) << err;
        if (!rec) return;
        for (const RecordedFrame& f : rec->frames) {
            for (const InputEvent& ev : f.events) input().push(ev);
            engine.frame(f.dt);
        }
    }
    SceneNode* at(std::string_view path) { return engine.activeScene().findPath(path); }
};

}  // namespace boo::test
