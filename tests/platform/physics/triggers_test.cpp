/*
 * Checks when trigger contacts begin, last and end, and who is told. A Recorder script on a node
 * writes each callback as a line into the shared log, and the tests take that log after running
 * frames and compare it whole, so order and repeats count as well as content. Contacts are worked
 * out in fixed steps, so frame lengths are given in parts of a step to choose whether a step runs.
 * Contacts can also end without a step, when a shape is freed or its scene leaves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.hpp"

using namespace boo;
using boo::test::PhysicsFixture;
using Names = std::vector<std::string>;

namespace {

constexpr float kStep = Engine::kFixedStep;

/// Writes "Node enter Other" lines, and may act from inside a callback.
struct Recorder : Script {
    // Must be set before the first callback, since note() writes through it unchecked; listen()
    // does this. The deltas pointer may stay null.
    Names* log = nullptr;
    std::vector<float>* deltas = nullptr;
    std::function<void(CollisionShape&)> onEnter;

    void onTriggerEnter(CollisionShape& other) override {
        note("enter", other);
        // Runs after the line is logged, so the log keeps the enter even when the action destroys
        // or deactivates a node.
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(CollisionShape& other) override { note("stay", other); }
    void onTriggerExit(CollisionShape& other) override { note("exit", other); }
    void note(const char* what, CollisionShape& other) {
        log->push_back(node().name() + " " + what + " " + other.node().name());
        if (deltas) deltas->push_back(boo::deltaTime());
    }
};

struct Triggers : PhysicsFixture {
    Names log;
    // Only nodes given a Recorder appear as the first name in a line; a shape without one still
    // shows up as the other side.
    Recorder& listen(CollisionShape& s) {
        auto& r = s.node().addComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // Empties the log as it returns it, so each expectation covers just the callbacks since the
    // last take.
    Names take() { return std::exchange(log, {}); }
};

TEST_F(Triggers, EnterThenStayFromTheNextStepThenExitToBothSides) {
    CollisionShape& area = box("Area", {0, 0}, {2, 2}, true);
    CollisionShape& cup = box("Cup", {5, 0}, {1, 1});
    listen(area);
    std::vector<float> deltas;
    // Only the Cup records times: one enter and two stays give the three entries checked below.
    listen(cup).deltas = &deltas;

    engine.frame(kStep);
    EXPECT_TRUE(take().empty());
    cup.node().setPosition({0.5f, 0, 0});
    engine.frame(kStep);
    EXPECT_EQ(take(), (Names{"Area enter Cup", "Cup enter Area"}));
    engine.frame(0.05f);  // two steps, a little left over
    EXPECT_EQ(take(), (Names{"Area stay Cup", "Cup stay Area", "Area stay Cup", "Cup stay Area"}));
    EXPECT_EQ(deltas, (std::vector<float>{kStep, kStep, kStep})) << "callbacks see the step's time";
    EXPECT_FLOAT_EQ(boo::deltaTime(), 0.05f) << "and the frame's time again after them";
    cup.node().setPosition({5, 0, 0});
    // The rest of the 0.05 s frame plus this half step makes one whole step, which finds the Cup
    // gone and sends the exits with no further stay.
    engine.frame(kStep * 0.5f);  // completes the left-over step
    EXPECT_EQ(take(), (Names{"Area exit Cup", "Cup exit Area"}));
    engine.frame(kStep);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, OnlyPairsWithATriggerOnDifferentNodesInPairOrderExitsFirst) {
    CollisionShape& a = box("A", {0, 0}, {2, 2}, true);
    box("Solid1", {0, 0}, {1, 1});
    box("Solid2", {0.2f, 0}, {1, 1});  // two solids overlap each other: no contact
    CollisionShape& b = box("B", {10, 0}, {2, 2}, true);
    // One of B's two shapes is a trigger and they overlap, but both sit on the same node, so they
    // never form a pair.
    b.node().addComponent<CollisionShape>().size = {1, 1};  // B's own second shape: no contact with B
    for (auto* s : {&a, &b}) listen(*s);
    listen(*engine.activeScene().findPath("Solid1")->getComponent<CollisionShape>());

    engine.frame(kStep);
    // Solid2 has no Recorder, so its own enter is not in the log.
    EXPECT_EQ(take(), (Names{"A enter Solid1", "Solid1 enter A", "A enter Solid2"}));
    // A leaves the solids for B: the exits come before the enter of the same step.
    a.node().setPosition({10, 0, 0});
    engine.frame(kStep);
    EXPECT_EQ(take(), (Names{"A exit Solid1", "Solid1 exit A", "A exit Solid2", "A enter B", "B enter A", "A enter B",
                             "B enter A"}))
        << "A meets both of B's shapes; B's second shape names the same node";
    // Both are A with a shape of B; the overlapping solids do not count as a contact.
    EXPECT_EQ(physics.contactCount(), 2u);
}

TEST_F(Triggers, DeactivatingOrDestroyingFromACallbackNeverCrashesAndExitsOnce) {
    CollisionShape& area = box("Area", {0, 0}, {4, 4}, true);
    CollisionShape& ghost = box("Ghost", {0, 0}, {1, 1});
    CollisionShape& bat = box("Bat", {1, 0}, {1, 1});
    Recorder& areaRec = listen(area);
    listen(ghost);
    listen(bat);
    Ref<SceneNode> batNode = &bat.node();
    areaRec.onEnter = [&](CollisionShape& other) {
        // The Ghost goes inactive in the middle of the step, yet its own enter from this step is
        // still delivered. Its exit waits for the next step.
        if (other.node().name() == "Ghost") other.node().setActive(false);
        if (other.node().name() == "Bat") other.node().destroy();
    };
    engine.frame(kStep);
    // The Bat's own scripts die with it before they hear their enter; its exit goes
    // to the Area when it is freed at the end of the frame.
    EXPECT_EQ(take(), (Names{"Area enter Ghost", "Ghost enter Area", "Area enter Bat", "Area exit Bat"}));
    EXPECT_FALSE(batNode) << "destroyed from inside the callback";

    engine.frame(kStep);
    EXPECT_EQ(take(), (Names{"Area exit Ghost", "Ghost exit Area"})) << "the inactive Ghost still hears its exit";
    engine.frame(kStep);
    EXPECT_TRUE(take().empty());

    // Without this the Area would switch the Ghost off again on its next enter, and no stay would
    // follow.
    areaRec.onEnter = nullptr;
    ghost.node().setActive(true);
    engine.frame(kStep);
    engine.frame(kStep);
    EXPECT_EQ(take(), (Names{"Area enter Ghost", "Ghost enter Area", "Area stay Ghost", "Ghost stay Area"}));
}

TEST_F(Triggers, AShapeThatGoesAwayTellsTheOtherSideAsItIsFreed) {
    CollisionShape& area = box("Area", {0, 0}, {2, 2}, true);
    CollisionShape& cup = box("Cup", {0, 0}, {1, 1});
    CollisionShape& lid = box("Lid", {0, 0}, {1, 1});
    listen(area);
    listen(cup);
    engine.frame(kStep);
    take();

    cup.node().destroy();
    // Lid loses only its shape and its node lives on, while Cup goes with its whole node; the Area
    // is told once for each.
    lid.node().removeComponent(lid);
    engine.frame(kStep * 0.5f);  // no step runs this frame: the destructors tell
    // The Cup has a Recorder but logs no exit of its own: only the side that remains is told.
    EXPECT_EQ(take(), (Names{"Area exit Cup", "Area exit Lid"}));
    EXPECT_EQ(physics.contactCount(), 0u);
    // A full step now runs and must not report the same exits a second time.
    engine.frame(kStep);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, ScenesLeavingEndTheirContactsWithSurvivors) {
    CollisionShape& keeper = box("Keeper", {0, 0}, {2, 2}, true);
    keeper.node().markSurvive();
    CollisionShape& cup = box("Cup", {0, 0}, {1, 1});
    CollisionShape& other = box("Other", {0, 0}, {1, 1}, true);
    listen(keeper);
    listen(cup);
    listen(other);
    engine.frame(kStep);
    take();
    engine.replaceScene(std::make_unique<Scene>("Next"));
    // Read straight after the call, with no frame between. Cup and Other also touched each other,
    // but both leave, so neither logs a line.
    EXPECT_EQ(take(), (Names{"Keeper exit Cup", "Keeper exit Other"}));
    EXPECT_EQ(physics.contactCount(), 0u);
    engine.frame(kStep);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, StepsFollowGameTimeAndStopAtTimeScaleZero) {
    CollisionShape& area = box("Area", {0, 0}, {2, 2}, true);
    box("Cup", {0, 0}, {1, 1});
    listen(area);
    engine.frame(kStep);
    EXPECT_EQ(take(), (Names{"Area enter Cup"}));

    engine.setTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60);
    EXPECT_TRUE(take().empty());

    engine.setTimeScale(1);
    for (int i = 0; i < 6; ++i) engine.frame(1.0f / 60);  // 0.1 s: five steps
    // The Area alone listens and has one contact, so each step adds one line and the log's size is
    // the number of steps.
    EXPECT_EQ(take().size(), 5u);

    engine.setTimeScale(3);
    engine.frame(0.1f);  // 0.3 s of game time, but no more than five steps a frame
    // If 0.1 s holds five steps, 0.3 s holds about fifteen; the rest are dropped.
    EXPECT_EQ(take().size(), static_cast<std::size_t>(Physics::kMaxStepsPerFrame));
    engine.setTimeScale(1);
    engine.frame(kStep);
    // Two allows for this frame's own step and one made up from a left-over part of a step; a kept
    // backlog would give more.
    EXPECT_LE(take().size(), 2u) << "the dropped time is not run later";
}

}  // namespace
