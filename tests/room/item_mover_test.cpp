// The item mover against a stand-in object that records what the mover asks of it.

#include "room/item_mover.hpp"

#include <gtest/gtest.h>

#include "platform/anim/animation_player.hpp"
#include "platform/physics/collision_shape.hpp"
#include "room_fixture.hpp"
#include "support/clips.hpp"

using namespace boo;

namespace {

using test::clipNamed;

// A draggable thing that writes down every call the mover makes on it.
class Recorder : public Holdable {
public:
    int order = 0;
    bool character = false;
    bool settlesAtOnce = false;  // its drop frees the press lock at once
    std::vector<std::string> calls;

    int GetHighestSortingOrderTapping() override { return order; }
    // Unless settlesAtOnce is set, the drop leaves the press lock held, and a later press in the
    // same test would be refused.
    void InteractedWith() override {
        calls.push_back("InteractedWith");
        if (settlesAtOnce) ItemMover::pressLock().release(node());
    }
    void StopLoopSound() override { calls.push_back("StopLoopSound"); }
    bool isCharacter() const override { return character; }
    void SetMyAnimationName(const AnimationClip& c) override { calls.push_back("SetMyAnimationName " + c.name); }
    void playPickUpSound() override { calls.push_back("sound"); }
    // Notes whether ChildOfPAO is still set at the moment of the call. The pick-up test sets it
    // and expects the plain entry, so the mover has to clear the flag before it calls this.
    void leavePlace() override { calls.push_back(ChildOfPAO ? "leavePlace in area" : "leavePlace"); }
    void closeOwnAreas() override { calls.push_back("closeOwnAreas"); }
    // Both events write into the same list as the direct calls, so one comparison checks the order
    // of them all.
    void awake() override {
        OnTouchDown.subscribe(OnTocuhStart([this] { calls.push_back("OnTouchDown"); }, this));
        OnTouchEnded.subscribe(OnTocuhEnded([this] { calls.push_back("OnTouchEnded"); }, this));
    }
};

// The code-built room (view 20 × 10, 50 px per unit) with an item mover whose
// stops are at x = ±8.
struct MoverRoom : test::Room {
    ItemMover* mover = nullptr;

