/*
 * Gives physics tests their own engine and short ways to place boxes and circles in its active
 * scene, so that shapes and contacts do not carry over between tests.
 */
#pragma once
// A live engine with helpers that put shapes on fresh root nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"

namespace boo::test {

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    // Has to stay below engine: members are initialised in declaration order, and this one is
    // taken from it.
    Physics& physics = engine.system<Physics>();

    CollisionShape& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        SceneNode& n = engine.activeScene().createNode(name);
        n.setPosition({at.x, at.y, 0});
        auto& s = n.addComponent<CollisionShape>();
        s.size = size;
        s.isTrigger = trigger;
        // The fields were written after the component was added, so refresh is what passes them on
        // to the queries.
        s.refresh();
        return s;
    }
    CollisionShape& circle(const std::string& name, Vec2 at, float r, bool trigger = false) {
        SceneNode& n = engine.activeScene().createNode(name);
        n.setPosition({at.x, at.y, 0});
        auto& s = n.addComponent<CollisionShape>();
        s.shape = ShapeKind::Circle;
        s.radius = r;
        s.isTrigger = trigger;
        s.refresh();
        return s;
    }
    // Keeps the order of its input, so callers can compare the order of results as well as their
    // members.
    static std::vector<std::string> names(const std::vector<CollisionShape*>& v) {
        std::vector<std::string> out;
        for (auto* s : v) out.push_back(s->node().name());
        return out;
    }
};

}  // namespace boo::test
