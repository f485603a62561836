#pragma once
// A real room scene driven by a finger: the camera is brought over a prop before
// it is pressed, as a child would pan there first.

#include <algorithm>
#include <string>

#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "room/scene_leave.hpp"
#include "shell/shell_world.hpp"

namespace boo::test {

struct RoomWorld : ShellWorld {
    explicit RoomWorld(const std::string& scene) : ShellWorld(gameScenes(), testDataDir()) {
        std::string error;
        EXPECT_TRUE(engine.loadNow(scene, &error)) << error;
        frames(2);
    }
    SceneNode& at(const std::string& path) {
        SceneNode* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    /// The screen point of the middle of the node's shape, the camera moved over it.
    Vec2 bring(SceneNode& n) {
        Camera* cam = Camera::main();
        auto* shape = n.getComponent<CollisionShape>();
        Vec3 w = shape && shape->tapBounds() ? shape->tapBounds()->center : n.position();
        Vec3 c = cam->node().position();
        cam->node().setPosition({w.x, c.y, c.z});
        frames();
        Vec3 s = cam->worldToScreen(w);
        return {s.x, s.y};
    }
    void pressOn(SceneNode& n) {
        Vec2 p = bring(n);
        press(p);
        release(p);
    }
    void pressOn(const std::string& path) { pressOn(at(path)); }
    long count(const std::string& clip) {
        auto s = audio().started();
        return std::count(s.begin(), s.end(), clip);
    }
    /// Frames until the scene changes or `limit` seconds of play have passed.
    void untilScene(const std::string& name, float limit) {
        for (float t = 0; t < limit && sceneName() != name; t += 1.0f / 60) frames();
    }
};

}  // namespace boo::test
