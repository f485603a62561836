/*
 * Checks how a collision shape derives its world geometry from its fields and its node: turning
 * about Y, mirrored and uneven scale, convex hulls, and fitting to a sprite on the same node.
 * Several tests ask both the shape, through containsPoint, and the physics queries, since the two
 * have to agree on what is inside. The last test needs no engine: it reads and writes the shape
 * kind as JSON through the registry's field description.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"

using namespace boo;
using boo::test::PhysicsFixture;

namespace {

using Shapes = PhysicsFixture;

TEST_F(Shapes, TurningAboutYNarrowsABoxUntilEdgeOnItHoldsNothing) {
    CollisionShape& door = box("Door", {0, 0}, {2, 1});
    door.node().setEulerAngles({0, 60, 0});
    Bounds b = door.worldBounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f) << "2 wide at 60 degrees shows 2·cos 60";
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    // The turned box reaches 0.5 to either side, so 0.45 is inside and 0.6 is outside, though the
    // unturned box would reach 1.
    EXPECT_TRUE(door.containsPoint({0.45f, 0.4f}));
    EXPECT_FALSE(door.containsPoint({0.6f, 0}));
    EXPECT_EQ(physics.overlapPoint({0.6f, 0}).size(), 0u) << "queries see the narrowed box, not the sprite's width";

    door.node().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(door.degenerate());
    EXPECT_FALSE(door.containsPoint({0, 0}));
    // The circle and the ray below both cross the spot where the door stands edge-on, so empty
    // results mean that a degenerate shape is left out of the queries.
    EXPECT_TRUE(physics.overlapCircle({0, 0}, 1).empty());
    EXPECT_TRUE(physics.raycastAll({-5, 0}, {1, 0}).empty());
}

// A row of the test table. The node sits at the origin, so p is both a world point and an offset
// from the node.
struct PointCase {
    const char* what;
    ShapeKind kind;
    Vec3 scale;
    Vec2 p;
    bool inside;
};

TEST_F(Shapes, ContainsPointIncludesEdgesForEveryKindAndMirroring) {
    // A 2×1 box, a circle of radius 0.5, and a polygon given with a notch, on a node at
    // the origin under the case's scale.
    const PointCase cases[] = {
        {"box right edge", ShapeKind::Box, {1, 1, 1}, {1, 0}, true},
        {"box corner", ShapeKind::Box, {1, 1, 1}, {1, 0.5f}, true},
        {"box just outside", ShapeKind::Box, {1, 1, 1}, {1.001f, 0}, false},
        {"mirrored box inside", ShapeKind::Box, {-1, 1, 1}, {0.9f, 0.4f}, true},
        {"mirrored box outside", ShapeKind::Box, {-1, 1, 1}, {0, 0.6f}, false},
        {"scaled box", ShapeKind::Box, {2, 1, 1}, {1.9f, 0}, true},
        {"circle rim", ShapeKind::Circle, {1, 1, 1}, {0.5f, 0}, true},
        {"circle outside", ShapeKind::Circle, {1, 1, 1}, {0.36f, 0.36f}, false},
        {"circle takes the larger scale", ShapeKind::Circle, {1, 3, 1}, {1.4f, 0}, true},
        {"polygon hull fills the notch", ShapeKind::Polygon, {1, 1, 1}, {0.7f, 0.7f}, true},
        {"polygon vertex", ShapeKind::Polygon, {1, 1, 1}, {1, 0}, true},
        {"polygon outside", ShapeKind::Polygon, {1, 1, 1}, {0.9f, 0.9f}, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode& n = engine.activeScene().createNode(c.what);
        n.setLocalScale(c.scale);
        auto& s = n.addComponent<CollisionShape>();
        // The fields for the three kinds are filled in whatever the row, and the kind decides
        // which of them count.
        s.shape = c.kind;
        s.size = {2, 1};
        // The circle rows follow from this: (0.36, 0.36) gives 0.2592, just over 0.25, so it is
        // outside although within the bounding square. Under scale (1, 3) the radius becomes 0.5 ·
        // 3 = 1.5, which takes in x = 1.4.
        s.radius = 0.5f;
        // Not convex (the notch at (0.5, 0.5)): the shape is its convex hull.
        s.points = {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}};
        s.refresh();
        // For the polygon rows, the hull edge across the notch runs from (1, 0.5) to (0.5, 1),
        // where x + y = 1.5. (0.7, 0.7) adds up to 1.4 and is inside; (0.9, 0.9) adds up to 1.8
        // and is outside.
        EXPECT_EQ(s.containsPoint(c.p), c.inside);
        EXPECT_EQ(physics.overlapPointFirst(c.p) == &s, c.inside);
        n.destroy();
        // A destroyed node stays in memory until the frame ends; running one here frees it before
        // the next row puts its shape in the same place.
        engine.frame(1.0f / 60);
    }
}

TEST_F(Shapes, DisabledInactiveAndTooManyCornersContainNothing) {
    CollisionShape& s = box("S", {0, 0}, {1, 1});
    EXPECT_TRUE(s.containsPoint({0, 0}));
    s.setEnabled(false);
    EXPECT_FALSE(s.containsPoint({0, 0}));
    s.setEnabled(true);
    s.node().setActive(false);
    EXPECT_FALSE(s.containsPoint({0, 0}));
    s.node().setActive(true);

    s.shape = ShapeKind::Polygon;
    s.points.clear();
    for (int i = 0; i < 9; ++i) {
        // Points spaced evenly on a circle are all corners of their hull, so none drops out and
        // the count stays at nine, one over Box2D's limit of eight.
        float a = i * 2 * kPi / 9;
        s.points.push_back({std::cos(a), std::sin(a)});
    }
    EXPECT_FALSE(s.containsPoint({0, 0})) << "nine hull corners do not fit a Box2D polygon";
    // The corners from 0 to 280 degrees remain. The gap left is 80 degrees, less than half a turn,
    // so the hull still holds the origin.
    s.points.resize(8);
    EXPECT_TRUE(s.containsPoint({0, 0})) << "a direct field write is seen by the shape's own tests";
}

TEST_F(Shapes, UnsizedBoxFitsTheSpriteItIsAddedBeside) {
    // Static because the sprite views keep a pointer to it, and the fixture's engine is destroyed
    // after the locals of this test.
    static Sprite art;
    art.width = 200;
    art.height = 100;
    art.pivot = {0, 0};  // bottom-left: the rectangle runs from the node to (2, 1)
    SceneNode& n = engine.activeScene().createNode("Cup");
    n.setPosition({3, 0, 0});
    n.addComponent<SpriteView>().sprite = &art;
    auto& fitted = n.addComponent<CollisionShape>();
    // Here 200 by 100 pixels become 2 by 1 units. With the pivot at the bottom left, the centre
    // lies half the size away from the node, at (1, 0.5).
    EXPECT_EQ(fitted.size, (Vec2{2, 1}));
    EXPECT_EQ(fitted.offset, (Vec2{1, 0.5f}));
    EXPECT_TRUE(fitted.enabled());
    EXPECT_FALSE(fitted.isTrigger);
    // The node is at x = 3, so the fitted box runs from 3 to 5.
    EXPECT_TRUE(fitted.containsPoint({4.9f, 0.9f}));
    EXPECT_FALSE(fitted.containsPoint({2.9f, 0.5f}));

    // Scene data that sizes the box is kept; a scene builds nodes before they wake.
    auto scene = std::make_unique<Scene>("Load");
    SceneNode& m = scene->createNode("Plate");
    m.addComponent<SpriteView>().sprite = &art;
    auto& sized = m.addComponent<CollisionShape>();
    sized.size = {0.5f, 0.5f};
    auto& round = m.addComponent<CollisionShape>();
    round.shape = ShapeKind::Circle;
    // The fields were filled in before this call brings the scene to life, so fitting has to
    // notice the given size and leave it alone.
    engine.replaceScene(std::move(scene));
    EXPECT_EQ(sized.size, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sized.offset, (Vec2{0, 0}));
    EXPECT_EQ(round.shape, ShapeKind::Circle);
    // A circle is not fitted: its size stays zero although a sprite is on the same node.
    EXPECT_EQ(round.size, (Vec2{0, 0}));
}

// A load context that resolves no node names, which is enough for a field whose value does not
// refer to another node.
struct NoContext : LoadContext {
    SceneNode node{"Self"};
    SceneNode* resolveNode(std::string_view) override { return nullptr; }
    SceneNode& self() override { return node; }
};

TEST(ShapeData, ReadsKindsByNameAndRejectsUnknownOnes) {
    const TypeDesc* type = Registry::instance().find("CollisionShape");
    ASSERT_NE(type, nullptr);
    const FieldDesc* field = type->field("shape");
    ASSERT_NE(field, nullptr);
    for (const char* f : {"offset", "size", "radius", "points", "isTrigger"}) EXPECT_NE(type->field(f), nullptr) << f;

    CollisionShape s;
    NoContext ctx;
    std::string err;
    ASSERT_TRUE(field->read(s, Json("polygon"), ctx, err)) << err;
    EXPECT_EQ(s.shape, ShapeKind::Polygon);
    EXPECT_EQ(field->write(s), Json("polygon"));
    // An unknown name, a number instead of a string, and a known name with a capital letter:
    // matching is case-sensitive.
    for (Json bad : {Json("hexagon"), Json(1), Json("Box")}) {
        // Cleared so that the message from the previous bad value cannot satisfy the check below.
        err.clear();
        EXPECT_FALSE(field->read(s, bad, ctx, err)) << bad.dump();
        EXPECT_NE(err.find("expected \"box\", \"circle\" or \"polygon\""), std::string::npos) << err;
        EXPECT_EQ(s.shape, ShapeKind::Polygon) << "a failed read leaves the field as it was";
    }
}

}  // namespace
