/*
 * Drives an arm of bones and a rope of points through whole engine frames and checks where the
 * nodes end up. Each fixture builds its nodes in a new Engine; a test then moves the target or the
 * anchor, runs a frame and reads world positions. Nothing calls the chain components directly, so
 * their work has to be finished by the time the frame returns.
 */
#include "platform/anim/ik.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {
namespace {

class IkTest : public ::testing::Test {
protected:
    Engine engine;
    SceneNode& base = engine.activeScene().createNode("Arm");
    SceneNode& elbow = base.createChild("Elbow");
    SceneNode& hand = elbow.createChild("Hand");
    SceneNode& goal = engine.activeScene().createNode("Target");
    IkChain* chain = nullptr;

    void SetUp() override {
        elbow.setLocalPosition({1, 0, 0});
        hand.setLocalPosition({1, 0, 0});
        chain = &base.addComponent<IkChain>();
        chain->target = &goal;
        // Bones run from root to tip. At rest each offset is 1 along x, so the hand lies at (2, 0,
        // 0) and the arm can reach 2 units.
        chain->bones = {&base, &elbow, &hand};
        chain->iterations = 20;
    }
};

TEST_F(IkTest, ArmReachesATargetWithinReachTurningAboutZOnly) {
    // The target is sqrt(0.36 + 1.44) ≈ 1.34 from the base, inside the reach of 2, so the hand can
    // land on it.
    goal.setPosition({0.6f, 1.2f, 0});
    engine.frame(0.1f);
    EXPECT_NEAR(Vec3::distance(hand.position(), goal.position()), 0, 0.01f);
    for (SceneNode* b : {&base, &elbow}) {
        EXPECT_NEAR(b->eulerAngles().x, 0, 1e-3f);
        EXPECT_NEAR(b->eulerAngles().y, 0, 1e-3f);
    }
    EXPECT_NEAR(Vec3::distance(elbow.position(), base.position()), 1, 1e-4f);  // bones keep their length
}

TEST_F(IkTest, ArmStretchesTowardATargetOutOfReach) {
    goal.setPosition({0, -5, 0});
    // At distance 5 the target cannot be reached, so the arm ends up straight and pointing down,
    // with the hand 1 + 1 = 2 below the base.
    engine.frame(0.1f);
    EXPECT_NEAR(hand.position().x, 0, 0.01f);
    EXPECT_NEAR(hand.position().y, -2, 0.01f);
}

TEST_F(IkTest, MissingTargetLeavesTheArmAlone) {
    goal.destroy();
    engine.frame(0.1f);
    EXPECT_EQ(hand.position(), (Vec3{2, 0, 0}));
}

class RopeTest : public ::testing::Test {
protected:
    Engine engine;
    SceneNode& anchor = engine.activeScene().createNode("Anchor");
    DistanceChain* rope = nullptr;
    std::vector<SceneNode*> pts;

    void SetUp() override {
        rope = &engine.activeScene().createNode("Thread").addComponent<DistanceChain>();
        for (int i = 0; i < 5; ++i) {
            SceneNode& p = engine.activeScene().createNode("P" + std::to_string(i));
            p.setPosition({0, -0.2f * static_cast<float>(i), 0});  // slack: closer than a segment
            pts.push_back(&p);
            rope->points.push_back(&p);
        }
        rope->anchor = &anchor;
        rope->segmentLength = 0.5f;
    }
    float longestSegment() const {
        float m = 0;
        for (std::size_t i = 1; i < pts.size(); ++i)
            m = std::max(m, Vec3::distance(pts[i]->position(), pts[i - 1]->position()));
        return m;
    }
};

TEST_F(RopeTest, PointsTrailTheAnchorWithinTheirSegmentLength) {
    // A small move takes up slack: points still within reach do not move.
    anchor.setPosition({0.1f, 0, 0});
    engine.frame(0.1f);
    EXPECT_EQ(pts[0]->position(), (Vec3{0.1f, 0, 0}));
    // This point is about 0.22 from the moved anchor, under the 0.5 limit, so it is not pulled.
    EXPECT_EQ(pts[1]->position(), (Vec3{0, -0.2f, 0}));
    anchor.setPosition({3, 0, 0});
    engine.frame(0.1f);
    EXPECT_EQ(pts[0]->position(), (Vec3{3, 0, 0}));
    // Four segments of 0.5 let the last point trail at most 2 behind the anchor at x = 3, which
    // puts it at x = 1 or beyond.
    EXPECT_GT(pts[4]->position().x, 1);  // dragged along
    EXPECT_LE(longestSegment(), 0.5f + 1e-4f);
}

TEST_F(RopeTest, PinnedEndStaysWhereScriptsPutIt) {
    rope->pinLast = true;
    anchor.setPosition({0, 0, 0});
    // The pinned end is about 1.8 from the anchor, less than the 2 units of rope, so both ends can
    // hold while every segment keeps its limit.
    pts[4]->setPosition({1.5f, -1.0f, 0});
    engine.frame(0.1f);
    EXPECT_EQ(pts[0]->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(pts[4]->position(), (Vec3{1.5f, -1.0f, 0}));
    EXPECT_LE(longestSegment(), 0.5f + 1e-3f);
}

}  // namespace
}  // namespace boo
