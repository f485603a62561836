#pragma once
// The real-room fixture as these tests drive it: a finger at world points, each
// press, move and lift a frame of its own, and a carried toy held until let go.
// (BOO_RECORD_SESSION records the input, as every RealRoom does.)

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/camera.hpp"
#include "room/item_mover.hpp"
#include "support/real_room.hpp"

namespace boo::test {

struct RoomWorld : RealRoom {
    explicit RoomWorld(const std::string& scene) : RealRoom(scene, sized()) {}

    void step(int n = 1) { frames(n); }
    void down(Vec3 w) { press(px(w)); }
    void move(Vec3 w) { drag(px(w)); }
    void up(Vec3 w) { release(px(w)); }
    void tap(Vec3 w) {
        down(w);
        up(w);
        step(5);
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

    Vec3 heldAt;
};

}  // namespace boo::test

namespace boo::test {

/// Plays a recorded session on `scene` from its first frame, as the headless game does.
struct Replayed : World {
    Replayed(const std::string& scene, const char* session) : World(RealRoom::sized()) {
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
