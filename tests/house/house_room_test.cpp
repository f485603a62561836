// A room as the child left it: across a visit to another room, across a restart of
// the game, and not at all when the grown-up has switched remembering off.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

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

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
    // What the save does not know at all takes its scene place.
    EXPECT_EQ(w.pathOf("Glass3"), "Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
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

namespace boo::test {
namespace {

// Where every remembered node of the running room is, and how it stands.
struct Snapshot {
    struct Place {
        std::string path;
        Vec3 local;  // on its parent: the bar's children follow the camera, which a room does not keep
        std::string pose;
        bool active = true;
    };
    std::map<std::string, Place> places;

    static Snapshot of(HouseWorld& w) {
        Snapshot s;
        for (SceneNode* n : w.engine.treeOrder()) {
            if (n->scene() != &w.engine.activeScene()) continue;
            bool kept = false;
            for (auto& c : n->components())
                for (const char* t : {"Interactable", "CharacterManager"})
                    if (const TypeDesc* d = Registry::instance().find(t); d && d->isInstance(*c)) kept = true;
            if (!kept) continue;
            auto* player = n->getComponent<AnimationPlayer>();
            s.places[n->name() + "#" + std::to_string(s.places.size())] = {
                n->path(), n->localPosition(), player ? player->currentState() : "", n->activeSelf()};
        }
        return s;
    }
    // Keyed by path, since the order of siblings may change with the moves.
    std::map<std::string, Place> byPath() const {
        std::map<std::string, Place> out;
        for (auto& [k, p] : places) out[p.path] = p;
        return out;
    }
    bool samePlaces(const Snapshot& o) const {
        auto pa = byPath(), pb = o.byPath();
        if (pa.size() != pb.size()) return false;
        for (auto& [path, p] : pa) {
            auto it = pb.find(path);
            if (it == pb.end() || Vec3::distance(p.local, it->second.local) > 1e-3 || p.pose != it->second.pose)
                return false;
        }
        return true;
    }
    static void expectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
        auto pa = a.byPath(), pb = b.byPath();
        ASSERT_EQ(pa.size(), pb.size()) << what;
        for (auto& [path, p] : pa) {
            auto it = pb.find(path);
            ASSERT_NE(it, pb.end()) << what << ": " << path << " is somewhere else";
            EXPECT_NEAR(Vec3::distance(p.local, it->second.local), 0, 1e-3) << what << ": " << path;
            EXPECT_EQ(p.pose, it->second.pose) << what << ": " << path;
            EXPECT_EQ(p.active, it->second.active) << what << ": " << path;
        }
    }
};

struct Played {
    const char* room;
    const char* session;
    const char* elsewhere;
};

// A room played as a child plays it, then left and come back to, then the game
// started again: every toy and child is where it was and stands as it stood.
TEST(HouseRooms, EveryRecordedRoomSessionIsThereOnComingBackAndAfterARestart) {
    const Played cases[] = {
        {"ToyandKitchenScene", "glass_to_bookshelf.txt", "HallScene"},
        {"ToyandKitchenScene", "children_in_the_kitchen.txt", "WashroomScene"},
        {"PlayGroundScene", "playground_luna_on_the_swing.txt", "HallScene"},
        {"HallScene", "wanda_dressed_twice.txt", "ToyandKitchenScene"},
        {"HouseOutDoor", "garden_flower_grown.txt", "HallScene"},
    };
    for (const Played& c : cases) {
        std::string what = std::string(c.room) + " after " + c.session;
        auto data = testDataDir() / c.session;
        Snapshot fresh, played;
        {
            HouseWorld w(data / "fresh");
            w.load(c.room);
            fresh = Snapshot::of(w);
        }
        {
            HouseWorld w(data);
            w.load(c.room);
            w.play(c.session);
            w.frames(30);
            played = Snapshot::of(w);
            EXPECT_FALSE(played.samePlaces(fresh)) << what << ": the session changes nothing the house keeps";
            w.load(c.elsewhere);
            w.frames(3);
            w.load(c.room);
            Snapshot::expectSame(played, Snapshot::of(w), what + ", back from " + c.elsewhere);
            w.frames(30);
            Snapshot::expectSame(played, Snapshot::of(w), what + ", a second later");
        }
        HouseWorld again(data);
        again.load(c.room);
        Snapshot::expectSame(played, Snapshot::of(again), what + ", after a restart");
    }
}

}  // namespace
}  // namespace boo::test

namespace boo::test {
namespace {

// The game may be killed at any moment: a drop that has come to rest is on disk a
// few seconds later without the child leaving the room, and a carried glass never is.
TEST(HouseRooms, ADropThatCameToRestIsSavedWithoutLeavingTheRoom) {
    auto data = testDataDir();
    HouseWorld w(data);
    w.load("ToyandKitchenScene");
    auto savedParentOfGlass = [&]() -> std::string {
        HouseSave::Parsed p = HouseSave::parse(readText(data / HouseSave::kFileName));
        for (auto& [id, e] : p.rooms["ToyandKitchenScene"]["nodes"].items())
            if (id.ends_with("/Glass1")) return e.value("parent", "");
        return "(not saved)";
    };
    w.seconds(HouseSave::kMinSaveGap + 1);
    ASSERT_TRUE(std::filesystem::exists(data / HouseSave::kFileName)) << "a quiet room is saved";
    std::string before = savedParentOfGlass();
    ASSERT_NE(before, "(not saved)");
    // Carried, and held still in the finger for longer than the quiet gap.
    w.play("glass_to_bookshelf.txt", 0, 20);
    w.seconds(HouseSave::kMinSaveGap + 1);
    EXPECT_EQ(savedParentOfGlass(), before);
    w.play("glass_to_bookshelf.txt", 20);
    w.seconds(HouseSave::kMinSaveGap + 1);
    EXPECT_EQ(savedParentOfGlass(), "Room/ToyRoom/Bookshelf/Shelf2/Point1");
}

}  // namespace
}  // namespace boo::test

namespace boo::test {
namespace {

// Left in the moment a dropped glass flies to its place: it comes back at rest, where
// it was before or where it landed, never stopped in the air.
TEST(HouseRooms, AGlassLeftInMidFlightComesBackAtRest) {
    auto data = testDataDir();
    Vec3 startLocal, landedLocal;
    std::string start, landed;
    {
        HouseWorld w(data / "fresh");
        w.load("ToyandKitchenScene");
        start = w.pathOf("Glass1");
        startLocal = w.named("Glass1")->localPosition();
        w.play("glass_to_bookshelf.txt");
        landed = w.pathOf("Glass1");
        landedLocal = w.named("Glass1")->localPosition();
    }
    for (std::size_t leaveAt : {25u, 26u, 28u, 32u}) {
        auto dir = data / std::to_string(leaveAt);
        HouseWorld w(dir);
        w.load("ToyandKitchenScene");
        w.play("glass_to_bookshelf.txt", 0, leaveAt);
        w.load("HallScene");
        w.load("ToyandKitchenScene");
        SceneNode* glass = w.named("Glass1");
        ASSERT_TRUE(glass);
        EXPECT_FALSE(onDragLayer(glass)) << leaveAt;
        bool before = glass->path() == start && Vec3::distance(glass->localPosition(), startLocal) < 1e-4f;
        bool after = glass->path() == landed && Vec3::distance(glass->localPosition(), landedLocal) < 1e-4f;
        EXPECT_TRUE(before || after) << "left at frame " << leaveAt << ": " << glass->path() << " at "
                                     << glass->localPosition().x << ", " << glass->localPosition().y;
    }
}

}  // namespace
}  // namespace boo::test
