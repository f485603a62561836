// The playground's balloons on their strings: each string is made once, follows
// its balloon from the weight it is tied to, is drawn over everything while a
// balloon is held and goes back to its own layer when the balloon is let go. A
// thread template that cannot be used is a fault of the scene file.

#include "characters/attacher_objects.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/line_view.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

constexpr const char* kBalloon = "Room/Balloons/BalloonC";

// The base class is built before `held`, so the path lookup in the initialiser already runs
// against the loaded scene.
struct Playground : RealRoom {
    Playground() : RealRoom("PlayGroundScene"), held(at(kBalloon).getComponent<AttacherObjects>()) {}
    Ref<AttacherObjects> held;  // found once: a balloon in the finger has no room path
    AttacherObjects& balloon() { return *held; }
    // Dereferences threadUsing unchecked, so the balloon must already have its thread; the first
    // test asserts that before it calls this.
    LineView& line() { return *balloon().threadUsing->line(); }
    // A hidden thread has to drop out of this count: with one balloon switched off the first test
    // expects 2 instead of 3.
    std::size_t threads() { return engine.findAllWithTag("Thread").size(); }
};

TEST(Balloons, EachHasOneThreadFromItsWeightThatHidesAndShowsWithIt) {
    Playground p;
    EXPECT_EQ(p.threads(), 3u);
    AttacherObjects& b = p.balloon();
    ASSERT_TRUE(b.threadUsing);
    LineView& l = p.line();
    ASSERT_EQ(l.positionCount(), 2u);
    // Point 0 is the end at the weight and point 1 the end at the balloon; the drag test reads
    // them in the same order.
    EXPECT_NEAR(Vec3::distance(l.points[0], p.at("Room/Balloons/BalloonCWeight").position()), 0, 1e-3);
    EXPECT_NEAR(Vec3::distance(l.points[1], p.at(std::string(kBalloon) + "/BalloonLook/ThreadPoint").position()), 0,
                0.01)
        << "the string ends at the balloon's knot (the bob moves it after the frame's scripts)";

    p.at(kBalloon).setActive(false);
    p.frames();
    EXPECT_EQ(p.threads(), 2u) << "hidden with its balloon";
    p.at(kBalloon).setActive(true);
    p.frames();
    EXPECT_EQ(p.threads(), 3u) << "shown again, and no second thread";
    EXPECT_EQ(p.balloon().threadUsing.get(), b.threadUsing.get());
}

TEST(Balloons, TheStringFollowsADragAndComesBackToItsLayerWhenTheBalloonSlidesHome) {
    Playground p;
    SceneNode& n = p.at(kBalloon);
    Vec3 home = n.position();
    // Read before the press, because picking the balloon up changes the layer. If it already were
    // Drag_Layer, the checks below could not tell held from let go.
    std::string rest = p.line().sortingLayer;
    ASSERT_NE(rest, "Drag_Layer");
    // Looked up while the balloon still hangs in the room; the reference stays good during the
    // drag, when this path no longer leads to it.
    SceneNode& knot = p.at(std::string(kBalloon) + "/BalloonLook/ThreadPoint");
    // The press aims at the middle of the collision box, not at the node's origin, so that it
    // lands on the balloon.
    Vec3 grip = n.getComponent<CollisionShape>()->worldBounds().center;
    p.press(p.px(grip));
    ASSERT_EQ(ItemMover::selectedItem().get(), &n) << "a balloon can be picked up";
    EXPECT_EQ(p.line().sortingLayer, "Drag_Layer") << "the string is drawn over everything while held";
    Vec3 to{-2, 1, 0};
    // The cast keeps the division in floating point: i = 3 gives 0.5, where whole numbers would
    // give 0 until the last step. At i = 6 the finger is exactly at `to`.
    for (int i = 1; i <= 6; ++i) p.drag(p.px(lerp(grip, to, static_cast<float>(i) / 6)));
    EXPECT_GT(n.position().x, home.x + 3) << "the balloon moved";
    EXPECT_NEAR(Vec3::distance(p.line().points[1], knot.position()), 0, 0.01) << "the string follows it";
    EXPECT_NEAR(Vec3::distance(p.line().points[0], p.at("Room/Balloons/BalloonCWeight").position()), 0, 1e-3)
        << "from the weight";

    // The layer is checked before any more time is played, so it must come back with the release
    // itself and not at the end of the slide home.
    p.release(p.px(to));
    EXPECT_EQ(p.line().sortingLayer, rest) << "back on its layer when the finger lifts";
    p.seconds(0.4f);
    EXPECT_NEAR(Vec3::distance(n.position(), home), 0, 1e-3) << "over nothing it slides back where it was tied";
    EXPECT_NEAR(Vec3::distance(p.line().points[1], knot.position()), 0, 0.01);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(ItemMover::selectedItem());
}

