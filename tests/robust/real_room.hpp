/*
 * Builds a test world on a named scene and lets tests find a node, work out where on the screen to
 * touch it and see whether it is on the drag layer. Screen points come from the main camera as it
 * stands at the call, so a stored one goes stale once the camera moves.
 */
#pragma once
// A real room scene, loaded as the game loads it, with the app-wide flags fresh.

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

struct RealRoom : World {
    explicit RealRoom(const char* scene, RuntimeOptions o = sized()) : World(std::move(o)) {
        EXPECT_TRUE(engine.loadNow(scene)) << scene;
        frames(2);
    }
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        return o;
    }
    // A miss is noted as a failure but still returns null, so a caller must check before using the
    // node.
    SceneNode* named(const char* name) {
        SceneNode* n = engine.find(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    // A node without a shape falls back to its own position.
    Vec2 centreOf(SceneNode* n) {
        auto* shape = n->getComponent<CollisionShape>();
        return screenOf(shape ? shape->worldBounds().center : n->position());
    }
    static bool onDragLayer(SceneNode* n) {
        for (SpriteView* sv : n->getComponentsInChildren<SpriteView>(true))
            if (sv->sortingLayer == "Drag_Layer") return true;
        return false;
    }
};

}  // namespace boo::test
