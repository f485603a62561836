// Every press ends for whoever took a lock on it, lifted or taken away by the phone
// (a call, the home key), and nobody frees a lock it did not take: on the real toy
// room, a child's taps on its curtain, pet house, cupboards and oven.

#include <gtest/gtest.h>

#include <optional>

#include "platform/headless/session.hpp"
#include "props/for_baking.hpp"
#include "props/machine_lid.hpp"
#include "support/containers.hpp"

namespace boo::test {
namespace {

constexpr const char* kRoom = "ToyandKitchenScene";
constexpr const char* kOven = "Room/Kitchen/Oven";
constexpr const char* kChicken = "Room/Kitchen/Worktop/CounterTop/Point1/RawChicken";

// A toy out in the room that nothing shuts in.
SceneNode& looseToy(RealRoom& r) { return *r.engine.find("Glass1"); }

// Where a child taps to work the holder; the oven first gets a chicken and a shut door.
std::optional<Vec3> aimFor(RealRoom& r, const char* holder) {
    if (std::string_view(holder) != kOven) return aimAt(r, r.at(holder));
    SceneNode& door = r.at("Room/Kitchen/Oven/OvenDoor");
    machine_lid::setState(&door, LidState::open);
    r.seconds(0.6f);
    SceneNode& chicken = r.at(kChicken);
    Vec3 inside = r.at("Room/Kitchen/Oven/OvenInside").getComponent<CollisionShape>()->worldBounds().center;
    r.carry(RealRoom::middleOf(chicken), {inside.x, inside.y, 0});
    machine_lid::setState(&door, LidState::close);
    r.seconds(0.6f);
    if (!r.script<ForBaking>(kOven).hasChild) return std::nullopt;
    return r.at(kOven).position() + Vec3{-0.6f, 1.8f, 0};  // the dials
}

// What shows that the holder took the press.
bool worked(RealRoom& r, const char* holder, bool wasShut) {
    if (std::string_view(holder) == kOven) return r.script<ForBaking>(kOven).startBaking;
    if (auto* cell = r.at(holder).getComponent<CellDoorHandler>()) return cell->working;  // the gate slides
    return isShut(r.at(holder)) != wasShut;
}

enum class End { Lift, Cancel };

struct Case {
    const char* what;
    const char* holder;
    End end;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what << (c.end == End::Lift ? " lifted" : " cancelled"); }

class PressEnds : public ::testing::TestWithParam<Case> {};

TEST_P(PressEnds, TheLocksAreFreeAndTheNextToyIsTaken) {
    const Case& c = GetParam();
    RealRoom r(kRoom, RealRoom::wide());
    std::optional<Vec3> aim = aimFor(r, c.holder);
    ASSERT_TRUE(aim) << c.holder;
    bool wasShut = c.holder != std::string_view(kOven) && isShut(r.at(c.holder));
    r.pressAt(*aim);
    r.frames(3);
    ASSERT_TRUE(worked(r, c.holder, wasShut)) << "the press is the holder's";
    if (c.end == End::Lift) {
        r.liftAt(*aim);
    } else {
        r.input().fingerCancel(0);  // a call comes in with the finger still down
        r.frames();
    }
    r.seconds(5);
    EXPECT_FALSE(ItemMover::pressLock().held()) << "the press lock outlived its press";
    EXPECT_FALSE(CameraController::stop()) << "the camera lock outlived its press";
    EXPECT_TRUE(r.canTake(looseToy(r))) << "a toy in the room can be taken again";
}

const Case kCases[] = {
    {"curtain", "Room/ToyRoom/Curtains", End::Lift},
    {"curtain", "Room/ToyRoom/Curtains", End::Cancel},
    {"pet house", "Room/ToyRoom/PetHouse", End::Lift},
    {"pet house", "Room/ToyRoom/PetHouse", End::Cancel},
    {"toy cupboard", "Room/ToyRoom/ToyCupboard/DoorLeft", End::Lift},
    {"toy cupboard", "Room/ToyRoom/ToyCupboard/DoorLeft", End::Cancel},
    {"fridge", "Room/Kitchen/Fridge/FridgeDoor", End::Lift},
    {"fridge", "Room/Kitchen/Fridge/FridgeDoor", End::Cancel},
    {"oven", kOven, End::Lift},
    {"oven", kOven, End::Cancel},
};

INSTANTIATE_TEST_SUITE_P(ToyRoom, PressEnds, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = std::string(info.param.what) + (info.param.end == End::Lift ? "_lifted" : "_cancelled");
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// A toy let go over a shelf slides to its point, and the room takes no other toy
// until it is there. A tap on a curtain or a door meanwhile works the container
// but leaves the slide its lock.
class TapDuringASlide : public ::testing::TestWithParam<const char*> {};

TEST_P(TapDuringASlide, KeepsTheDropsLockUntilTheToyHasLanded) {
    RealRoom r(kRoom, RealRoom::wide());
    SceneNode& glass = looseToy(r);
    SceneNode& other = r.at("Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
    SceneNode& shelf = r.at("Room/Kitchen/Worktop/CounterTop");
    SceneNode& holder = r.at(GetParam());
    std::optional<Vec3> aim = aimAt(r, holder);
    ASSERT_TRUE(aim);
    bool wasShut = isShut(holder);

    Vec3 from = RealRoom::middleOf(glass), to = RealRoom::middleOf(shelf);
    r.pressAt(from);
    ASSERT_EQ(ItemMover::selectedItem().get(), &glass);
    for (int i = 1; i <= 6; ++i) r.drag(r.px(lerp(from, to, static_cast<float>(i) / 6)));
    r.liftAt(to);
    r.frames(5);  // the drop has begun: the glass slides to its point
    ASSERT_TRUE(ItemMover::pressLock().held()) << "the slide holds the press lock";
    ASSERT_TRUE(glass.getComponent<Interactable>()->holdsPressLock());

    r.tap(*aim);
    auto* cell = holder.getComponent<CellDoorHandler>();
    EXPECT_TRUE(cell ? cell->working : isShut(holder) != wasShut) << "the tap works the container";
    EXPECT_TRUE(ItemMover::pressLock().held()) << "the tap's end left the slide its lock";
    r.pressAt(RealRoom::middleOf(other));
    EXPECT_EQ(ItemMover::selectedItem().get(), nullptr) << "no toy is taken while one still slides";
    r.liftAt(RealRoom::middleOf(other));

    r.seconds(0.8f);
    EXPECT_FALSE(ItemMover::pressLock().held()) << "the landing frees it";
    EXPECT_TRUE(r.canTake(other));
}

INSTANTIATE_TEST_SUITE_P(ToyRoom, TapDuringASlide, ::testing::Values("Room/ToyRoom/Curtains", "Room/ToyRoom/PetHouse"),
                         [](const auto& info) {
                             return std::string(info.param).find("Curtain") != std::string::npos ? "curtain"
                                                                                                 : "pet_house";
                         });

// Recorded sessions of a child in the toy room, replayed as the game's --replay does.
struct ToyRoomSession : World {
    ToyRoomSession() : World(sized()) { EXPECT_TRUE(engine.loadNow(kRoom)); }
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        return o;
    }
    void replay(const char* session) {
        std::string err;
        auto rec = loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/lockers/sessions/" + session, err);
        ASSERT_TRUE(rec) << err;
        for (const RecordedFrame& f : rec->frames) {
            for (const InputEvent& ev : f.events) input().push(ev);
            engine.frame(f.dt);
        }
    }
    SceneNode* at(std::string_view path) { return engine.activeScene().findPath(path); }
    curtainState curtain() { return at("Room/ToyRoom/Curtains")->getComponent<CurtainHandler>()->CurrentState(); }
};

// The curtain is pressed and the phone takes the finger away (a call); 5 s later the
// rubber duck on the sill is taken to the rug.
TEST(PressEndsRecorded, AfterTheCurtainsCancelledPressTheDuckIsTakenOffTheSill) {
    ToyRoomSession w;
    Ref<SceneNode> duck = w.at("Room/ToyRoom/WindowSill/Point1/RubberDuck");
    SceneNode* sill = w.at("Room/ToyRoom/WindowSill/Point1");
    ASSERT_TRUE(duck && sill);
    w.replay("curtain_press_cancelled.txt");
    EXPECT_EQ(w.curtain(), curtainState::open) << "the cancelled press opened the curtain";
    ASSERT_TRUE(duck);
    EXPECT_NE(duck->parent(), sill) << "the duck was taken";
    EXPECT_LT(duck->position().y, -2.5f) << "and put down on the floor";
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop());
}

// The ball is put on the bookshelf; while it slides to its place the curtain is
// tapped, and at once the race car is pressed and dragged off the rug.
TEST(PressEndsRecorded, ACurtainTappedWhileTheBallSlidesLeavesTheRaceCarOnTheRug) {
    ToyRoomSession w;
    Ref<SceneNode> car = w.at("Room/ToyRoom/ToyRug/Point0/RaceCar");
    Ref<SceneNode> ball = w.at("Room/ToyRoom/ToyRug/Point2/Ball");
    ASSERT_TRUE(car && ball);
    w.replay("curtain_tapped_while_a_toy_slides.txt");
    EXPECT_EQ(w.curtain(), curtainState::open) << "the tap opened the curtain";
    EXPECT_EQ(ball->parent(), w.at("Room/ToyRoom/Bookshelf/Shelf2/Point1")) << "the ball is on the shelf";
    EXPECT_EQ(car->parent(), w.at("Room/ToyRoom/ToyRug/Point0")) << "no toy is taken while one slides";
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop());
}

}  // namespace
}  // namespace boo::test