TEST(Balloons, ALineDrawRunsFromItsFixedStartToItsMovingEnd) {
    Playground p;
    SceneNode& from = p.engine.activeScene().createNode("From");
    SceneNode& to = p.engine.activeScene().createNode("To");
    from.setPosition({1, 1, 0});
    to.setPosition({2, 3, 0});
    SceneNode& n = p.engine.activeScene().createNode("Line");
    auto& l = n.addComponent<LineView>();
    auto& d = n.addComponent<LineDraw>();
    // All three references are set before the first frame, since the start is taken from
    // StartingPoint once and later moves of that node are ignored.
    d.line = &l;
    d.StartingPoint = &from;
    d.EndingPoint = &to;
    p.frames();
    // Both nodes move after the first frames: the start from (1,1) to (9,9), the end from (2,3) to
    // (4,-1). The line must then run from (1,1) to (4,-1).
    to.setPosition({4, -1, 0});
    from.setPosition({9, 9, 0});
    p.frames();
    ASSERT_EQ(l.positionCount(), 2u);
    EXPECT_NEAR(Vec3::distance(l.points[0], {1, 1, 0}), 0, 1e-4) << "the start is laid once";
    EXPECT_NEAR(Vec3::distance(l.points[1], {4, -1, 0}), 0, 1e-4) << "the end follows";
}

TEST(Balloons, AThreadTemplateThatCannotBeUsedIsASceneFault) {
    // Each case pairs a bad ThreadPrefab value with a piece of the message it must produce: a
    // missing prefab, one without the needed component, a path that is no prefab name, and a value
    // of the wrong type.
    struct Case {
        const char* prefab;
        const char* says;
    } cases[] = {{"prefabs/roomsA/NoSuchThread", "cannot be built"},
                 {"prefabs/roomsA/Balloon", "has no ThreadRenderer"},
                 {"prefabs/../../secrets", "not a prefab name"},
                 {"7", "expected a prefab name"}};
    Playground p;
    for (const Case& c : cases) {
        // The 7 goes in without quotes, so the JSON holds a number where a name belongs; the other
        // values are quoted and reach the check as strings.
        std::string value = std::string(c.prefab) == "7" ? "7" : "\"" + std::string(c.prefab) + "\"";
        std::string text =
            R"({"name": "T", "nodes": [{"name": "B", "components": [{"type": "AttacherObjects", "ThreadPrefab": )" +
            value + "}]}]}";
        // Faults come back in the build's error list, so one Playground serves all the cases. The
        // summary must also name the field at fault.
        SceneBuild b = p.engine.system<SceneLoader>().buildSceneText("T", text, "T.json");
        ASSERT_FALSE(b.errors.empty()) << c.prefab;
        EXPECT_NE(b.errors.summary().find(c.says), std::string::npos) << b.errors.summary();
        EXPECT_NE(b.errors.summary().find("ThreadPrefab"), std::string::npos) << b.errors.summary();
    }
}

}  // namespace
