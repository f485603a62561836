// The kitchen's machines on the real room: juice from a fruit, poured into glasses;
// the oven baking a chicken; soap colouring bubbles; the fire and its wood.

#include <gtest/gtest.h>

#include "platform/anim/particle_effect.hpp"
#include "props/filling_glass.hpp"
#include "props/for_baking.hpp"
#include "props/for_bublle_machine.hpp"
#include "props/for_fire_area.hpp"
#include "props/jucier_machine.hpp"
#include "props/machine_lid.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

// The tests drive the kitchen's machines as a player would: something is carried into a slot, the
// machine is tapped, game time runs, and the machine's state is compared with what the scene
// shows. JuiceKitchen, OvenKitchen and FireKitchen extend RealRoom with references to one
// machine's nodes and with the finger moves its tests repeat. The juicer and oven fixtures also
// open the lid or door first, because food goes in only while it is open, and both machines shut
// or need it shut to work. Waits are chosen to run slightly past each process, such as 2.1 s for
// juicing and 4.1 s for baking.
constexpr const char* kJuicer = "Room/Kitchen/Juicer";
constexpr const char* kJug = "Room/Kitchen/Juicer/JugArea/Point0/Jug";
constexpr const char* kBasket = "Room/Kitchen/KitchenTable/FruitBasket";
constexpr const char* kGlass = "Room/Kitchen/KitchenTable/TableTop/Point1/Glass1";

/// A locker stand-in: the state a room's locker keeps, and its open and closed pictures.
class TestLid : public Script, public LidControl {
public:
    // Begins closed. A test may write it directly, which changes the state without touching the
    // pictures.
    LidState s = LidState::close;
    int sets = 0;
    LidState lidState() const override { return s; }
    // Both pictures are optional, so the class can be put on a bare node. Every state other than
    // open shows the closed picture.
    void setLidState(LidState v) override {
        s = v;
        ++sets;
        if (SceneNode* o = node().findChild("Open")) o->setActive(v == LidState::open);
        if (SceneNode* c = node().findChild("Closed")) c->setActive(v != LidState::open);
    }
};

// The base room is built before these members, so the references can be looked up while they are
// initialised. They hold as long as the fixture does.
struct JuiceKitchen : RealRoom {
    JucierMachine& jm = script<JucierMachine>(kJuicer);
    SceneNode& juicer = at(kJuicer);
    SceneNode& jug = at(kJug);
    SceneNode& fruitPoint = at(std::string(kJuicer) + "/FruitArea/Point0");
    SceneNode& trigger = at(std::string(kJug) + "/JUGCollider");
    SceneNode& tilting = at(std::string(kJug) + "/JUG");

    JuiceKitchen() {
        lookAt(juicer.position().x + 3);
        // The fruit goes in through the open cap.
        machine_lid::setState(&at(std::string(kJuicer) + "/Cap"), LidState::open);
        // Gives the cap time to open before a fruit is carried to it.
        seconds(0.6f);
    }
    /// A fruit from the basket, carried into the juicer's fruit slot.
    SceneNode& fruitIn() {
        // Takes whatever fruit the basket hands out next, so the caller learns which one from the
        // return value. The cap must be open: juicing shuts it, and a second fruit needs it opened
        // again first.
        Vec3 on = centreOf(at(kBasket));
        pressAt(on);
        SceneNode* fruit = ItemMover::selectedItem().get();
        EXPECT_NE(fruit, nullptr);
        Vec3 slot = centreOf(at(std::string(kJuicer) + "/FruitArea"));
        dragAlong(on, slot);
        liftAt(slot);
        // The fruit slides into the slot after the lift and gets its new parent on the way, so the
        // check has to wait.
        seconds(0.8f);
        EXPECT_EQ(fruit->parent(), &fruitPoint) << "the fruit went into the juicer";
        return *fruit;
    }
    Vec3 bodyPoint() { return juicer.position() + Vec3{-0.45f, 0.15f, 0}; }
    /// Picks the jug up; returns where the finger is.
    Vec3 liftJug() {
        Vec3 from = centreOf(jug);
        pressAt(from);
        EXPECT_EQ(ItemMover::selectedItem().get(), &jug);
        return from;
    }
    /// Moves the finger so that the pouring trigger is over `glass`.
    Vec3 pourOver(SceneNode& glass, Vec3 finger) {
        Vec3 trig = trigger.position();
        // The jug hangs at a fixed offset from the finger, so the finger goes to the wanted
        // trigger place minus that offset. With the finger at (1, 2), the trigger at (1.5, 2.5)
        // and the glass at (4, 1), the trigger should reach (4, 1.2), so the finger goes to (3.5,
        // 0.7).
        Vec3 target = centreOf(glass) + Vec3{0, 0.2f, 0} - (trig - finger);
        dragAlong(finger, target, 6);
        // The new finger position, from which the caller drags on or lifts.
        return target;
    }
};

}  // namespace

