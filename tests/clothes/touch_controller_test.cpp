// The touch controller on a small room built in code: which of several objects under
// the finger it picks, which callbacks run, and what it does with the camera.

#include "characters/touch_controller.hpp"

#include <gtest/gtest.h>

#include "objects/action_handler.hpp"
#include "platform/physics/collision_shape.hpp"
#include "room/item_mover.hpp"
#include "room/room_fixture.hpp"

using namespace boo;

namespace {

// These tests build a small room, touch it with a simulated finger and compare the callbacks that
// ran. make() places a sprite whose handler appends "name down", "name drag" or "name up" to
// events, so the order and number of calls can be read back afterwards. px() turns world points
// into pixels through the main camera, which means positions in the tests are given in world
// units. The camera is judged separately, through CameraController::stop() and its own position.
struct Controls : test::Room {
    Controls() {
        engine.activeScene().createNode("TouchController").addComponent<TouchController>();
        frames();
    }
    // The callbacks copy the name but keep a pointer to this room, so they must not run after the
    // room is gone. Frames run before returning so that the node has been through an update when a
    // test touches it.
    SceneNode& make(const std::string& name, Vec3 at, int order, std::string layer = "Default") {
        SceneNode& n = engine.activeScene().createNode(name);
        n.setPosition(at);
        auto& sv = n.addComponent<SpriteView>();
        sv.sprite = engine.system<SpriteLibrary>().fromPixels(name, 100, 100, {});
        sv.sortingOrder = order;
        sv.sortingLayer = std::move(layer);
        n.addComponent<CollisionShape>().size = {1, 1};
        auto& h = n.addComponent<ActionHandler>();
        h.OnMouseDown = [this, name] { events.push_back(name + " down"); };
        h.OnMouseDrag = [this, name] { events.push_back(name + " drag"); };
        h.OnMouseUp = [this, name] { events.push_back(name + " up"); };
        frames();
        return n;
    }
    Vec2 px(Vec3 w) {
        Vec3 s = Camera::main()->worldToScreen(w);
        return {s.x, s.y};
    }
    // Clearing events first limits the result to this tap. The drag stays on the same point, yet a
    // drag callback would still show up in the string; an empty string means nothing was picked.
    std::string tap(Vec3 w) {
        events.clear();
        press(px(w));
        drag(px(w));
        release(px(w));
        std::string all;
        for (auto& e : events) all += e + ";";
        return all;
    }
};

TEST(TouchController, PicksTheObjectDrawnInFrontAmongVisibleSprites) {
    struct Case {
        const char* what;
        int orderA, orderB;
        const char* layerA;
        const char* layerB;
        bool hideB;
        const char* expected;
    } cases[] = {
        {"higher order wins", 3, 7, "Default", "Default", false, "B down;B up;"},
        {"equal orders: the first the query lists", 5, 5, "Default", "Default", false, "A down;A up;"},
        {"a front layer beats a higher order", 2, 9, "Foreground", "Default", false, "A down;A up;"},
        {"a hidden sprite does not count", 3, 7, "Default", "Default", true, "A down;A up;"},
        {"order 0 is scenery", 0, 0, "Default", "Default", false, ""},
    };
    for (const Case& c : cases) {
        // A new room for each case keeps earlier objects from being picked. The tap at x 0.1 lies
        // midway between A at 0 and B at 0.2, so both are under the finger.
        Controls r;
        r.make("A", {0, 0, 0}, c.orderA, c.layerA);
        SceneNode& b = r.make("B", {0.2f, 0, 0}, c.orderB, c.layerB);
        // B stays active with its shape and its order of 7, which would beat A's 3; only its zero
        // alpha rules it out.
        if (c.hideB) b.getComponent<SpriteView>()->color.a = 0;
        EXPECT_EQ(r.tap({0.1f, 0, 0}), c.expected) << c.what;
    }
}

TEST(TouchController, DragsOnlyWhatIsDraggableAndHoldsTheCameraMeanwhile) {
    Controls r;
    SceneNode& a = r.make("A", {0, 0, 0}, 4);
    EXPECT_EQ(r.tap({0, 0, 0}), "A down;A up;") << "not draggable: no drag calls";
    a.getComponent<ActionHandler>()->isDragable = true;
    r.events.clear();
    r.press(r.px({0, 0, 0}));
    EXPECT_TRUE(CameraController::stop()) << "the room does not pan under the finger";
    Vec3 camAt = r.cam->position();
    r.drag(r.px({3, 0, 0}));
    r.drag(r.px({4, 0, 0}));
    EXPECT_NEAR(r.cam->position().x, camAt.x, 1e-4);
    r.release(r.px({4, 0, 0}));
    EXPECT_FALSE(CameraController::stop());
    // One down, two drags and one up make four: each move of the finger gives one callback.
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[1], "A drag");
    EXPECT_EQ(r.events.back(), "A up");
}

TEST(TouchController, APressOnAButtonSelectsNothingAndADeadSelectionIsDropped) {
    Controls r;
    SceneNode& a = r.make("A", {0, 0, 0}, 4);
    // The settings button is top-right of the screen; put the object under it.
    Vec3 under = Camera::main()->screenToWorld({950, 450, 0});
    a.setPosition({under.x, under.y, 0});
    r.frames();
    EXPECT_EQ(r.tap({under.x, under.y, 0}), "") << "a control takes the press";

    a.setPosition({0, 0, 0});
    // This replaces the recording callback and destroys the selected node during the press, so the
    // drag and release that follow meet a dead selection. The reference a must not be used after
    // the press.
    a.getComponent<ActionHandler>()->OnMouseDown = [&a] { a.destroy(); };
    r.frames();
    r.events.clear();
    r.press(r.px({0, 0, 0}));
    r.drag(r.px({0.1f, 0, 0}));
    r.release(r.px({0.1f, 0, 0}));
    EXPECT_FALSE(TouchController::instance()->SelectedItem);
    EXPECT_FALSE(CameraController::stop()) << "the camera is given back";
}

TEST(TouchController, DoesNothingWhileStopped) {
    Controls r;
    r.make("A", {0, 0, 0}, 4);
    TouchController::IsStop() = true;
    EXPECT_EQ(r.tap({0, 0, 0}), "");
    // The second tap shows that the object could be picked all along and only the flag held it
    // back.
    TouchController::IsStop() = false;
    EXPECT_EQ(r.tap({0, 0, 0}), "A down;A up;");
}

}  // namespace
