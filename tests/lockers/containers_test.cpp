// Every kind of container of the real rooms, played as a child plays it: tap to
// open, take a toy out and put it on the floor, tap to close, and find that what
// is inside can neither be taken nor be dropped onto.

#include "support/containers.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "objects/placing_object_data.hpp"

namespace boo::test {
namespace {

struct Kind {
    const char* what;
    const char* scene;
    const char* container;
    const char* toy;         // taken out and brought back
    const char* other;       // stays inside
    const char* shelf;       // an area of the container, dropped onto while it is shut
    float floorTop;          // the painted floor's back edge
    float floorLine;         // the front floor line
    bool quickTapStaysShut;  // a second tap at once closes again (else: ignored while it moves)
};

constexpr float kToyTop = -2.75f, kToyLine = -3.3f;
const Kind kKinds[] = {
    {"toy cupboard (two doors)", "ToyandKitchenScene", "Room/ToyRoom/ToyCupboard/DoorLeft",
     "Room/ToyRoom/ToyCupboard/ShelfTop/Point0/Robot", "Room/ToyRoom/ToyCupboard/ShelfBottom/Point1/BlockMoon",
     "Room/ToyRoom/ToyCupboard/ShelfTop", kToyTop, kToyLine, false},
    {"curtain", "ToyandKitchenScene", "Room/ToyRoom/Curtains", "Room/ToyRoom/WindowSill/Point0/PottedPlant",
     "Room/ToyRoom/WindowSill/Point1/RubberDuck", "Room/ToyRoom/WindowSill", kToyTop, kToyLine, true},
    {"pet house cell door", "ToyandKitchenScene", "Room/ToyRoom/PetHouse", "Room/ToyRoom/PetHouse/PetBed/Point0/Bat",
     "Room/ToyRoom/PetHouse/PetBed/Point1/Owl", "Room/ToyRoom/PetHouse/PetBed", kToyTop, kToyLine, false},
    {"fridge", "ToyandKitchenScene", "Room/Kitchen/Fridge/FridgeDoor", "Room/Kitchen/Fridge/FridgeShelf0/Point0/Milk",
     "Room/Kitchen/Fridge/FridgeShelf1/Point0/Egg", "Room/Kitchen/Fridge/FridgeShelf1", kToyTop, kToyLine, true},
    {"drawer (hidden inside)", "ToyandKitchenScene", "Room/Kitchen/DrawerUnit/DrawerTop",
     "Room/Kitchen/DrawerUnit/DrawerTop/Inside/Point0/Cookie",
     "Room/Kitchen/DrawerUnit/DrawerTop/Inside/Point1/Croissant", "Room/Kitchen/DrawerUnit/DrawerTop/Inside", kToyTop,
     kToyLine, true},
    {"kitchen cupboard", "ToyandKitchenScene", "Room/Kitchen/Cupboard/CupboardDoors",
     "Room/Kitchen/Cupboard/ShelfLower/Point0/HoneyPot", "Room/Kitchen/Cupboard/ShelfUpper/Point1/Jar",
     "Room/Kitchen/Cupboard/ShelfLower", kToyTop, kToyLine, true},
    {"wall cabinet (two doors)", "ToyandKitchenScene", "Room/Kitchen/WallCabinetLeft/DoorRight",
     "Room/Kitchen/WallCabinetLeft/ShelfUpper/Point1/Teacup", "Room/Kitchen/WallCabinetLeft/ShelfLower/Point0/Plate1",
     "Room/Kitchen/WallCabinetLeft/ShelfLower", kToyTop, kToyLine, false},
    {"linen cupboard", "WashroomScene", "Room/LinenCupboard/CupboardDoor",
     "Room/LinenCupboard/ShelfMiddle/Point1/Lotion", "Room/LinenCupboard/ShelfTop/Point0/TowelBlue",
     "Room/LinenCupboard/ShelfMiddle", -2.34f, -3.2f, false},
    {"vanity", "WashroomScene", "Room/Vanity/VanityDoor", "Room/Vanity/Inside/Point0/SpareRoll",
     "Room/Vanity/Inside/Point1/SpareSoap", "Room/Vanity/Inside", -2.34f, -3.2f, false},
    {"toy chest (hidden inside)", "PlayGroundScene", "Room/ToyChest", "Room/ToyChest/ChestInside/Point2/Candy",
     "Room/ToyChest/ChestInside/Point0/RacingCar", "Room/ToyChest/ChestInside", -2.05f, -3.25f, true},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.what; }

class Containers : public ::testing::TestWithParam<Kind> {};

void tapOn(RealRoom& r, SceneNode& c) {
    auto aim = aimAt(r, c);
    ASSERT_TRUE(aim) << "no free place to tap";
    r.tap(*aim);
}

/// Back to shut (a press on a toy inside may have opened it: the press was the container's).
void shut(RealRoom& r, SceneNode& c) {
    if (isShut(c)) return;
    tapOn(r, c);
    r.seconds(0.8f);
    ASSERT_TRUE(isShut(c));
}

bool onFloor(SceneNode& toy, const Kind& k) {
    float y = toy.position().y;
    return y <= k.floorTop + 1e-3f && y >= -5.4f && !RealRoom::onDragLayer(toy);
}

TEST_P(Containers, OpenTakeOutCloseLockedDropFallsPastQuickTapAndReset) {
    const Kind& k = GetParam();
    RealRoom r(k.scene, RealRoom::wide());
    SceneNode& c = r.at(k.container);
    SceneNode& toy = r.at(k.toy);
    SceneNode& other = r.at(k.other);
    SceneNode& shelf = r.at(k.shelf);
    SceneNode* home = toy.parent();
    auto* shelfShape = shelf.getComponent<CollisionShape>();

    // Shut at the start: nothing inside can be taken, the shelf takes nothing.
    ASSERT_TRUE(isShut(c));
    EXPECT_FALSE(shelfShape->tapBounds());
    EXPECT_FALSE(RealRoom::draggable(toy));
    EXPECT_FALSE(r.canTake(toy));
    shut(r, c);

    // A tap opens it, with its sound; the toy comes out onto the floor.
    std::size_t soundsBefore = r.audio().started().size();
    tapOn(r, c);
    r.seconds(0.8f);
    ASSERT_FALSE(isShut(c));
    EXPECT_GT(r.audio().started().size(), soundsBefore) << "opening makes a sound";
    Vec3 floorSpot{RealRoom::middleOf(c).x + 0.4f, k.floorLine - 0.5f, 0};
    Vec3 grip = toy.position() - RealRoom::middleOf(toy);
    EXPECT_EQ(r.carry(RealRoom::middleOf(toy), floorSpot), &toy);
    EXPECT_TRUE(onFloor(toy, k)) << "y " << toy.position().y;
    EXPECT_FALSE(toy.isDescendantOf(shelf));
    SceneNode* point = toy.parent();
    bool onARug = point && point->parent() && point->parent()->getComponent<PlacingObjectData>() &&
                  point->position().y < k.floorTop;
    if (!onARug) {
        EXPECT_NEAR(toy.position().y, floorSpot.y + grip.y, 0.05f)
            << "it stays where it was let go on the floor; now under " << point->path();
    }

    // A tap closes it: the toy left inside cannot be taken any more.
    tapOn(r, c);
    r.seconds(0.8f);
    ASSERT_TRUE(isShut(c));
    EXPECT_FALSE(RealRoom::draggable(other));
    EXPECT_FALSE(r.canTake(other));
    shut(r, c);

    // Let go over the shut shelf, the toy falls past it to the floor.
    Vec3 over = shelfShape->worldBounds().center;
    EXPECT_EQ(r.carry(RealRoom::middleOf(toy), {over.x, over.y, 0}), &toy);
    EXPECT_FALSE(toy.isDescendantOf(shelf));
    EXPECT_TRUE(onFloor(toy, k)) << "y " << toy.position().y;

    // Open and at once close again.
    tapOn(r, c);
    r.frames(1);
    tapOn(r, c);
    r.seconds(1);
    if (k.quickTapStaysShut) {
        EXPECT_TRUE(isShut(c)) << "the second tap closed it";
        EXPECT_FALSE(RealRoom::draggable(other)) << "a quick open and close leaves it locked";
        EXPECT_FALSE(shelfShape->tapBounds());
    } else {
        EXPECT_FALSE(isShut(c)) << "the second tap came while it moved and was ignored";
        EXPECT_TRUE(RealRoom::draggable(other));
        tapOn(r, c);
        r.seconds(0.8f);
        ASSERT_TRUE(isShut(c));
    }

    // Put back by a reset while it is shut, the toy is shut in until it opens.
    toy.getComponent<Interactable>()->ResetMe();
    r.frames(3);
    EXPECT_EQ(toy.parent(), home);
    EXPECT_FALSE(RealRoom::draggable(toy));
    EXPECT_FALSE(r.canTake(toy));
    if (isShut(c)) {
        tapOn(r, c);
        r.seconds(0.8f);
    }
    EXPECT_TRUE(r.canTake(toy));
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop());
}

INSTANTIATE_TEST_SUITE_P(RealRooms, Containers, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string n = info.param.what;
    n.erase(std::remove_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }),
            n.end());
    return n;
});