TEST(Juicer, AppleJuiceFromTheBasketIntoAGlassThatStopsAtTheBrim) {
    JuiceKitchen k;
    SceneNode& apple = k.fruitIn();
    ASSERT_EQ(apple.name(), "Apple");
    k.tap(k.bodyPoint());
    EXPECT_TRUE(k.jm.juicing());
    EXPECT_TRUE(k.heard("tk_juicer_whirr"));
    EXPECT_FALSE(k.jug.getComponent<Interactable>()->isAllowToDrag) << "the jug stays put while juicing";
    EXPECT_FALSE(apple.getComponent<Interactable>()->isAllowToDrag);
    EXPECT_EQ(machine_lid::state(&k.at(std::string(kJuicer) + "/Cap")), LidState::close);
    // Juicing takes about 2 s. The jug is filled and the fruit sent home only at its end.
    k.seconds(2.1f);
    EXPECT_FALSE(k.jm.juicing());
    EXPECT_FALSE(k.jm.isEmpty);
    EXPECT_FLOAT_EQ(k.jm.level(), JucierMachine::kFullJug);
    // The layer number also picks the picture in the glass: the pour below must show
    // glassLayerImages[0].
    EXPECT_EQ(k.jm.setLayer, 0) << "apple juice";
    EXPECT_EQ(apple.parent(), &k.at(kBasket)) << "the apple went back into the basket";
    EXPECT_FALSE(apple.activeSelf());

    SceneNode& glass = k.at(kGlass);
    auto& fg = *glass.getComponent<FillingGlass>();
    Vec3 finger = k.liftJug();
    finger = k.pourOver(glass, finger);
    k.seconds(0.3f);
    EXPECT_TRUE(k.jm.isPouring());
    EXPECT_TRUE(k.jm.def().pouring->isPlaying());
    EXPECT_EQ(fg.def().myFillingLayer->sprite, k.jm.def().glassLayerImages[0]);
    // With the 0.3 s above this pours for 3.9 s, long enough to reach the brim. The exact
    // comparison below then shows that the level stops there.
    k.seconds(3.6f);
    EXPECT_TRUE(fg.isFilled);
    EXPECT_FLOAT_EQ(fg.level(), FillingGlass::kFull) << "never above the brim";
    EXPECT_FALSE(k.jm.isPouring()) << "a full glass stops the pour";
    // Juice is moved, not made: the jug must have lost what the glass gained, give or take one
    // frame's flow.
    EXPECT_NEAR(k.jm.level(), JucierMachine::kFullJug - FillingGlass::kFull, 0.02f);
    k.liftAt(finger);
    k.seconds(0.8f);
    EXPECT_FALSE(k.trigger.activeSelf());

    // Reset while it is full, so the glass has both a level and a filled mark to lose.
    glass.getComponent<Interactable>()->ResetMe();
    EXPECT_FALSE(fg.isFilled);
    EXPECT_EQ(fg.level(), 0) << "a reset glass is empty";
}

