// Containers built in a bare room, for the cases the real rooms do not show.

#include <gtest/gtest.h>

#include <algorithm>

#include "objects/cell_door_handler.hpp"
#include "objects/curtain_handler.hpp"
#include "objects/handling_bed_issue.hpp"
#include "objects/locker_object.hpp"
#include "objects/rooms.hpp"
#include "platform/anim/animation_player.hpp"

namespace boo::test {
namespace {

// Every test picture uses this one sprite; the nodes differ only in scale, place and sorting
// order.
const Sprite* picture(Sandbox& r) { return r.engine.system<SpriteLibrary>().get("room/background"); }

SceneNode& pictureNode(Sandbox& r, SceneNode& parent, const std::string& name, Vec3 pos, float scale, int order) {
    SceneNode& n = parent.createChild(name);
    n.setLocalPosition(pos);
    n.setLocalScale({scale, scale, 1});
    auto& sv = n.addComponent<SpriteView>();
    sv.sprite = picture(r);
    sv.sortingOrder = order;
    return n;
}

bool played(Sandbox& r, std::string_view clip) {
    // The list is kept in a local so that begin and end belong to the same container. The name is
    // matched as a part: "tk_gate" finds both the opening and the closing sound.
    auto s = r.sounds();
    return std::any_of(s.begin(), s.end(), [&](const std::string& c) { return c.find(clip) != std::string::npos; });
}

TEST(Locker, AnInsideThatStartsHiddenIsLockedFromTheFirstFrame) {
    Sandbox r;
    auto& inside = r.area("Inside", {0, -1, 0}, {3, 1}, {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    // Only point 0 gets a toy. The empty second point and the Crumbs node make the locker walk
    // over children that hold nothing to lock.
    Interactable& cookie = r.toyOn("Cookie", inside, 0);
    inside.node().createChild("Crumbs");  // neither a point with a toy nor a toy
    // Hidden before begin(), so the locker has to find and lock a toy whose parent is already
    // inactive.
    inside.node().setActive(false);
    SceneNode& drawer = r.room->createChild("Drawer");
    SceneNode& shut = pictureNode(r, drawer, "Closed", {}, 0.1f, 5);
    SceneNode& open = pictureNode(r, drawer, "Open", {}, 0.1f, 5);
    open.setActive(false);
    auto& l = drawer.addComponent<LockerObject>();
    l.isAngleBased = false;
    l.isToHideAlsoWhenClosed = true;
    l.OpenStateImage = &open;
    l.CloseStateImage = &shut;
    l.arrayOfAreaUnderConsidration = {inside.node().getComponent<CollisionShape>()};
    r.begin();
    EXPECT_FALSE(cookie.isAllowToDrag);

    // Opened by a direct call, so no press or collision shape is involved and only the timing of
    // the reveal is tested.
    l.Open();
    r.seconds(0.05f);
    EXPECT_FALSE(inside.node().activeSelf()) << "shown only once the drawer is out";
    // The two waits bracket the reveal: still hidden after 0.05 s, shown by 0.15 s. A longer delay
    // in the locker would break the second check, a missing one the first.
    r.seconds(0.1f);
    EXPECT_TRUE(inside.node().activeSelf());
    EXPECT_TRUE(cookie.isAllowToDrag);
    EXPECT_TRUE(open.activeSelf());
    EXPECT_FALSE(shut.activeSelf());
}

TEST(Locker, ACharacterInFrontKeepsTheDoorShut) {
    Sandbox r;
    SceneNode& door = pictureNode(r, *r.room, "Door", {0, 0, 0}, 0.3f, 2);
    door.addComponent<CollisionShape>();
    auto& l = door.addComponent<LockerObject>();
    SceneNode& vlad = r.room->createChild("Vlad");  // no "Char" in the name: the tag says it
    vlad.setTag("Character");
    vlad.setPosition({1, 0, 0});
    // The body is one unit wide around x 1, so the press at x 1 meets the character while the one
    // at x -1 meets the door alone.
    vlad.createChild("Body").addComponent<CollisionShape>().size = {1, 2};
    r.begin();
    r.pressAt({1, 0, 0});
    r.liftAt({1, 0, 0});
    r.seconds(0.6f);
    EXPECT_EQ(l.CurrentState(), lockerState::close);
    r.pressAt({-1, 0, 0});
    r.liftAt({-1, 0, 0});
    r.seconds(0.6f);
    EXPECT_EQ(l.CurrentState(), lockerState::open);
}

// A pet house with its two tap regions well apart: the one for the shut door around x 3, the one
// for the open door around x -3. A tap's x therefore says which state it is meant for.
struct Cell : Sandbox {
    CellDoorHandler* cell = nullptr;
    Interactable* pet = nullptr;
    SceneNode* green = nullptr;
    SceneNode* red = nullptr;

    explicit Cell(bool startOpen = false) {
        SceneNode& house = room->createChild("House");
        // The bed lies at y -1 and is one unit high, so its top is at -0.5 and a tap at (3, 0, 0)
        // reaches the shut door's region without touching the pet's bed.
        auto& bed = area("Bed", {3, -1, 0}, {2, 1}, {{0, 0, 0}}, &house);
        pet = &toyOn("Pet", bed, 0);
        auto region = [&](const char* name, Vec3 at) -> CollisionShape& {
            SceneNode& n = house.createChild(name);
            n.setPosition(at);
            auto& s = n.addComponent<CollisionShape>();
            s.size = {2, 2};
            return s;
        };
        auto& openRegion = region("OpenState", {-3, 0, 0});
        auto& shutRegion = region("CloseState", {3, 0, 0});
        openRegion.node().setActive(false);
        green = &house.createChild("Green");
        red = &house.createChild("Red");
        cell = &house.addComponent<CellDoorHandler>();
        cell->OpenState = &openRegion;
        cell->CloseState = &shutRegion;
        cell->AreaToEffect = {bed.node().getComponent<CollisionShape>()};
        cell->Gate = &house.createChild("Gate");
        cell->GreenLight = green;
        cell->Redight = red;
        // Set before begin(), because the starting state is applied on the first frame. The other
        // fields are wired ahead of it for the same reason.
        cell->isOpen = startOpen;
        cell->OpenSound = clip("sounds/tk_gate_open");
        cell->CloseSound = clip("sounds/tk_gate_close");
        begin();
    }
    void tapAt(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
};

TEST(CellDoor, OnlyTheRegionOfTheStateShownAnswers) {
    Cell r;
    EXPECT_FALSE(played(r, "tk_gate")) << "a door that starts shut is silent";
    EXPECT_FALSE(r.pet->isAllowToDrag);
    r.tapAt({-3, 0, 0});  // the open door's region, switched off while shut
    r.seconds(0.6f);
    EXPECT_TRUE(r.cell->contentsLocked());

    r.tapAt({3, 0, 0});
    // Checked straight after the tap, before time is run, to be sure that the next tap really
    // arrives during the slide. Were that one obeyed, the door would not end up open.
    EXPECT_TRUE(r.cell->working);
    r.tapAt({-3, 0, 0});  // while the gate slides
    r.seconds(0.6f);
    EXPECT_FALSE(r.cell->contentsLocked());
    EXPECT_TRUE(r.pet->isAllowToDrag);
    EXPECT_TRUE(r.green->activeSelf());
    EXPECT_FALSE(r.red->activeSelf());
    EXPECT_TRUE(played(r, "tk_gate_open"));

    // Taken while the door is open, so the equal count afterwards shows that the ignored tap made
    // no sound either.
    std::size_t sounds = r.sounds().size();
    r.tapAt({3, 0, 0});  // the shut door's region, switched off while open
    r.seconds(0.6f);
    EXPECT_FALSE(r.cell->contentsLocked());
    EXPECT_EQ(r.sounds().size(), sounds);

    r.tapAt({-3, 0, 0});
    r.seconds(0.6f);
    EXPECT_TRUE(r.cell->contentsLocked());
    EXPECT_TRUE(r.red->activeSelf());
    // Several taps were ignored along the way, and none of them may leave the press lock held.
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(CellDoor, ADoorThatStartsOpenSoundsOnTheFirstFrame) {
    Cell r(true);
    // No tap has been made: the sound can only come from the starting state. A door that starts
    // shut stays silent instead.
    EXPECT_TRUE(played(r, "tk_gate_open"));
    EXPECT_FALSE(r.cell->contentsLocked());
    EXPECT_TRUE(r.green->activeSelf());
}

/// A 0.6 s clip scaling the child "Left" from one size to another.
AnimationClip scaleClip(const std::string& name, float from, float to) {
    // One track with a key at each end and the same value for x and y. scaleClip("CurtainOpen",
    // 0.15f, 0.05f) takes Left from 0.15 down to 0.05 in 0.6 s.
    Json j = Json::parse(R"({"length": 0.6, "tracks": [{"target": "Left", "property": "scale",
        "keys": [{"t": 0, "value": [)" +
                         std::to_string(from) + "," + std::to_string(from) + R"(]}, {"t": 0.6, "value": [)" +
                         std::to_string(to) + "," + std::to_string(to) + "]}]}]}");
    j["name"] = name;
    AnimationClip clip;
    std::string err;
    // A parse error is reported as a failure but the clip is still returned, so the test goes on
    // with whatever was read.
    EXPECT_TRUE(parseAnimationClip(j, clip, err)) << err;
    return clip;
}

// A curtain over a sill with one plant. The child must be called "Left", as that is the target
// named in the clips, and the clip names given to the handler must match those in the player.
struct Curtained : Sandbox {
    CurtainHandler* curtain = nullptr;
    Interactable* plant = nullptr;
    SceneNode* left = nullptr;

    Curtained() {
        auto& sill = area("Sill", {0, -2, 0}, {4, 1}, {{0, 0, 0}});
        plant = &toyOn("Plant", sill, 0);
        SceneNode& c = room->createChild("Curtains");
        left = &pictureNode(*this, c, "Left", {-1, 0, 0}, 0.15f, 8);
        auto& player = c.addComponent<AnimationPlayer>();
        // Idle holds a scale of 1, unlike either end of the other two clips. The 0.15 expected on
        // entry therefore shows that the curtain was put in its shut pose and not left idling.
        player.clips = {scaleClip("Idle", 1, 1), scaleClip("CurtainOpen", 0.15f, 0.05f),
                        scaleClip("CurtainClose", 0.05f, 0.15f)};
        curtain = &c.addComponent<CurtainHandler>();
        curtain->CurtainObject = &c;
        curtain->arrayOfAreaUnderConsidration = {sill.node().getComponent<CollisionShape>()};
        curtain->OpenClip.name = "CurtainOpen";
        curtain->CloseClip.name = "CurtainClose";
        curtain->openingSound = clip("sounds/tk_curtain_open");
        curtain->closingSound = clip("sounds/tk_curtain_close");
        begin();
    }
    void tapAt(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
};

TEST(Curtain, EntersShutSilentlyAndAQuickOpenCloseStaysLocked) {
    Curtained r;
    EXPECT_FALSE(played(r, "tk_curtain")) << "no sound on entering the room";
    EXPECT_NEAR(r.left->localScale().x, 0.15f, 1e-4f) << "already drawn shut";
    EXPECT_FALSE(r.plant->isAllowToDrag);

    r.tapAt({-1, 0, 0});
    // The opening has asked for a delayed unlock by now. The wait that follows is long enough for
    // it to fire, so the plant stays locked only if closing has cancelled it.
    r.tapAt({-1, 0, 0});  // shut again within a tenth of a second
    r.seconds(0.5f);
    EXPECT_EQ(r.curtain->CurrentState(), curtainState::close);
    EXPECT_FALSE(r.plant->isAllowToDrag) << "the unlock still pending from the opening is void";

    r.tapAt({-1, 0, 0});
    // Opening again shows the delay from both sides: still locked after 0.05 s, free by 0.85 s.
    r.seconds(0.05f);
    EXPECT_FALSE(r.plant->isAllowToDrag);
    r.seconds(0.8f);
    EXPECT_TRUE(r.plant->isAllowToDrag);
    EXPECT_TRUE(played(r, "tk_curtain_open"));
}

TEST(Curtain, APressElsewhereLeavesADropInProgressLocked) {
    Curtained r;
    ItemMover::pressLock().take(r.plant->node());  // a dropped toy is still sliding to its place
    // Far from the curtain at x -1. Its release handling must not free a lock that another object
    // holds.
    r.tapAt({6, 3, 0});
    EXPECT_TRUE(ItemMover::pressLock().held()) << "only the locks the curtain took are its to free";
    // Freed by its holder first. Otherwise held() would be true in the next part even if the
    // curtain's own press took nothing.
    ItemMover::pressLock().release(r.plant->node());
    r.pressAt({-1, 0, 0});
    EXPECT_TRUE(ItemMover::pressLock().held());
    // A press on the curtain takes both the press lock and the camera stop, and the lift has to
    // give both back, or later presses and scrolling would stay blocked.
    EXPECT_TRUE(CameraController::stop());
    r.liftAt({-1, 0, 0});
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop());
}

TEST(Bed, ItsShapeIsOffWhileSomethingLiesOnIt) {
    Sandbox r;
    SceneNode& bed = r.room->createChild("Bed");
    auto& shape = bed.addComponent<CollisionShape>();
    shape.size = {3, 1};
    SceneNode& spot = bed.createChild("Point0");
    // The handler watches this one node: any child under it counts as something lying on the bed,
    // whatever that child is.
    bed.addComponent<HandlingBedIssue>().myChild = &spot;
    r.begin();
    EXPECT_TRUE(shape.enabled());
    SceneNode& teddy = spot.createChild("Teddy");
    // The shape follows on a frame update and not at the moment of parenting, so frames are run
    // after each change before it is read.
    r.frames();
    EXPECT_FALSE(shape.enabled());
    // Moving the teddy to the room empties the spot without destroying the toy, which is what
    // happens when it is lifted off.
    teddy.setParent(r.room);
    r.frames();
    EXPECT_TRUE(shape.enabled());
}

}  // namespace
}  // namespace boo::test
