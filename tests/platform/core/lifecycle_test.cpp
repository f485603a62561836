/*
 * Pins down the order in which scripts receive their lifecycle callbacks and how nodes, handles
 * and scenes behave when they are destroyed or replaced. Probe scripts append entries such as
 * "A:awake" to one shared journal, and tests clear it just before the step of interest so that a
 * whole-list comparison also catches extra or repeated calls. Awake and enable come when a node
 * goes live, start and update only from engine.frame. Scene changes go through loadNow, or through
 * requestLoad followed by a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "probe.hpp"

using namespace boo;
using boo::test::journal;
using boo::test::Probe;

namespace {

constexpr float kDt = 1.0f / 60;

struct Lifecycle : ::testing::Test {
    Engine engine;
    // The journal is reached through a free function and outlives the fixture, so entries left by
    // an earlier test would spoil the next one.
    void SetUp() override { journal().clear(); }

    // Builds "A" (with child "B") in a scene that is not live, then brings it to life.
    void loadTwoNodeScene(bool childActive) {
        auto scene = std::make_unique<Scene>("Test");
        SceneNode& a = scene->createNode("A");
        a.addComponent<Probe>();
        SceneNode& b = a.createChild("B");
        b.addComponent<Probe>();
        // Set before the scene goes live, so an inactive child has not been woken when the test
        // begins.
        b.setActive(childActive);
        EXPECT_TRUE(journal().empty()) << "building a scene must call no lifecycle moment";
        engine.replaceScene(std::move(scene));
    }
};

// Awake and enable come in pairs, parent before child, inside replaceScene itself. The frame then
// finishes all starts before the first update, so an update can count on other scripts having
// started.
TEST_F(Lifecycle, LoadRunsAwakeAndEnableOfEveryScriptBeforeAnyStartAndStartsBeforeUpdates) {
    loadTwoNodeScene(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable"}));
    journal().clear();
    engine.frame(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:start", "B:start", "A:update", "B:update"}));
}

TEST_F(Lifecycle, InactiveNodeDefersEverythingUntilFirstActivated) {
    loadTwoNodeScene(false);
    engine.frame(kDt);
    journal().clear();
    SceneNode* b = engine.activeScene().findPath("A/B");
    ASSERT_NE(b, nullptr);
    b->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:awake", "B:enable"}));
    journal().clear();
    // The late B:start still comes ahead of A:update, although A has been running since the
    // previous frame.
    engine.frame(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:start", "A:update", "B:update"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndReactivationDoesNotAwakeAgain) {
    loadTwoNodeScene(true);
    engine.frame(kDt);
    journal().clear();
    SceneNode* a = engine.activeScene().findPath("A");
    a->setActive(false);
    a->setActive(true);
    // Both directions go parent first. There is no second awake and, with no frame run, no start
    // either.
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:disable", "B:disable", "A:enable", "B:enable"}));
}

TEST_F(Lifecycle, DisabledScriptGetsNoStartOrUpdateAndTogglingFiresHooks) {
    SceneNode& n = engine.activeScene().createNode("N");
    auto& p = n.addComponent<Probe>();
    // Awake and enable already ran inside addComponent, so disabling adds its hook but cannot undo
    // them. Start stays owed until the script is enabled again.
    p.setEnabled(false);
    engine.frame(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:awake", "N:enable", "N:disable"}));
    journal().clear();
    p.setEnabled(true);
    engine.frame(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:enable", "N:start", "N:update"}));
}

TEST_F(Lifecycle, DestroyStopsCallbacksAtOnceAndRemovesTheNodeAtTheFramesEnd) {
    SceneNode& n = engine.activeScene().createNode("N");
    n.addComponent<Probe>();
    n.createChild("C").addComponent<Probe>();
    engine.frame(kDt);
    // A Ref notices the destruction while a raw pointer would not, so the test uses one to ask
    // about the node afterwards.
    Ref<SceneNode> ref(&n);
    journal().clear();
    n.destroy();
    EXPECT_FALSE(ref) << "a destroyed node reads empty at once";
    EXPECT_EQ(engine.find("N"), nullptr);
    engine.frame(kDt);
    // The child is torn down after its parent, with disable before destroy for each. No update
    // appears, though a frame ran after the call.
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:disable", "N:destroy", "C:disable", "C:destroy"}));
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(Lifecycle, ScriptAddedAtRunTimeStartsBeforeItsFirstUpdate) {
    SceneNode& n = engine.activeScene().createNode("N");
    engine.frame(kDt);
    n.addComponent<Probe>();
    // On a live node these two hooks run inside addComponent, before it returns; start waits for
    // the next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:awake", "N:enable"}));
    engine.frame(kDt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:awake", "N:enable", "N:start", "N:update"}));
}

TEST_F(Lifecycle, RemovedComponentGetsItsHooksAtOnce) {
    SceneNode& n = engine.activeScene().createNode("N");
    auto& p = n.addComponent<Probe>();
    engine.frame(kDt);
    journal().clear();
    n.removeComponent(p);
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:disable", "N:destroy"}));
    EXPECT_EQ(n.getComponent<Probe>(), nullptr);
    engine.frame(kDt);
    // The extra frame shows that immediate removal leaves nothing behind to fire the hooks again.
    EXPECT_EQ(journal(), (std::vector<std::string>{"N:disable", "N:destroy"}));
}

// A singleton that removes a duplicate of itself on creation, as the music node does.
struct Single : Script {
    // A Ref reads empty once its node is gone, so a later instance can take over instead of
    // mistaking a dead one for a rival.
    static inline Ref<Single> instance;
    void awake() override {
        if (instance && instance.get() != this) {
            // The return matters: without it the duplicate would go on to replace the instance and
            // mark its own node as a survivor.
            node().destroy();
            return;
        }
        instance = this;
        node().markSurvive();
    }
};

TEST_F(Lifecycle, SceneChangeEmptiesHandlesKeepsSurvivorsAndFlushesDuplicatesBeforeFirstFrames) {
    // The static outlives any one engine, so it is cleared before this test's first scene is
    // built.
    Single::instance.reset();
    auto build = [](const std::string& name) {
        // Both scenes get the same content, so loading "Two" brings a second Music node that must
        // give way to the survivor.
        auto s = std::make_unique<Scene>(name);
        s->createNode("Music").addComponent<Single>();
        s->createNode("Thing").addComponent<Probe>();
        return SceneBuildResult{std::move(s), ""};
    };
    engine.setSceneFactory(build);
    ASSERT_TRUE(engine.loadNow("One"));
    engine.frame(kDt);
    Ref<SceneNode> thing(engine.find("Thing"));
    SceneNode* music = engine.find("Music");
    ASSERT_TRUE(thing);
    engine.requestLoad("Two");
    EXPECT_TRUE(thing) << "a load waits for the end of the frame";
    // The requested load is carried out within this frame, which also clears away the duplicate
    // before the checks below.
    engine.frame(kDt);
    EXPECT_EQ(engine.activeScene().name(), "Two");
    EXPECT_FALSE(thing) << "references into the old scene read empty";
    // Comparing addresses tells the original node from a new one with the same name. The pointer
    // stays valid because that node was marked to survive.
    EXPECT_EQ(engine.find("Music"), music) << "the surviving node, not the new duplicate";
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
    for (auto& r : engine.activeScene().roots()) EXPECT_NE(r->name(), "Music");
}

// A null scene in the build result means failure. loadNow then returns false, passes the message
// on and leaves the current scene in place.
TEST_F(Lifecycle, BrokenSceneKeepsTheOldOneAndReportsWhy) {
    engine.setSceneFactory([](const std::string&) { return SceneBuildResult{nullptr, "scenes/X.json: bad"}; });
    engine.activeScene().createNode("Old");
    std::string err;
    EXPECT_FALSE(engine.loadNow("X", &err));
    EXPECT_EQ(err, "scenes/X.json: bad");
    EXPECT_NE(engine.find("Old"), nullptr);
}

// A script fault is logged and ends only that callback.
struct Faulty : Script {
    // The script opts in to per-frame updates here, as update() is what the test needs to be
    // called.
    Faulty() { wantsUpdate(); }
    int updates = 0;
    void update() override {
        // Counted before the throw, so the total shows that the script is called again in the
        // frame after a fault.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(Lifecycle, AScriptFaultDoesNotStopTheFrame) {
    auto& f = engine.activeScene().createNode("F").addComponent<Faulty>();
    // Created after the faulty node, so in creation order its update comes after the throw and
    // would be lost if the fault ended the frame.
    engine.activeScene().createNode("P").addComponent<Probe>();
    engine.frame(kDt);
    engine.frame(kDt);
    EXPECT_EQ(f.updates, 2);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "P:update"), 2);
}

}  // namespace