TEST(Juicer, LeavingTheGlassMidPourStopsAndComingBackFillsOnFromWhereItStopped) {
    JuiceKitchen k;
    k.fruitIn();
    k.tap(k.bodyPoint());
    k.seconds(2.1f);
    SceneNode& glass = k.at(kGlass);
    auto& fg = *glass.getComponent<FillingGlass>();
    // The jug is lifted first, since its result is an argument of the pour.
    Vec3 finger = k.pourOver(glass, k.liftJug());
    k.seconds(1.5f);
    float part = fg.level();
    // The glass must be partly full here. Empty or full, it could not show both the stop and the
    // filling on.
    ASSERT_GT(part, 0.05f);
    ASSERT_LT(part, FillingGlass::kFull);
    Vec3 away = finger + Vec3{0, 2.5f, 0};
    k.dragAlong(finger, away, 4);
    k.seconds(0.3f);
    EXPECT_FALSE(k.jm.isPouring());
    EXPECT_FALSE(k.jm.def().pouring->isPlaying());
    EXPECT_NEAR(k.tilting.localEulerAngles().z, 0, 0.5f) << "tilted back";
    // Read after the pour has ended and not taken from the earlier value, because some juice may
    // still have run in while the finger was leaving.
    float kept = fg.level();
    // Back to the very spot where the pour began, so the trigger is over the glass again without a
    // new calculation.
    k.dragAlong(away, finger, 4);
    k.seconds(0.5f);
    EXPECT_TRUE(k.jm.isPouring());
    EXPECT_GT(fg.level(), kept);
    k.liftAt(finger);
}

TEST(Juicer, TheJugStopsPouringWheneverTheFingerLifts) {
    JuiceKitchen k;
    k.fruitIn();
    k.tap(k.bodyPoint());
    k.seconds(2.1f);
    SceneNode& glass = k.at(kGlass);
    Vec3 finger = k.pourOver(glass, k.liftJug());
    k.seconds(0.5f);
    ASSERT_TRUE(k.jm.isPouring());
    // Let go over the glass: the jug lands somewhere, and the trigger is off.
    k.liftAt(finger);
    // Checked straight after the lift, before any more time is run: the trigger must not stay on
    // through the drop.
    EXPECT_FALSE(k.trigger.activeSelf());
    EXPECT_FALSE(k.jm.isPouring());
    // Taken once the pour is off; the next 1.5 s must not change it.
    float level = k.jm.level();
    k.seconds(1.5f);
    EXPECT_FLOAT_EQ(k.jm.level(), level) << "no juice runs out of a jug nobody holds";
}

TEST(Juicer, DoesNothingWithoutAFruitWithoutItsJugOrWithJuiceStillInTheJug) {
    {
        // Each case has a block of its own, so its room is gone before the next one is built and
        // nothing carries over.
        JuiceKitchen k;
        k.tap(k.bodyPoint());
        EXPECT_FALSE(k.jm.juicing()) << "no fruit";
    }
    {
        JuiceKitchen k;
        k.fruitIn();
        // A teddy in the jug slot does not stand in for the jug.
        SceneNode& slot = k.at(std::string(kJuicer) + "/JugArea/Point0");
        k.jug.setParent(nullptr, true);
        // Moved three units aside as well, so that the machine's own jug is out of the slot and
        // also out of the way.
        k.jug.setPosition({k.jug.position().x + 3, k.jug.position().y, 0});
        SceneNode& teddy = k.at("Room/ToyRoom/Bed/BedTop/Point0/Teddy");
        // Put in through the scene tree and not by the finger, because the teddy does not list the
        // jug slot among its areas and would never land there.
        teddy.setParent(&slot, false);
        k.tap(k.bodyPoint());
        EXPECT_FALSE(k.jm.juicing()) << "not the machine's jug";
    }
    {
        JuiceKitchen k;
        k.fruitIn();
        k.tap(k.bodyPoint());
        k.seconds(2.1f);
        // Without juice in the jug the last refusal would have some other cause than the one
        // tested.
        ASSERT_FALSE(k.jm.isEmpty);
        // The cap shut for the juicing: open it again for the next fruit.
        machine_lid::setState(&k.at(std::string(kJuicer) + "/Cap"), LidState::open);
        k.seconds(0.6f);
        k.fruitIn();
        k.tap(k.bodyPoint());
        EXPECT_FALSE(k.jm.juicing()) << "the jug still holds juice";
    }
}

