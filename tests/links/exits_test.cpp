// Every exit of every room, pressed as a child presses it: the button sound, the
// loading menu, then the room or game it promises; a second press on the way and a
// press under the open settings panel change nothing.

#include <gtest/gtest.h>

#include "links/links_world.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/item_mover.hpp"

namespace boo::test {
namespace {

// One table of exits drives two tests for each row: one leaves through the exit while pressing it
// and another again, the other presses it under the settings panel. Both go through RoomWorld,
// which pans the camera over a prop before the press, and both end by checking which scene is
// running.
struct Exit {
    const char* scene;
    const char* prop;
    const char* target;
    /// Another exit of the same room, pressed while the first one is on its way.
    const char* other;
};

// Props are node paths in the row's scene. A new row needs a second exit of the same room in its
// last field, because the first test presses that one too.
const Exit kExits[] = {
    {"HouseOutDoor", "Room/HallDoor", "HallScene", "Room/JigSawEasel"},
    {"HouseOutDoor", "Room/JigSawEasel", "MiniGameScene3.1", "Room/HallDoor"},
    {"ToyandKitchenScene", "Room/ToyRoom/HallDoor", "HallScene", "Room/Kitchen/WashroomDoor"},
    {"ToyandKitchenScene", "Room/Kitchen/WashroomDoor", "WashroomScene", "Room/Divider/Clock"},
    {"ToyandKitchenScene", "Room/Divider/Clock", "MiniGame2FlipCard", "Room/ToyRoom/HallDoor"},
    {"WashroomScene", "Room/ToyRoomDoor", "ToyandKitchenScene", "Room/WashingMachine"},
    {"WashroomScene", "Room/WashingMachine", "LaundryMachineGame", "Room/ToyRoomDoor"},
    {"PlayGroundScene", "Room/HallSign", "HallScene", "Room/PhotoStand"},
    {"PlayGroundScene", "Room/PhotoStand", "PuzzleGame", "Room/HallSign"},
};

constexpr const char* kButton = "sounds/normal_button";

class EveryExit : public ::testing::TestWithParam<Exit> {};

TEST_P(EveryExit, LeadsThroughTheLoadingMenuOnceEvenWhenPressedAgain) {
    const Exit& e = GetParam();
    RoomWorld r(e.scene);
    long before = r.count(kButton);
    r.pressOn(e.prop);
    EXPECT_GT(r.count(kButton), before) << "the button sound";
    long afterFirst = r.count(kButton);
    // The exit waits half a second before it leaves, so after 0.2 s both further presses land
    // while the room is still running.
    r.seconds(0.2f);
    r.pressOn(e.prop);
    r.pressOn(e.other);
    EXPECT_EQ(r.sceneName(), e.scene) << "still waiting out the half second";
    r.untilScene("LoadingMenu", 1);
    ASSERT_EQ(r.sceneName(), "LoadingMenu");
    EXPECT_EQ(LoadingMenuScene::sceneName(), e.target) << "the first exit wins, the others were ignored";
    // The clock ticks on its second press, with its own click; no exit sound came.
    long toggles = (std::string(e.prop).ends_with("Clock") || std::string(e.other).ends_with("Clock")) ? 1 : 0;
    // Rows that name the clock in either place may add one click, the others none. With 3 clicks
    // after the first press, a clock row may end on 4 and a door row on 3.
    EXPECT_LE(r.count(kButton), afterFirst + toggles);
    r.untilScene(e.target, 8);
    EXPECT_EQ(r.sceneName(), e.target);
}

TEST_P(EveryExit, IsDeadUnderTheOpenSettingsPanel) {
    const Exit& e = GetParam();
    RoomWorld r(e.scene);
    // The point is worked out before the panel opens and pressed directly later, so the camera
    // does not move while the panel is up.
    Vec2 p = r.bring(r.at(e.prop));
    r.tap("SettingsPopup/SettingButton");
    ASSERT_TRUE(GameManager::Instance().ForUI);
    long before = r.count(kButton);
    r.press(p);
    r.release(p);
    r.seconds(1);
    EXPECT_EQ(r.count(kButton), before);
    EXPECT_FALSE(SceneLeave::pending());
    r.tap("SettingsPopup/Panel/Card/Close");
    // Another second after closing, so a press that had only been held back by the panel would
    // show as a change of scene.
    r.seconds(1);
    EXPECT_EQ(r.sceneName(), e.scene);
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryExit, ::testing::ValuesIn(kExits), [](const auto& info) {
    // Test names may hold only letters, digits and underscores and must differ, so the scene goes
    // in front and the rest is replaced: WashroomScene_Room_ToyRoomDoor.
    std::string n = std::string(info.param.scene) + "_" + info.param.prop;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(Exits, AToyLyingInFrontOfADoorIsPickedUpWithoutLeaving) {
    RoomWorld r("WashroomScene");
    SceneNode& door = r.at("Room/ToyRoomDoor");
    SceneNode& duck = r.at("Room/DuckOnFloor");
    Vec2 from = r.bring(duck);
    r.press(from);
    ASSERT_EQ(ItemMover::selectedItem().get(), &duck);
    // The camera pans to the door while the duck is held, so this point is taken after the press.
    // The eight drags below go in even steps and the last lands on it exactly.
    Vec2 to = r.bring(door);
    for (int i = 1; i <= 8; ++i) r.drag(from + (to - from) * (static_cast<float>(i) / 8));
    r.release(to);
    r.seconds(1);
    Vec2 onDuck = r.bring(duck);
    // The duck may have settled away from where it was let go. Its point is turned back into the
    // world to prove that it still overlaps the door, without which the next press would prove
    // nothing.
    Vec3 w = Camera::main()->screenToWorld({onDuck.x, onDuck.y, 0});
    ASSERT_TRUE(door.getComponent<CollisionShape>()->tapBoundsContain({w.x, w.y})) << "the duck rests on the door";
    r.press(onDuck);
    EXPECT_EQ(ItemMover::selectedItem().get(), &duck) << "the duck is picked up again";
    r.release(onDuck);
    r.seconds(1);
    EXPECT_FALSE(SceneLeave::pending());
    EXPECT_EQ(r.sceneName(), "WashroomScene");
}

}  // namespace
}  // namespace boo::test