    MoverRoom() {
        // Left over from another room: a new mover clears it.
        ItemMover::pressLock().take(engine.activeScene().createNode("ToyOfTheLastRoom"));
        SceneNode& m = engine.activeScene().createNode("ItemMover");
        mover = &m.addComponent<ItemMover>();
        test::tune(*mover).leftStop = &m.createChild("LeftStop");
        mover->def().leftStop->setPosition({-8, 0, 0});
        test::tune(*mover).rightStop = &m.createChild("RightStop");
        mover->def().rightStop->setPosition({8, 0, 0});
        frames();
    }
    // Gives the toy what a press needs to find it: the searched layer and a collision shape, by
    // default reaching 0.5 either side of pos. The order goes both to the sprite and to the value
    // the mover asks for, so the two agree.
    Recorder& toy(const std::string& name, Vec3 pos, int order = 0, Vec2 size = {1, 1}) {
        SceneNode& n = engine.activeScene().createNode(name);
        n.setPosition(pos);
        n.setLayer(layers::InteractableObject);
        n.addComponent<CollisionShape>().size = size;
        auto& sv = n.addComponent<SpriteView>();
        sv.sortingOrder = order;
        auto& r = n.addComponent<Recorder>();
        r.order = order;
        return r;
    }
    // World to screen for a camera at the origin: (2, 1) becomes (500 + 100, 250 + 50) = (600,
    // 300). It does not follow the camera, so once that has moved the argument is only a screen
    // place written in units.
    static Vec2 px(Vec3 w) { return {500 + 50 * w.x, 250 + 50 * w.y}; }
    void pressAt(Vec3 w) { press(px(w)); }
    void dragTo(Vec3 w) { drag(px(w)); }
    void liftAt(Vec3 w) { release(px(w)); }
    // Gives up quietly after 30 rounds, so an object that is never let go shows only in the checks
    // that follow.
    void untilReleased() {
        for (int i = 0; i < 30 && ItemMover::selectedItem(); ++i) frames();
    }
};

TEST(ItemMoverPickUp, LiftsTheObjectOutOfItsPlaceOntoTheDragLayer) {
    for (bool isCharacter : {false, true}) {
        SCOPED_TRACE(isCharacter ? "a character" : "a toy");
        MoverRoom r;
        EXPECT_FALSE(ItemMover::pressLock().held());
        EXPECT_EQ(ItemMover::instance().get(), r.mover);
        SceneNode& shelf = r.engine.activeScene().createNode("Shelf");
        // The shelf's scale of 2 makes the scale check below tell something: lifted off it, the
        // cup must have its originalScale of 1.5, not a size taken over from the parent.
        shelf.setLocalScale({2, 2, 1});
        Recorder& t = r.toy("Cup", {2, 1, 0}, 3);
        SceneNode& n = t.node();
        n.setParent(&shelf, true);
        t.character = isCharacter;
        t.ChildOfPAO = true;
        t.originalScale = {1.5f, 1.5f, 1};
        t.originalRotation = Quat::euler(0, 0, 20);
        SceneNode& glow = n.createChild("Glow");
        glow.setActive(false);
        t.ObjectToTurnOnTap = &glow;
        SceneNode& hidden = n.createChild("Hidden");
        hidden.addComponent<SpriteView>();
        hidden.setActive(false);
        auto& player = n.addComponent<AnimationPlayer>();
        player.clips = {clipNamed("Idle"), clipNamed("Walk")};
        r.frames();
        // Walk is playing before the press, so finding Idle afterwards proves that the pick-up
        // changed the state.
        player.play("Walk");

        // Pressed off centre, 0.2 right of and 0.1 above the cup at (2, 1). The grip is the
        // object's place minus the finger's, hence (-0.2, -0.1), and the cup itself must not jump
        // to the finger.
        r.pressAt({2.2f, 1.1f, 0});
        EXPECT_EQ(ItemMover::selectedItem().get(), &n);
        EXPECT_TRUE(ItemMover::pressLock().held());
        EXPECT_TRUE(CameraController::stop());
        EXPECT_EQ(n.parent(), nullptr);
        EXPECT_NEAR(n.position().x, 2, 1e-4);
        EXPECT_NEAR(n.position().y, 1, 1e-4);
        EXPECT_EQ(n.localScale(), Vec3(1.5f, 1.5f, 1));
        EXPECT_NEAR(n.localEulerAngles().z, 20, 1e-3);
        EXPECT_EQ(ItemMover::previousPosition(), n.position());
        EXPECT_TRUE(glow.activeSelf());
        EXPECT_FALSE(t.ChildOfPAO);
        EXPECT_EQ(n.getComponent<SpriteView>()->sortingLayer, "Drag_Layer");
        EXPECT_EQ(hidden.getComponent<SpriteView>()->sortingLayer, "Default") << "only active drawings";
        EXPECT_EQ(player.currentState(), "Idle");
        EXPECT_NEAR(r.mover->grabOffset().x, -0.2f, 1e-4);
        EXPECT_NEAR(r.mover->grabOffset().y, -0.1f, 1e-4);
        std::vector<std::string> expected{"sound", "OnTouchDown", "leavePlace", "closeOwnAreas", "StopLoopSound"};
        // A character is told its animation name before anything else; the rest of the order is
        // the same as for a toy.
        if (isCharacter) expected.insert(expected.begin(), "SetMyAnimationName Idle");
        EXPECT_EQ(t.calls, expected);
    }
}

TEST(ItemMoverPickUp, TheTopmostDraggableUnderTheFingerIsTaken) {
    struct Case {
        const char* what;
        int first, second;
        bool firstDraggable;
        const char* expected;  // nullptr: nothing
    } cases[] = {
        {"higher order wins", 3, 7, true, "Second"},
        {"the first reported wins a tie", 5, 5, true, "First"},
        {"a non-draggable one is passed over", 9, 2, false, "Second"},
        {"-100 is never taken", -100, -100, true, nullptr},
        {"just above -100 is", -100, -99, true, "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoverRoom r;
        r.toy("First", {0, 0, 0}, c.first).isAllowToDrag = c.firstDraggable;
        r.toy("Second", {0.5f, 0, 0}, c.second);
        r.frames();
        // First covers x from -0.5 to 0.5 and Second from 0 to 1, so a press at 0.25 is on both
        // and only the order and isAllowToDrag decide.
        r.pressAt({0.25f, 0, 0});
        if (c.expected) {
            ASSERT_TRUE(ItemMover::selectedItem());
            EXPECT_EQ(ItemMover::selectedItem()->name(), c.expected);
        } else {
            EXPECT_FALSE(ItemMover::selectedItem());
            EXPECT_FALSE(ItemMover::pressLock().held());
        }
    }
}

TEST(ItemMoverPickUp, PressesThatPickNothingUp) {
    // The first four rows press at (0.3, 0.2), inside the toy, so that only the row's own flag can
    // stop the pick-up. The last has no flag and simply misses.
    struct Case {
        const char* what;
        bool forUI, forMiniGame, locked, otherLayer;
        Vec3 at;
    } cases[] = {
        {"a popup is open", true, false, false, false, {0.3f, 0.2f, 0}},
        {"a mini-game suspends the room", false, true, false, false, {0.3f, 0.2f, 0}},
        {"a drop is still settling", false, false, true, false, {0.3f, 0.2f, 0}},
        {"not on the searched layers", false, false, false, true, {0.3f, 0.2f, 0}},
        {"beside the toy", false, false, false, false, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoverRoom r;
        Recorder& t = r.toy("Toy", {0, 0, 0}, 1);
        if (c.otherLayer) t.node().setLayer(layers::Default);
        r.frames();
        GameManager::Instance().ForUI = c.forUI;
        GameManager::Instance().ForMiniGame = c.forMiniGame;
        // The toy pressed is itself the holder, so the lock refuses even the object it belongs to.
        if (c.locked) ItemMover::pressLock().take(t.node());
        r.pressAt(c.at);
        EXPECT_FALSE(ItemMover::selectedItem());
        EXPECT_TRUE(t.calls.empty());
        if (c.locked) {
            EXPECT_NEAR(r.mover->pressPoint().x, c.at.x, 1e-4) << "the press point is still noted";
        }
    }
}

// The toy is gripped at its centre, so it should sit exactly at the finger until a limit stops it:
// the stops at x = ±8, and y = ±5, half the background's height. The scale is 0.4 from y = 0
// upwards and 1 from y = -2 downwards, and runs evenly between, so y = -1 gives 0.4 + 0.6 × 0.5 =
// 0.7.
TEST(ItemMoverDrag, TheObjectFollowsTheFingerInsideTheRoomAndGrowsTowardsTheFront) {
    struct Case {
        Vec3 finger;
        Vec3 expected;
        float scale;
    } cases[] = {
        {{0, 0.5f, 0}, {0, 0.5f, 0}, 0.4f},  {{0, 0, 0}, {0, 0, 0}, 0.4f},      {{0, -1, 0}, {0, -1, 0}, 0.7f},
        {{0, -2, 0}, {0, -2, 0}, 1},         {{0, -2.5f, 0}, {0, -2.5f, 0}, 1}, {{9.5f, -1, 0}, {8, -1, 0}, 0.7f},
        {{-9.5f, -1, 0}, {-8, -1, 0}, 0.7f}, {{1, 7, 0}, {1, 5, 0}, 0.4f},      {{1, -7, 0}, {1, -5, 0}, 1},
    };
    MoverRoom r;
    Recorder& t = r.toy("Toy", {0, 0, 0});
    r.frames();
    r.pressAt({0, 0, 0});
    // All rows move the same held toy with no new press, so each place must come from the finger
    // alone; a limit reached in one row must not shift the next.
    for (const Case& c : cases) {
        r.dragTo(c.finger);
        EXPECT_NEAR(t.node().position().x, c.expected.x, 1e-4) << c.finger.x << ", " << c.finger.y;
        EXPECT_NEAR(t.node().position().y, c.expected.y, 1e-4) << c.finger.x << ", " << c.finger.y;
        EXPECT_NEAR(t.node().localScale().x, c.scale, 1e-4) << c.finger.y;
        EXPECT_NEAR(t.node().localScale().z, c.scale, 1e-4);
    }
    r.dragTo({3, -1, 0});  // back inside: it follows again
    EXPECT_NEAR(t.node().position().x, 3, 1e-4);
}

TEST(ItemMoverDrag, TheGripPointTheCameraAndTheRoomsOwnDepthSettings) {
    MoverRoom r;
    test::tune(*r.mover).BottomYLimit = -4;
    test::tune(*r.mover).minScaling = 0.5f;
    test::tune(*r.mover).maxScaling = 1.5f;
    Recorder& t = r.toy("Toy", {1, 1, 0});
    r.frames();
    // The toy is at (1, 1), so the grip is (-0.3, -0.2) and has to stay so through the camera's
    // move.
    r.pressAt({1.3f, 1.2f, 0});       // off centre
    r.cam->setPosition({4, 1, -10});  // the room has moved on
    // With the camera at (4, 1) the finger is at world (4.3, -1.2), and the grip brings the toy to
    // (4, -1.4). That is 1.4 of the 4 units down to BottomYLimit, so the scale is 0.5 + 1.0 × 0.35
    // = 0.85.
    r.dragTo({0.3f, -2.2f, 0});       // in screen terms; the world point is 4 to the right, 1 up
    EXPECT_NEAR(t.node().position().x, 4.3f - 0.3f, 1e-4);
    EXPECT_NEAR(t.node().position().y, -1.2f - 0.2f, 1e-4);
    EXPECT_NEAR(t.node().localScale().x, 0.5f + 1.0f * (1.4f / 4), 1e-4);
    // The finger is at world y 8 and the grip would put the toy at 7.8, but the upper limit moves
    // with the camera: 1 + 5 = 6.
    r.dragTo({0, 7, 0});
    EXPECT_NEAR(t.node().position().y, 6, 1e-4) << "the camera's y plus half the background";

    // The switch governs only the scaling during a drag. The finger goes to world y -2 and the toy
    // to -2.2 with its scale left at 2, while the direct call below still scales it, to 0.5 + 2.2
    // / 4 = 1.05.
    test::tune(*r.mover).isScalingEffectUse = false;
    t.node().setLocalScale({2, 2, 2});
    r.dragTo({0, -3, 0});
    EXPECT_EQ(t.node().localScale(), Vec3(2, 2, 2));
    r.mover->ChangeMyScaleAccordingToWorld(&t.node());
    EXPECT_NEAR(t.node().localScale().x, 0.5f + (2.2f / 4), 1e-4);
}

TEST(ItemMoverRelease, AMomentAfterTheFingerLiftsTheObjectIsHandedToItsDrop) {
    MoverRoom r;
    Recorder& t = r.toy("Toy", {0, 0, 0});
    SceneNode& glow = t.node().createChild("Glow");
    t.ObjectToTurnOnTap = &glow;
    r.frames();
    r.pressAt({0, 0, 0});
    r.dragTo({1, -1, 0});
    // Drops the entries of the pick-up, so the later comparison sees the release alone.
    t.calls.clear();
    r.liftAt({1, -1, 0});
    r.frames(1);
    EXPECT_EQ(ItemMover::selectedItem().get(), &t.node()) << "not before 0.05 s";
    EXPECT_TRUE(t.calls.empty());
    EXPECT_TRUE(CameraController::stop());
    r.frames(3);
    EXPECT_FALSE(ItemMover::selectedItem());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"OnTouchEnded", "InteractedWith"}));
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_FALSE(CameraController::stop());
    // settlesAtOnce is off here, so the finished hand-over must leave the lock with the toy.
    EXPECT_TRUE(ItemMover::pressLock().held()) << "the drop frees it once the object is at rest";
}