TEST(Juicer, TheFruitTakenAtTheStartIsResetEvenIfSomethingMovedIt) {
    JuiceKitchen k;
    SceneNode& apple = k.fruitIn();
    k.tap(k.bodyPoint());
    // The slot is now empty, so the machine can only find the apple at the end if it kept hold of
    // it from the start.
    apple.setParent(nullptr, true);  // moved away mid-juicing
    k.seconds(2.1f);
    EXPECT_FALSE(k.jm.isEmpty);
    EXPECT_EQ(apple.parent(), &k.at(kBasket));
}

TEST(Juicer, ALockerOnTheCapIsClosedAndHeldWhileJuicing) {
    JuiceKitchen k;
    SceneNode& cap = k.at(std::string(kJuicer) + "/Cap");
    auto& lid = cap.addComponent<TestLid>();
    lid.s = LidState::open;
    k.fruitIn();
    k.tap(k.bodyPoint());
    EXPECT_EQ(lid.s, LidState::close);
    EXPECT_FALSE(lid.enabled()) << "the cap ignores taps while juicing";
    k.seconds(2.1f);
    // The locker is disabled only for the juicing. If it stayed so, the cap could never be opened
    // by hand again.
    EXPECT_TRUE(lid.enabled());
}

TEST(Juicer, OnlyFruitFitsTheFruitSlotAndOnlyTheJugTheJugSlot) {
    RealRoom k;
    // True when the toy names the area, given by its full path, among those it can be dropped on.
    // Empty entries are skipped.
    auto lists = [&](std::string_view toy, std::string_view area) {
        for (auto& s : k.at(toy).getComponent<Interactable>()->arrayOfAreasToCollideWith)
            if (s && s->node().path() == area) return true;
        return false;
    };
    std::string fruitArea = std::string(kJuicer) + "/FruitArea";
    std::string jugArea = std::string(kJuicer) + "/JugArea";
    std::string oven = "Room/Kitchen/Oven/OvenInside";
    EXPECT_TRUE(lists(std::string(kBasket) + "/Apple", fruitArea));
    EXPECT_FALSE(lists(std::string(kBasket) + "/Apple", jugArea));
    EXPECT_TRUE(lists(kJug, jugArea));
    EXPECT_FALSE(lists("Room/ToyRoom/Bed/BedTop/Point0/Teddy", fruitArea));
    EXPECT_FALSE(lists("Room/ToyRoom/Bed/BedTop/Point0/Teddy", jugArea));
    EXPECT_FALSE(lists("Room/ToyRoom/Bed/BedTop/Point0/Teddy", oven));
    // The chicken is accepted by the same oven that turns away the teddy and the glass, so the
    // refusals are not due to a wrong path.
    EXPECT_TRUE(lists("Room/Kitchen/Worktop/CounterTop/Point1/RawChicken", oven));
    EXPECT_FALSE(lists(kGlass, oven));
    EXPECT_FALSE(lists("Room/Kitchen/Fireplace/Mantel/Point1/Lighter", "Room/Kitchen/Fireplace/Hearth"))
        << "only wood goes on the hearth";
    EXPECT_TRUE(lists("Room/Kitchen/LogBasket/Logs/Point0/Wood2", "Room/Kitchen/Fireplace/Hearth"));
}

// ---- the oven --------------------------------------------------------------------

