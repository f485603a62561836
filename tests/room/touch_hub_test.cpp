/*
 * Checks which finger events the hub passes on: a script subscribed to it writes each one into the
 * room's events list, and the tests compare the whole list, so an extra or misplaced event fails
 * as surely as a lost one. The script joins once the room is built and leaves before it is torn
 * down.
 */
#include <gtest/gtest.h>

#include "room_fixture.hpp"

using namespace boo;

namespace {

struct Hub : test::Room {
    struct Sub : Script {
        std::vector<std::string>* log;
        void down(Vec3 p) { log->push_back("down " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
        void moved() { log->push_back("moved"); }
        void ended() { log->push_back("ended"); }
    };
    Sub* sub;
    Hub() {
        sub = &engine.activeScene().createNode("Sub").addComponent<Sub>();
        sub->log = &events;
        MainScript::OnMouseDown().subscribe(sub, &Sub::down);
        MainScript::OnMouseMoved().subscribe(sub, &Sub::moved);
        MainScript::OnMouseEnded().subscribe(sub, &Sub::ended);
    }
    // The events are reached through the class and not through this room, so sub is taken off them
    // here, while the base room and its nodes still stand.
    ~Hub() {
        MainScript::OnMouseDown().unsubscribe(sub, &Sub::down);
        MainScript::OnMouseMoved().unsubscribe(sub, &Sub::moved);
        MainScript::OnMouseEnded().unsubscribe(sub, &Sub::ended);
    }
};

TEST(TouchHub, CreationPublishesTheSceneValues) {
    test::Room room;
    ASSERT_TRUE(MainScript::instance());
    EXPECT_EQ(MainScript::instance()->def().bgTransform.get(), room.bg);
    // Half the background's height: 1000 px at 100 px per unit is 10 units.
    EXPECT_FLOAT_EQ(MainScript::maxHeightFromCenter(), 5.0f);
}

TEST(TouchHub, PressMoveRestEnd) {
    Hub h;
    h.press({100, 200});
    h.frames(2);  // resting: nothing
    h.drag({120, 200});
    h.release({120, 200});
    h.frames();
    EXPECT_EQ(h.events, (std::vector<std::string>{"down 100,200", "moved", "ended"}));
}

TEST(TouchHub, APressOnAControlRaisesNoBeginButItsMovesAndEndDo) {
    Hub h;
    // The button fills x 900 to 1000 and y 400 to 500, so the press lands on it and the drag
    // leaves it.
    h.press({990, 490});
    h.drag({500, 250});
    h.release({500, 250});
    EXPECT_EQ(h.events, (std::vector<std::string>{"moved", "ended"}));
}

TEST(TouchHub, ASecondFingerAndACancelRaiseNothing) {
    Hub h;
    h.press({100, 100});
    h.input().fingerDown(1, {300, 300});
    h.frames();
    h.input().fingerMove(1, {310, 300});
    h.frames();
    h.input().fingerUp(1, {310, 300});
    h.frames();
    // Finger 0 raised the begin, yet its cancel must add no "ended".
    h.input().fingerCancel(0);
    h.frames(2);
    EXPECT_EQ(h.events, (std::vector<std::string>{"down 100,100"}));
}

TEST(TouchHub, StillRaisesWhileAPopupIsOpen) {
    Hub h;
    GameManager::Instance().ForUI = true;
    h.press({100, 100});
    h.release({100, 100});
    EXPECT_EQ(h.events, (std::vector<std::string>{"down 100,100", "ended"}));
}

TEST(TouchHub, AQuickTapBeginsAndEndsInTwoFrames) {
    Hub h;
    // Both are queued before a frame runs; the end has to wait for the next one.
    h.input().fingerDown(0, {10, 10});
    h.input().fingerUp(0, {10, 10});
    h.frames();
    EXPECT_EQ(h.events, (std::vector<std::string>{"down 10,10"}));
    h.frames();
    EXPECT_EQ(h.events, (std::vector<std::string>{"down 10,10", "ended"}));
}

}  // namespace