TEST(Containers, EnteringARoomIsSilentAndShowsEveryContainerShut) {
    for (const char* scene : {"ToyandKitchenScene", "WashroomScene", "PlayGroundScene"}) {
        SCOPED_TRACE(scene);
        RealRoom r(scene, RealRoom::wide());
        for (const std::string& s : r.audio().started())
            for (const char* word : {"_open", "_close", "curtain", "gate"})
                EXPECT_EQ(s.find(word), std::string::npos) << s << " sounded on entry";
        SceneNode& room = r.at("Room");
        int seen = 0;
        for (LockerObject* l : room.getComponentsInChildren<LockerObject>()) {
            ++seen;
            SCOPED_TRACE(l->node().path());
            EXPECT_EQ(l->CurrentState(), lockerState::close);
            EXPECT_TRUE(l->contentsLocked());
            EXPECT_FALSE(l->stop);
            if (l->isAngleBased) {
                EXPECT_NEAR(l->node().localEulerAngles().y, 0, 1e-3f) << "no door swings shut on entry";
            } else {
                EXPECT_TRUE(l->CloseStateImage->activeSelf());
                EXPECT_FALSE(l->OpenStateImage->activeSelf());
            }
        }
        for (CurtainHandler* c : room.getComponentsInChildren<CurtainHandler>()) {
            ++seen;
            EXPECT_TRUE(c->contentsLocked());
            for (auto& part : c->CurtainObject->children())
                EXPECT_NEAR(part->localScale().x, 1, 1e-3f) << "drawn shut at once, " << part->name();
        }
        for (CellDoorHandler* d : room.getComponentsInChildren<CellDoorHandler>()) {
            ++seen;
            EXPECT_TRUE(d->contentsLocked());
            EXPECT_FALSE(d->working);
            EXPECT_NEAR(d->Gate->localPosition().x, d->gateClosedX, 1e-4f);
            EXPECT_TRUE(d->Redight->activeSelf());
            EXPECT_FALSE(d->GreenLight->activeSelf());
        }
        EXPECT_GT(seen, 0);
    }
}

}  // namespace
}  // namespace boo::test