namespace {

struct OvenKitchen : RealRoom {
    ForBaking& oven = script<ForBaking>("Room/Kitchen/Oven");
    SceneNode& ovenNode = at("Room/Kitchen/Oven");
    SceneNode& point = at("Room/Kitchen/Oven/OvenInside/Point0");
    SceneNode& door = at("Room/Kitchen/Oven/OvenDoor");
    /// The room's own locker on the door when it has one, else a stand-in.
    Script& locker = machine_lid::lockerOn(&door) ? *machine_lid::lockerOn(&door) : door.addComponent<TestLid>();
    OvenKitchen() {
        setDoor(LidState::open);
        // The view moves after the door has had its time to open; both must be done before food is
        // carried over.
        lookAt(ovenNode.position().x);
    }
    void setDoor(LidState s) {
        machine_lid::setState(&door, s);
        seconds(0.6f);  // a locker frees what it holds once it has opened
    }
    LidState doorState() { return machine_lid::state(&door); }
    // Needs the door open. The food is dropped at the middle of the oven's inside and must end up
    // under the oven's one point, where the tests look for it.
    SceneNode& putIn(std::string_view food) {
        SceneNode& f = at(food);
        carry(f, centreOf(at("Room/Kitchen/Oven/OvenInside")));
        EXPECT_EQ(f.parent(), &point) << food << " went into the oven";
        return f;
    }
    /// The dials along the oven's top: the door below them is the locker's own.
    Vec3 tapPoint() { return ovenNode.position() + Vec3{-0.6f, 1.8f, 0}; }
};

}  // namespace

TEST(Oven, ARawChickenBakesBehindAClosedDoorAndComesOutRoasted) {
    OvenKitchen k;
    SceneNode& chicken = k.putIn("Room/Kitchen/Worktop/CounterTop/Point1/RawChicken");
    k.frames();
    // hasChild means armed, not merely filled: the chicken is already inside, but the door has to
    // be closed too.
    EXPECT_FALSE(k.oven.hasChild) << "not armed while the door is open";
    k.setDoor(LidState::close);
    k.frames();
    EXPECT_TRUE(k.oven.hasChild);
    // A tap on the door is the door's: the oven bakes from its dials.
    k.tap(k.ovenNode.position() + Vec3{0.95f, 0.5f, 0});
    EXPECT_FALSE(k.oven.startBaking);
    // The tap may have opened the door, if it has a locker that answers taps. It is shut again so
    // that the oven is armed for the tap on the dials.
    if (machine_lid::state(&k.door) != LidState::close) k.setDoor(LidState::close);
    k.seconds(0.6f);
    k.tap(k.tapPoint());
    EXPECT_TRUE(k.oven.startBaking);
    EXPECT_FALSE(k.locker.enabled()) << "the door stays shut while baking";
    EXPECT_FALSE(ItemMover::pressLock().held());
    k.seconds(2);
    // The glow fades in over 4 s, so halfway its opacity is 2 / 4 = 0.5.
    EXPECT_NEAR(k.oven.def().chicken->color.a, 0.5f, 0.05f);
    k.seconds(2.1f);
    EXPECT_FALSE(k.oven.startBaking);
    // The same node changes its picture, so the roast is still the toy that was carried in and a
    // reset can turn it raw again.
    EXPECT_EQ(chicken.getComponent<SpriteView>()->sprite, k.oven.def().bakedChicken);
    EXPECT_EQ(k.doorState(), LidState::open) << "the door opens on the roast";
    EXPECT_TRUE(k.locker.enabled());
    EXPECT_EQ(k.oven.def().chicken->color.a, 0);
    EXPECT_TRUE(k.heard("tk_oven_ding"));
    k.frames();
    // The open door disarms the oven even though the roast is still inside.
    EXPECT_FALSE(k.oven.hasChild);
    chicken.getComponent<Interactable>()->ResetMe();
    EXPECT_EQ(chicken.getComponent<SpriteView>()->sprite, k.oven.def().rawChicken) << "raw again after a reset";
}

TEST(Oven, AnEmptyClosedOvenDoesNothingWhenTapped) {
    OvenKitchen k;
    k.setDoor(LidState::close);
    k.frames();
    k.tap(k.tapPoint());
    EXPECT_FALSE(k.oven.startBaking);
    // Longer than a whole bake, so one started by mistake would have ended and left the door open.
    k.seconds(4.5f);
    EXPECT_EQ(k.oven.def().chicken->color.a, 0);
    EXPECT_EQ(k.doorState(), LidState::close);
}

