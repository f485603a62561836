// A room as the child left it: across a visit to another room, across a restart of
// the game, and not at all when the grown-up has switched remembering off.

#include <gtest/gtest.h>

#include <fstream>

#include "house/house_world.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo::test {
namespace {

constexpr const char* kKitchen = "ToyandKitchenScene";
constexpr const char* kOnTheBookshelf = "Room/ToyRoom/Bookshelf/Shelf2/Point1/Glass1";

// Where the glass of the recorded session starts, in a fresh kitchen (a house of its own).
std::string glassAtStart(const std::filesystem::path& data) {
    HouseWorld w(data / "fresh");
    w.load(kKitchen);
    return w.pathOf("Glass1");
}

bool onDragLayer(SceneNode* n) {
    for (SpriteView* sv : n->getComponentsInChildren<SpriteView>(true))
        if (sv->sortingLayer == HouseSave::kDragLayer) return true;
    return false;
}

TEST(HouseRooms, AGlassPutOnTheBookshelfIsThereAfterAVisitToTheHallAndAfterARestart) {
    auto data = testDataDir();
    std::string start = glassAtStart(data);
    ASSERT_NE(start, kOnTheBookshelf);
    Vec3 placed;
    {
        HouseWorld w(data);
        w.load(kKitchen);
        w.play("glass_to_bookshelf.txt");
        ASSERT_EQ(w.pathOf("Glass1"), kOnTheBookshelf);
        placed = w.named("Glass1")->position();
        w.load("HallScene");
        w.frames(3);
        w.load(kKitchen);
        EXPECT_EQ(w.pathOf("Glass1"), kOnTheBookshelf);
        EXPECT_FALSE(onDragLayer(w.named("Glass1")));
        w.frames(2);
    }
    HouseWorld again(data);
    again.load(kKitchen);
    EXPECT_EQ(again.pathOf("Glass1"), kOnTheBookshelf);
    SceneNode* glass = again.named("Glass1");
    ASSERT_TRUE(glass);
    EXPECT_NEAR(glass->position().x, placed.x, 1e-4);
    EXPECT_NEAR(glass->position().y, placed.y, 1e-4);
    // The other glasses the child never touched are where the kitchen has them.
    EXPECT_EQ(again.pathOf("Glass2"), "Room/Kitchen/WallCabinetRight/ShelfLower/Point1/Glass2");
}

TEST(HouseRooms, WithRememberingOffEveryVisitIsAFreshRoom) {
    auto data = testDataDir();
    std::string start = glassAtStart(data);
    HouseWorld w(data);
    w.settings().setInt(HouseSave::kSettingKey, 0);
    w.load(kKitchen);
    w.play("glass_to_bookshelf.txt");
    ASSERT_EQ(w.pathOf("Glass1"), kOnTheBookshelf);
    w.load("HallScene");
    w.load(kKitchen);
    EXPECT_EQ(w.pathOf("Glass1"), start);
    EXPECT_FALSE(std::filesystem::exists(data / HouseSave::kFileName));
}

TEST(HouseRooms, ANewHouseForgetsTheRoom) {
    auto data = testDataDir();
    std::string start = glassAtStart(data);
    HouseWorld w(data);
    w.load(kKitchen);
    w.play("glass_to_bookshelf.txt");
    w.load("HallScene");
    w.house().newHouse();
    w.load(kKitchen);
    EXPECT_EQ(w.pathOf("Glass1"), start);
}

TEST(HouseRooms, AGlassInTheHandWhenTheChildLeavesIsNotKeptInTheHand) {
    auto data = testDataDir();
    std::string start = glassAtStart(data);
    HouseWorld w(data);
    w.load(kKitchen);
    // The finger goes down on the glass in the recording's fourth frame and lifts in
    // its twenty-fifth.
    w.play("glass_to_bookshelf.txt", 0, 20);
    ASSERT_TRUE(onDragLayer(w.named("Glass1")));
    w.load("HallScene");
    w.load(kKitchen);
    EXPECT_EQ(w.pathOf("Glass1"), start);
    EXPECT_FALSE(onDragLayer(w.named("Glass1")));
}

TEST(HouseRooms, WhatTheSaveNamesThatTheRoomNoLongerHasIsSkipped) {
    auto data = testDataDir();
    std::string start = glassAtStart(data);
    Json nodes = {
        {"Room/NoSuchThing", {{"position", {1, 1, 0}}, {"scale", {1, 1, 1}}}},
        // Its shelf is gone: the glass keeps its scene place.
        {start, {{"parent", "Room/NoSuchShelf"}, {"position", {0, 0, 0}}, {"scale", {1, 1, 1}}}},
        // A glass inside itself would leave the tree.
        {"Room/Kitchen/WallCabinetRight/ShelfLower/Point1/Glass2",
         {{"parent", "Room/Kitchen/WallCabinetRight/ShelfLower/Point1/Glass2/GlassFront"},
          {"position", {0, 0, 0}},
          {"scale", {1, 1, 1}}}},
    };
    std::ofstream(data / HouseSave::kFileName) << HouseSave::serialize({{kKitchen, {{"nodes", nodes}}}});
    HouseWorld w(data);
    w.load(kKitchen);
    EXPECT_EQ(w.pathOf("Glass1"), start);
    EXPECT_EQ(w.pathOf("Glass2"), "Room/Kitchen/WallCabinetRight/ShelfLower/Point1/Glass2");
    w.frames(5);
}

TEST(HouseRooms, ACharactersPoseComesBackWithTheRoom) {
    auto data = testDataDir();
    HouseWorld w(data);
    w.load("HallScene");
    SceneNode* wanda = w.named("Wanda");
    ASSERT_TRUE(wanda);
    auto* player = wanda->getComponent<AnimationPlayer>();
    ASSERT_TRUE(player);
    w.frames(2);
    player->play("Sleep");
    w.load(kKitchen);
    w.load("HallScene");
    player = w.named("Wanda")->getComponent<AnimationPlayer>();
    EXPECT_EQ(player->currentState(), "Sleep");
}

}  // namespace
}  // namespace boo::test
