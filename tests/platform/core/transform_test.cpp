/*
 * Checks how a node's local pose and its world pose follow from each other when parents move,
 * turn, scale or change, and how rotations convert to angles and back. World values are compared
 * with a small tolerance because they pass through float rotations.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

using namespace boo;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ReparentKeepsWorldPoseAndAppendsAsLastChild) {
    Engine engine;
    SceneNode& shelf = engine.activeScene().createNode("Shelf");
    shelf.setPosition({2, 1, 0});
    shelf.setLocalEulerAngles({0, 0, 90});
    shelf.setLocalScale({2, 2, 1});
    // Takes index 0, so the cup has to show up as child 1.
    shelf.createChild("Point0");
    SceneNode& cup = engine.activeScene().createNode("Cup");
    cup.setPosition({3, 4, 0});
    cup.setLocalEulerAngles({0, 0, 30});
    // Keeping the world pose means new local values: the offset (1, 3) turned back by 90 degrees
    // and halved gives (1.5, -0.5), with a local angle of -60 and a scale of 0.5 in x and y.
    cup.setParent(&shelf);
    EXPECT_EQ(shelf.child(1), &cup);
    expectNear(cup.position(), {3, 4, 0});
    EXPECT_NEAR(cup.eulerAngles().z, 30, 1e-3);
    expectNear(cup.lossyScale(), {1, 1, 1});
    cup.setParent(nullptr);
    expectNear(cup.position(), {3, 4, 0});
    EXPECT_EQ(engine.activeScene().roots().back().get(), &cup);
}

TEST(Transform, EulerReadBackIsWrappedAndSurvivesRoundTrips) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Angles read back lie above -180 and up to 180, so 270 becomes -90 and -180 becomes 180.
    const Case cases[] = {
        {{0, 0, 270}, {0, 0, -90}}, {{0, 0, -180}, {0, 0, 180}},  {{0, 45, 0}, {0, 45, 0}},
        {{30, 0, 0}, {30, 0, 0}},   {{10, 20, 30}, {10, 20, 30}}, {{0, 0, 359.5f}, {0, 0, -0.5f}},
    };
    for (auto& c : cases) expectNear(Quat::euler(c.in).eulerAngles(), c.out, 1e-2f);
}

TEST(Transform, TurningAboutYForeshortensAlongX) {
    Engine engine;
    SceneNode& door = engine.activeScene().createNode("Door");
    door.setLocalEulerAngles({0, 60, 0});
    Vec3 edge = door.transformPoint({1, 0, 0});
    // cos 60° = 0.5, while a point on the y axis stays put.
    EXPECT_NEAR(edge.x, 0.5f, 1e-4);
    EXPECT_NEAR(door.transformPoint({0, 1, 0}).y, 1.0f, 1e-4);
}

TEST(Transform, ChildFollowsParentMovesAndRefusesCycles) {
    Engine engine;
    SceneNode& a = engine.activeScene().createNode("A");
    SceneNode& b = a.createChild("B");
    b.setLocalPosition({1, 0, 0});
    a.setPosition({5, 5, 0});
    expectNear(b.position(), {6, 5, 0});
    // b is already a child of a, so accepting this would close a loop with no root.
    a.setParent(&b);  // refused
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, QuatSlerpClampsItsFraction) {
    Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 0, 90);
    EXPECT_NEAR(Quat::slerp(a, b, 0.5f).eulerAngles().z, 45, 1e-3);
    // Fractions past either end act as 1 and 0 instead of turning further.
    EXPECT_NEAR(Quat::slerp(a, b, 7).eulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(Quat::slerp(a, b, -1).eulerAngles().z, 0, 1e-3);
}

}  // namespace