TEST(Oven, OtherFoodJustGlowsAndAPopupTapBakesNothing) {
    OvenKitchen k;
    SceneNode& cookie = k.putIn("Room/Kitchen/Worktop/CounterTop/Point3/Cupcake2");
    // Remembered before baking, as only the raw chicken has a second picture to change to.
    const Sprite* look = cookie.getComponent<SpriteView>()->sprite;
    k.setDoor(LidState::close);
    k.frames();
    GameManager::Instance().ForUI = true;
    k.tap(k.tapPoint());
    // The oven is armed at this point, so the popup flag is the only thing that stops the bake;
    // the same tap works once it is cleared.
    EXPECT_FALSE(k.oven.startBaking);
    GameManager::Instance().ForUI = false;
    k.tap(k.tapPoint());
    EXPECT_TRUE(k.oven.startBaking);
    k.seconds(4.2f);
    EXPECT_EQ(cookie.getComponent<SpriteView>()->sprite, look);
    // The end of the bake is the same for all food: the door opens even when nothing was turned
    // into a roast.
    EXPECT_EQ(k.doorState(), LidState::open);
}

TEST(Oven, OpeningTheDoorBeforeTheTapDisarmsIt) {
    OvenKitchen k;
    k.putIn("Room/Kitchen/Worktop/CounterTop/Point1/RawChicken");
    k.setDoor(LidState::close);
    k.frames();
    // Armed first, so that the check after the door opens shows a change and not an oven that was
    // never ready.
    ASSERT_TRUE(k.oven.hasChild);
    k.setDoor(LidState::open);
    k.frames();
    EXPECT_FALSE(k.oven.hasChild);
    k.tap(k.tapPoint());
    EXPECT_FALSE(k.oven.startBaking);
}

// ---- bubbles and fire ------------------------------------------------------------

TEST(BubbleMachine, ASoapDroppedInColoursTheBubbles) {
    RealRoom k;
    SceneNode& machine = k.at("Room/Kitchen/BubbleMachine");
    auto& bm = k.script<ForBublleMachine>("Room/Kitchen/BubbleMachine");
    k.lookAt(machine.position().x);
    struct Case {
        const char* soap;
        // A pointer to a member, so each soap is compared with the machine's own colour field and
        // the test repeats no colour values.
        Color ForBublleMachine::*colour;
    };
    for (Case c :
         {Case{"RedSoap", &ForBublleMachine::RedColor}, Case{"BlueSoap", &ForBublleMachine::BlueColor},
          Case{"GreenSoap", &ForBublleMachine::GreenColor}, Case{"PurpleSoap", &ForBublleMachine::PurpleColor}}) {
        SCOPED_TRACE(c.soap);
        SceneNode* soap = nullptr;
        // Searched by name under the whole stand, so it does not matter which point a soap lies
        // on.
        for (auto* n : k.at("Room/Kitchen/SoapStand/StandTop").getComponentsInChildren<Interactable>(true))
            if (n->node().name() == c.soap) soap = &n->node();
        ASSERT_NE(soap, nullptr);
        k.carry(*soap, RealRoom::centreOf(machine));
        // Each soap must replace the colour left by the one before it.
        EXPECT_EQ(bm.def().myBubbles->startColor, bm.*c.colour);
    }
    // Anything else leaves the colour as it is.
    Color before = bm.def().myBubbles->startColor;
    k.carry(k.at("Room/Kitchen/Fireplace/Mantel/Point0/Candle"), RealRoom::centreOf(machine));
    EXPECT_EQ(bm.def().myBubbles->startColor, before);
}

