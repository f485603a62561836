// The press rule on the real rooms: a press goes to what the child meant.

#include <gtest/gtest.h>

#include "platform/headless/session.hpp"
#include "platform/ui/ui.hpp"
#include "room/main_script.hpp"
#include "support/containers.hpp"

namespace boo::test {
namespace {

Vec2 centreOf(const SceneNode& uiNode) {
    UiScreenRect rc = layoutOf(uiNode).rect;
    return {rc.x + rc.w / 2, rc.y + rc.h / 2};
}

void click(RealRoom& r, const SceneNode& button) {
    r.press(centreOf(button));
    r.release(centreOf(button));
    r.frames(2);
}

TEST(RoomPress, NothingOpensWhileTheSettingsPanelIsOpenOverIt) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    SceneNode& fridge = r.at("Room/Kitchen/Fridge/FridgeDoor");
    SceneNode& cupboard = r.at("Room/ToyRoom/ToyCupboard/DoorLeft");
    click(r, r.at("SettingsPopup/SettingButton"));
    ASSERT_TRUE(GameManager::Instance().ForUI) << "the gear opened the panel";
    for (SceneNode* c : {&fridge, &cupboard}) {
        auto aim = aimAt(r, *c);
        ASSERT_TRUE(aim);
        r.tap(*aim);
        r.frames(40);  // the panel stops game time; frames still pass
        EXPECT_TRUE(isShut(*c)) << c->path();
        EXPECT_FALSE(CameraController::stop());
    }
    click(r, r.at("SettingsPopup/Panel/Card/Close"));
    ASSERT_FALSE(GameManager::Instance().ForUI);
    r.tap(*aimAt(r, fridge));
    r.seconds(0.8f);
    EXPECT_FALSE(isShut(fridge)) << "with the panel closed the same tap opens it";
}

TEST(RoomPress, AToyInFrontOfADrawerIsPickedUpAndTheDrawerStaysShut) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    SceneNode& drawer = r.at("Room/Kitchen/DrawerUnit/DrawerBottom");
    SceneNode& glass = r.at("Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
    // The glass stands in front of the drawer, drawn over it, as if left there.
    glass.setParent(&r.at("Room/Kitchen"), true);
    Bounds front = roomtaps::spriteBounds(*drawer.getComponent<LockerObject>()->CloseStateImage);
    glass.setPosition({front.center.x + 0.6f, front.min().y, 0});
    for (SpriteView* sv : glass.getComponentsInChildren<SpriteView>(true)) sv->sortingOrder += 10;
    r.frames();
    Vec3 onGlass = RealRoom::middleOf(glass);
    ASSERT_TRUE(front.contains2D(onGlass));

    r.pressAt(onGlass);
    EXPECT_EQ(ItemMover::selectedItem().get(), &glass) << "the toy in front takes the press";
    r.drag(r.px(front.center));
    r.liftAt(front.center);  // held over the drawer and let go there
    r.seconds(0.8f);
    EXPECT_TRUE(isShut(drawer));

    auto aim = aimAt(r, drawer);
    ASSERT_TRUE(aim);
    r.tap(*aim);
    r.seconds(0.8f);
    EXPECT_FALSE(isShut(drawer)) << "a press on the drawer itself opens it";
}

TEST(RoomPress, BothDoorsOfACupboardSwingTogether) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    for (const char* cab : {"Room/ToyRoom/ToyCupboard", "Room/Kitchen/WallCabinetRight"}) {
        SceneNode& left = r.at(std::string(cab) + "/DoorLeft");
        SceneNode& right = r.at(std::string(cab) + "/DoorRight");
        std::size_t sounds = r.audio().started().size();
        r.tap(*aimAt(r, right));
        r.seconds(0.8f);
        EXPECT_FALSE(isShut(left)) << cab;
        EXPECT_FALSE(isShut(right)) << cab;
        EXPECT_EQ(r.audio().started().size(), sounds + 1) << "one door sounds for both";
        // Both doors stand well past square, so either can be tapped shut again.
        for (SceneNode* d : {&left, &right})
            EXPECT_GT(d->getComponent<CollisionShape>()->worldBounds().size().x, 0.5f) << d->path();
        r.tap(*aimAt(r, left));
        r.seconds(0.8f);
        EXPECT_TRUE(isShut(left)) << cab;
        EXPECT_TRUE(isShut(right)) << cab;
    }
}

