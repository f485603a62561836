// The opening door with its next button: the room's press rule decides whether a
// touch is the door's, and its leave is the scene's one leave.

#include "shell/door_scripts.hpp"

#include <gtest/gtest.h>

#include "objects/rooms.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/scene_leave.hpp"
#include "rooms/see_saw_work.hpp"
#include "shell/loading_menu_scene.hpp"
#include "support/tune.hpp"

namespace boo::test {
namespace {

// Builds a door with a closed and an open picture, and a toy standing in front of it, in a room
// made in code. touch() presses and lifts at a world point and then lets 0.3 s pass, so the door
// has answered before a test looks at it. The tests read which picture is active and whether a
// leave is pending.
struct DoorRoom : Sandbox {
    DoorScripts* door = nullptr;
    SceneNode* closed = nullptr;
    SceneNode* opened = nullptr;
    Interactable* toy = nullptr;

    DoorRoom() {
        const Sprite* picture =
            engine.system<SpriteLibrary>().fromPixels("door", 200, 300, std::vector<std::uint8_t>(200 * 300 * 4, 255));
        SceneNode& d = room->createChild("Door");
        d.setPosition({-3, 0, 0});
        closed = &d.createChild("Closed");
        opened = &d.createChild("Open");
        for (SceneNode* n : {closed, opened}) {
            auto& v = n->addComponent<SpriteView>();
            v.sprite = picture;
            v.sortingOrder = 2;
        }
        // The door's fields are filled before begin() starts the room, so the door never runs
        // without its two pictures.
        door = &d.addComponent<DoorScripts>();
        test::tune(*door).closeDoor = closed;
        test::tune(*door).openDoor = opened;
        test::tune(*door).nextSceneName = "Elsewhere";
        // The toy is half a unit left of the door's middle and one below it, so a touch on it also
        // falls on the door. The call is qualified because the member toy hides the method of that
        // name.
        toy = &this->Sandbox::toy("Toy", {-3.5f, -1, 0}, {0.8f, 0.8f}, {5});
        toy->node().getComponent<SpriteView>()->sprite = picture;
        toy->node().setLocalScale({0.3f, 0.3f, 1});
        begin();
    }
    void touch(Vec3 w) {
        pressAt(w);
        liftAt(w);
        seconds(0.3f);
    }
};

TEST(Door, OpensAndClosesOnlyForTouchesThatAreItsOwn) {
    DoorRoom r;
    ASSERT_TRUE(r.closed->activeSelf());
    r.touch({-3.5f, -1, 0});  // on the toy standing in front of the door
    EXPECT_TRUE(r.closed->activeSelf()) << "picking up the toy is not opening the door";
    // The opposite corner of the door, clear of the toy, so only the door can take this touch.
    r.touch({-2.5f, 1, 0});
    EXPECT_TRUE(r.opened->activeSelf());
    // The flag lives on the shared game manager, so it is lowered again before the last touch,
    // which must close the door.
    GameManager::Instance().ForUI = true;
    r.touch({-2.5f, 1, 0});
    EXPECT_TRUE(r.opened->activeSelf()) << "not under an open panel";
    GameManager::Instance().ForUI = false;
    r.touch({-2.5f, 1, 0});
    EXPECT_TRUE(r.closed->activeSelf());
}

TEST(Door, LeadsAwayOnceAndNotWhileAnotherExitIsOnItsWay) {
    // Both orders are tried: whichever leave is asked for first holds, and the later one is
    // dropped.
    for (bool otherFirst : {false, true}) {
        DoorRoom r;
        auto& other = r.room->addComponent<SeeSawWork>();
        if (otherFirst) other.HallFunction();
        r.door->GoToNextScene();
        // The door counts as spent only when its own leave was taken. A refused one leaves it
        // unspent.
        EXPECT_EQ(r.door->spent(), !otherFirst);
        r.door->GoToNextScene();
        if (!otherFirst) {
            other.HallFunction();
            r.seconds(1);
            EXPECT_EQ(LoadingMenuScene::sceneName(), "") << "the door's leave came first";
        }
        EXPECT_TRUE(SceneLeave::pending());
    }
}

}  // namespace
}  // namespace boo::test