TEST(ItemMoverRelease, APressWithinTheReleaseMomentIsIgnoredAndTheOldObjectStillDrops) {
    MoverRoom r;
    Recorder& a = r.toy("A", {0, 0, 0});
    Recorder& b = r.toy("B", {4, 0, 0});
    // Both toys free the lock in their drop; otherwise the last press, on B, would be refused for
    // the lock and not show that the mover is ready again.
    a.settlesAtOnce = b.settlesAtOnce = true;
    r.frames();
    r.pressAt({0, 0, 0});
    r.liftAt({0, 0, 0});
    r.pressAt({4, 0, 0});  // one frame later
    EXPECT_EQ(ItemMover::selectedItem().get(), &a.node());
    // This lift belongs to the ignored press but still starts a release step of its own. A must
    // nevertheless be dropped only once, which the count below checks.
    r.liftAt({4, 0, 0});
    r.untilReleased();
    r.frames(4);  // both release steps have run; the second found nothing held
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "InteractedWith"), 1);
    EXPECT_TRUE(b.calls.empty());
    EXPECT_FALSE(CameraController::stop());
    r.pressAt({4, 0, 0});
    EXPECT_EQ(ItemMover::selectedItem().get(), &b.node());
}

TEST(ItemMoverRelease, ACancelledPressLetsGoAsALiftWouldAndTheNextPressPicksUpAfresh) {
    MoverRoom r;
    Recorder& t = r.toy("Toy", {0, 0, 0});
    // The second press needs a free lock, so the drop after the cancel has to release it at once.
    t.settlesAtOnce = true;
    r.frames();
    r.pressAt({0.2f, 0, 0});  // grip 0.2 left of the finger
    ASSERT_EQ(ItemMover::selectedItem().get(), &t.node());
    r.input().fingerCancel(0);  // a call comes in mid-drag
    r.untilReleased();
    EXPECT_FALSE(ItemMover::selectedItem()) << "nothing hangs in a finger that is gone";
    EXPECT_EQ(t.calls.back(), "InteractedWith") << "dropped where it is, by its own rules";
    EXPECT_FALSE(CameraController::stop());
    r.pressAt({0, 0, 0});
    EXPECT_EQ(ItemMover::selectedItem().get(), &t.node()) << "the next touch is a fresh pick-up";
    r.liftAt({0, 0, 0});
    r.untilReleased();
    EXPECT_FALSE(ItemMover::selectedItem());
}

TEST(ItemMoverRelease, AnObjectThatVanishesInTheFingerStillFreesThePressLock) {
    MoverRoom r;
    Recorder& t = r.toy("Toy", {0, 0, 0});
    r.frames();
    r.pressAt({0, 0, 0});
    // The node goes while it is still selected, and t must not be used after this. Recorder would
    // not free the lock either, as settlesAtOnce is off, so the release has to cope without the
    // toy's help.
    t.node().destroy();
    r.liftAt({0, 0, 0});
    r.frames(5);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop());
}

TEST(ItemMoverLife, ListensOnlyWhileActive) {
    MoverRoom r;
    r.toy("Toy", {0, 0, 0});
    r.frames();
    r.mover->node().setActive(false);
    r.pressAt({0, 0, 0});
    EXPECT_FALSE(ItemMover::selectedItem());
    // The finger is lifted before the mover wakes, so the press after it is a whole new one and
    // not the rest of a touch the mover never saw begin.
    r.liftAt({0, 0, 0});
    r.mover->node().setActive(true);
    r.pressAt({0, 0, 0});
    EXPECT_TRUE(ItemMover::selectedItem());
}

}  // namespace