namespace {

struct FireKitchen : RealRoom {
    ForFireArea& fire = script<ForFireArea>("Room/Kitchen/Fireplace");
    SceneNode& place = at("Room/Kitchen/Fireplace");
    SceneNode& lighter = at("Room/Kitchen/Fireplace/Mantel/Point1/Lighter");
    SceneNode& flame = at("Room/Kitchen/Fireplace/Fire1");
    FireKitchen() { lookAt(place.position().x); }
    void touchWithLighter() {
        Vec3 from = centreOf(lighter);
        pressAt(from);
        EXPECT_EQ(ItemMover::selectedItem().get(), &lighter);
        // The lighter is first taken well away from the fireplace, so that it then comes onto the
        // hearth from outside.
        Vec3 away = from + Vec3{3, -1, 0};
        dragAlong(from, away, 4);
        Vec3 hearth = centreOf(at("Room/Kitchen/Fireplace/Hearth"));
        dragAlong(away, hearth, 6);
        liftAt(hearth);
        // Time for the drop to end and for the flames to grow to full size or shrink to nothing.
        seconds(1.2f);
    }
};

}  // namespace

TEST(Fireplace, TheLighterLightsAFireOnWoodAndTakingTheWoodAwayPutsItOut) {
    FireKitchen k;
    // The flame's scale is what shows the fire: 0 is out and 1 is full. The tests check it beside
    // isLit so that state and picture agree.
    EXPECT_EQ(k.flame.localScale().x, 0) << "no flames before it is lit";
    k.touchWithLighter();
    EXPECT_TRUE(k.fire.isLit());
    EXPECT_TRUE(k.fire.def().fire->isPlaying());
    EXPECT_FLOAT_EQ(k.flame.localScale().x, 1);
    EXPECT_TRUE(k.started("fire"));

    SceneNode& wood = k.at("Room/Kitchen/Fireplace/Hearth/Point0/Wood");
    k.carry(wood, RealRoom::centreOf(k.at("Room/Kitchen/KitchenMat")));
    // Confirms that the wood has left its point; the fire going out below should have no other
    // cause.
    ASSERT_NE(wood.parent(), &k.at("Room/Kitchen/Fireplace/Hearth/Point0"));
    k.seconds(1.2f);
    EXPECT_FALSE(k.fire.isLit());
    EXPECT_FALSE(k.fire.def().fire->isPlaying());
    EXPECT_EQ(k.flame.localScale().x, 0) << "no flames without wood";
}

TEST(Fireplace, WithoutWoodNeitherTheLighterNorTheGreenButtonLightsIt) {
    FireKitchen k;
    SceneNode& wood = k.at("Room/Kitchen/Fireplace/Hearth/Point0/Wood");
    wood.setParent(nullptr, true);
    // Hidden as well as detached, so no wood is left lying at the hearth for the lighter to meet.
    wood.setActive(false);
    // Lets the fireplace run a few frames with its point empty before anything tries to light it.
    k.frames(3);
    k.touchWithLighter();
    EXPECT_FALSE(k.fire.isLit());
    // The button needs no lighter, so it is a second way to light the fire and must obey the same
    // rule about wood.
    k.tap(k.at("Room/Kitchen/Fireplace/GreenBtn"));
    k.seconds(1.2f);
    EXPECT_FALSE(k.fire.isLit());
    EXPECT_EQ(k.flame.localScale().x, 0);
}

TEST(Fireplace, GreenLightsAndRedPutsOut) {
    FireKitchen k;
    // Works at once because the room starts with wood on the hearth.
    k.tap(k.at("Room/Kitchen/Fireplace/GreenBtn"));
    k.seconds(1.2f);
    EXPECT_TRUE(k.fire.isLit());
    // The second flame is checked here and the first in the lighter's test.
    EXPECT_FLOAT_EQ(k.at("Room/Kitchen/Fireplace/Fire2").localScale().x, 1);
    EXPECT_TRUE(k.fire.def().smoke->isPlaying());
    k.tap(k.at("Room/Kitchen/Fireplace/RedBtn"));
    // The flames shrink over time, so their scale is exactly 0 only after the wait.
    k.seconds(1.2f);
    EXPECT_FALSE(k.fire.isLit());
    EXPECT_EQ(k.at("Room/Kitchen/Fireplace/Fire2").localScale().x, 0);
    EXPECT_FALSE(k.fire.def().smoke->isPlaying());
}