TEST(RoomPress, MachinesDriveTheirLidsSilentlyAndCanSwitchTheirTapsOff) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    auto& oven = r.script<LockerObject>("Room/Kitchen/Oven/OvenDoor");
    auto& cap = r.script<LockerObject>("Room/Kitchen/Juicer/Cap");
    std::size_t sounds = r.audio().started().size();
    oven.CurrentState(lockerState::open);
    r.seconds(0.3f);
    EXPECT_TRUE(oven.OpenStateImage->activeSelf());
    EXPECT_FALSE(oven.contentsLocked());
    cap.CurrentState(lockerState::open);
    r.seconds(0.3f);
    cap.CurrentState(lockerState::close);
    EXPECT_TRUE(cap.contentsLocked());
    EXPECT_EQ(r.audio().started().size(), sounds) << "no finger went down: no sound";

    cap.setEnabled(false);  // the juicer at work
    r.tap(*aimAt(r, cap.node()));
    r.seconds(0.5f);
    EXPECT_EQ(cap.CurrentState(), lockerState::close);
    cap.setEnabled(true);
    r.tap(*aimAt(r, cap.node()));
    r.seconds(0.5f);
    EXPECT_EQ(cap.CurrentState(), lockerState::open);
}

// Scripts that hear the touch hub, however they re-subscribe, come after the item
// mover in every room: a press on a toy is the toy's before anything behind it
// sees the press.
struct Probe : Script {
    int presses = 0;
    bool sawHeld = true;
    void onEnable() override { MainScript::OnMouseDown().subscribe(this, &Probe::down); }
    void onDisable() override { MainScript::OnMouseDown().unsubscribe(this, &Probe::down); }
    void down(Vec3) {
        ++presses;
        sawHeld = sawHeld && ItemMover::selectedItem();
    }
};

TEST(RoomPress, TheItemMoverHearsPressesFirstInEveryRoom) {
    for (const char* scene : {"ToyandKitchenScene", "WashroomScene", "PlayGroundScene", "HouseOutDoor", "HallScene"}) {
        SCOPED_TRACE(scene);
        RealRoom r(scene, RealRoom::wide());
        ASSERT_TRUE(ItemMover::instance());
        SceneNode& room = r.at("Room");
        auto& probe = room.addComponent<Probe>();
        // The room's scripts (the probe among them) re-subscribe, then the mover does:
        // it must still come before every one of them.
        room.setActive(false);
        room.setActive(true);
        ItemMover::instance()->node().setActive(false);
        ItemMover::instance()->node().setActive(true);
        r.frames();
        Interactable* toy = nullptr;
        for (Interactable* t : room.getComponentsInChildren<Interactable>())
            if (t->isAllowToDrag && !t->inCharacterBar()) {
                toy = t;
                break;
            }
        ASSERT_NE(toy, nullptr);
        Vec3 m = RealRoom::middleOf(toy->node());
        r.pressAt(m);
        EXPECT_EQ(probe.presses, 1);
        EXPECT_TRUE(probe.sawHeld) << "the mover had already taken " << toy->node().path();
        r.liftAt(m);
        r.seconds(0.8f);
    }
}

}  // namespace
}  // namespace boo::test

namespace boo::test {
namespace {

// The recorded session: open the fridge, clear a place on the table, take the milk
// there, close the fridge. Played back as it was recorded, on the game's own screen.
TEST(RoomPress, ARecordedFridgeSessionReplaysToTheSameRoom) {
    RuntimeOptions o = defaultOptions();
    o.width = 1600;
    o.height = 720;
    World w(o);
    ASSERT_TRUE(w.engine.loadNow("ToyandKitchenScene"));
    std::string err;
    auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/milk_to_table.txt", err);
    ASSERT_TRUE(rec) << err;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
    }
    Scene& s = w.engine.activeScene();
    SceneNode* milk = s.findPath("Room/Kitchen/KitchenTable/TableTop/Point1/Milk");
    ASSERT_NE(milk, nullptr) << "the milk stands on the table";
    EXPECT_TRUE(RealRoom::draggable(*milk));
    EXPECT_FALSE(RealRoom::onDragLayer(*milk));
    auto& fridge = *s.findPath("Room/Kitchen/Fridge/FridgeDoor")->getComponent<LockerObject>();
    EXPECT_EQ(fridge.CurrentState(), lockerState::close);
    EXPECT_FALSE(RealRoom::draggable(*s.findPath("Room/Kitchen/Fridge/FridgeShelf0/Point1/Cheese")));
    SceneNode* glass = w.engine.find("Glass1");
    ASSERT_NE(glass, nullptr);
    EXPECT_LT(glass->position().y, -2.75f) << "the glass went to the floor";
    auto started = w.audio().started();
    EXPECT_EQ(std::count(started.begin(), started.end(), "sounds/tk_fridge_open"), 1);
    EXPECT_EQ(std::count(started.begin(), started.end(), "sounds/tk_fridge_close"), 1);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
}  // namespace boo::test
