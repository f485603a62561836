/*
 * Checks what the physics queries report for points, circles, shapes and rays, and in which order.
 * Each test places shapes through the fixture, asks straight away, mostly without running a frame,
 * and compares node names. Overlaps are expected in the order the shapes were created; rays sort
 * by distance first and fall back to creation order on a tie. Names and positions are chosen so
 * that a result sorted some other way would fail. Shapes that are disabled, inactive or destroyed
 * must drop out at once, and moved nodes must be found at their new place.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using namespace boo;
using boo::test::PhysicsFixture;
using Names = std::vector<std::string>;

namespace {

using Queries = PhysicsFixture;

TEST_F(Queries, OverlapsReportCreationOrderNotTreeOrder) {
    // Tree order A, B, C; shapes made C, A, B.
    SceneNode& a = engine.activeScene().createNode("A");
    SceneNode& b = engine.activeScene().createNode("B");
    SceneNode& c = engine.activeScene().createNode("C");
    // The pointer list sets the creation order C, A, B, while the nodes already stand in the tree
    // as A, B, C. The two orders differ, so the expectations can tell them apart.
    for (SceneNode* n : {&c, &a, &b}) n->addComponent<CollisionShape>().size = {2, 2};
    b.setPosition({0.5f, 0, 0});
    c.setPosition({-0.5f, 0, 0});
    CollisionShape& probe = box("Probe", {0, 0}, {0.2f, 0.2f});

    EXPECT_EQ(names(physics.overlapCircle({0, 0}, 0.1f)), (Names{"C", "A", "B", "Probe"}));
    EXPECT_EQ(names(physics.overlapPoint({0, 0})), (Names{"C", "A", "B", "Probe"}));
    EXPECT_EQ(physics.overlapPointFirst({0, 0}), c.getComponent<CollisionShape>());
    EXPECT_EQ(names(physics.overlapShape(probe)), (Names{"C", "A", "B"})) << "never itself";
    // A ends at x = 1, C at 0.5 and B at 1.5, so only B holds 1.4.
    EXPECT_EQ(names(physics.overlapPoint({1.4f, 0})), (Names{"B"}));
    EXPECT_EQ(physics.overlapPointFirst({9, 9}), nullptr);
}

TEST_F(Queries, OverlapShapeCountsTouchingEdgesAndFollowsTheProbeShape) {
    CollisionShape& left = box("Left", {0, 0}, {1, 1});
    // Spans x 0.5 to 1.5 and shares just the edge x = 0.5 with Left; sharing an edge counts as an
    // overlap.
    box("Touching", {1, 0}, {1, 1});
    box("Apart", {1.02f, 1.02f}, {1, 1});  // corner gap of 0.02 on both axes
    circle("Round", {0, 1.0f}, 0.55f);     // reaches 0.05 past the box's top edge
    EXPECT_EQ(names(physics.overlapShape(left)), (Names{"Touching", "Round"}));
    // The probe's own state matters too, not only that of the shapes it might meet.
    left.setEnabled(false);
    EXPECT_TRUE(physics.overlapShape(left).empty()) << "a disabled probe overlaps nothing";
}

TEST_F(Queries, RaysReportNearestFirstWithOriginInsideAtZeroAndTiesByCreation) {
    box("Far", {5000, 0}, {1, 1});  // rays have no length limit
    box("Twin2", {3, 0}, {1, 4});
    box("Around", {0, 0}, {1, 1});     // holds the origin
    box("Twin1", {3, 0.25f}, {1, 1});  // same entry edge x = 2.5 as Twin2, made later
    circle("Ring", {1.5f, 0}, 0.25f);
    box("Behind", {-3, 0}, {1, 1});

    // Distances come in world units whatever the direction's length: the Ring's near side is at
    // 1.5 - 0.25 = 1.25, not half of that for a direction of length 2. Behind lies on the line but
    // at negative x, so it must not appear.
    auto hits = physics.raycastAll({0, 0}, {2, 0});  // any length of direction
    Names order;
    for (auto& h : hits) order.push_back(h.shape->node().name());
    EXPECT_EQ(order, (Names{"Around", "Ring", "Twin2", "Twin1", "Far"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, (Vec2{0, 0}));
    EXPECT_NEAR(hits[1].distance, 1.25f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 1.25f, 1e-5f);
    // Exact equality is needed here: the tie falls to creation order only when both distances are
    // the same, and both boxes start at 3 - 0.5 = 2.5.
    EXPECT_EQ(hits[2].distance, hits[3].distance);
    EXPECT_NEAR(hits[2].distance, 2.5f, 1e-5f);
    // A float near 5000 has steps of about 0.0005, hence the wider tolerance.
    EXPECT_NEAR(hits[4].distance, 4999.5f, 1e-2f);

    // Diagonal, from outside everything.
    auto diag = physics.raycastAll({-1, -1}, {1, 1});
    ASSERT_FALSE(diag.empty());
    EXPECT_EQ(diag[0].shape->node().name(), "Around");
    // The ray enters Around at its corner (-0.5, -0.5), which is 0.5 away on both axes: sqrt(0.25
    // + 0.25) = 0.707.
    EXPECT_NEAR(diag[0].distance, std::sqrt(0.5f), 1e-5f);
}

TEST_F(Queries, ZeroLengthRayIsAPointQuery) {
    box("B", {0, 0}, {2, 2});
    box("A", {0.5f, 0}, {2, 2});
    box("Off", {5, 0}, {1, 1});
    // A zero direction cannot be normalised. The ray then reports the shapes holding its origin,
    // at distance 0 and in creation order, so B comes before A.
    auto hits = physics.raycastAll({0.9f, 0}, {0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].shape->node().name(), "B");
    EXPECT_EQ(hits[1].shape->node().name(), "A");
    for (auto& h : hits) {
        EXPECT_EQ(h.distance, 0.0f);
        EXPECT_EQ(h.point, (Vec2{0.9f, 0}));
    }
}

TEST_F(Queries, LayerMasksTestTheNodesLayer) {
    CollisionShape& item = box("Item", {0, 0}, {1, 1});
    item.node().setLayer(layers::InteractableObject);
    box("Wall", {0, 0}, {1, 1});
    LayerMask items = LayerMask::of(layers::InteractableObject);
    EXPECT_EQ(names(physics.overlapCircle({0, 0}, 0.1f, items)), (Names{"Item"}));
    // An empty mask matches no layer and so finds nothing; leaving the mask out finds both layers.
    EXPECT_EQ(names(physics.overlapCircle({0, 0}, 0.1f, LayerMask{0})), (Names{}));
    EXPECT_EQ(names(physics.overlapCircle({0, 0}, 0.1f)), (Names{"Item", "Wall"}));
    EXPECT_EQ(names(physics.overlapPoint({0, 0}, LayerMask::of(layers::Default))), (Names{"Wall"}));
    auto hits = physics.raycastAll({-5, 0}, {1, 0}, items);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].shape, &item);
}

TEST_F(Queries, DisabledInactiveAndDestroyedAreNeverReportedTriggersAre) {
    box("Plain", {0, 0}, {1, 1});
    box("Trigger", {0, 0}, {1, 1}, true);
    box("Disabled", {0, 0}, {1, 1}).setEnabled(false);
    box("Inactive", {0, 0}, {1, 1}).node().setActive(false);
    SceneNode& parent = engine.activeScene().createNode("Parent");
    SceneNode& child = parent.createChild("UnderInactive");
    child.addComponent<CollisionShape>().size = {1, 1};
    // The child is never switched off itself; it drops out because its parent is inactive.
    parent.setActive(false);
    box("Destroyed", {0, 0}, {1, 1}).node().destroy();  // still in memory until the frame ends

    const Names expected{"Plain", "Trigger"};
    EXPECT_EQ(names(physics.overlapCircle({0, 0}, 0.1f)), expected);
    EXPECT_EQ(names(physics.overlapPoint({0, 0})), expected);
    Names ray;
    for (auto& h : physics.raycastAll({-5, 0}, {1, 0})) ray.push_back(h.shape->node().name());
    EXPECT_EQ(ray, expected);

    engine.frame(1.0f / 60);
    // Only the parent is switched back on. Disabled and Inactive keep their own off state and stay
    // out, while the child returns after Plain and Trigger, which were made before it.
    parent.setActive(true);
    EXPECT_EQ(names(physics.overlapPoint({0, 0})), (Names{"Plain", "Trigger", "UnderInactive"}))
        << "a node that was inactive is reported once it is active";
}

TEST_F(Queries, MovesEarlierInTheFrameAreSeenAtOnce) {
    SceneNode& shelf = engine.activeScene().createNode("Shelf");
    SceneNode& cup = shelf.createChild("Cup");
    cup.addComponent<CollisionShape>().size = {1, 1};
    cup.setLocalPosition({1, 0, 0});
    EXPECT_EQ(names(physics.overlapPoint({1, 0})), (Names{"Cup"}));

    shelf.setPosition({10, 0, 0});  // the child moves with its parent
    // No frame runs between the move and the query, so the query itself has to see the parent's
    // new position.
    EXPECT_TRUE(physics.overlapPoint({1, 0}).empty());
    EXPECT_EQ(names(physics.overlapPoint({11, 0})), (Names{"Cup"}));
    auto hits = physics.raycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 1u);
    // The Cup is centred at 10 + 1 = 11 with half width 0.5, so the ray meets it at 10.5.
    EXPECT_NEAR(hits[0].distance, 10.5f, 1e-5f);

    // Far moves, many times over: the broad phase keeps up.
    for (int i = 0; i < 50; ++i) shelf.setPosition({-100.0f + 4 * i, 3, 0});
    // The last move puts the shelf at -100 + 4 * 49 = 96 and the Cup at 97.
    EXPECT_EQ(names(physics.overlapCircle({97, 3}, 0.1f)), (Names{"Cup"}));

    // Geometry written directly is seen after refresh().
    auto& s = *cup.getComponent<CollisionShape>();
    s.size = {4, 1};
    s.refresh();
    // At width 1 the Cup ended at x = 97.5; at width 4 it spans 95 to 99 and holds 98.5.
    EXPECT_EQ(names(physics.overlapPoint({98.5f, 3})), (Names{"Cup"}));
}

}  // namespace
