// The scripts' own state in a remembered room: doors, curtains and the pet house's gate left open, a lamp left on.
// Fixed in the room, these keep no place of their own, only what they show.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "house/house_world.hpp"
#include "objects/cell_door_handler.hpp"
#include "objects/curtain_handler.hpp"
#include "objects/locker_object.hpp"
#include "props/switcher_object.hpp"

namespace boo::test {
namespace {

// Changes the kitchen's doors, curtains, cell gates and switches through their own methods, leaves
// the room, and checks that each comes back as it was left. leaveItChanged makes the changes, lets
// them settle and records the result in a Left; expectAsLeft compares a reloaded kitchen with that
// record, once after a visit to the hall and once in a second HouseWorld on the same data folder.
// The other test undoes the changes before leaving, so the room must come back as it began.
constexpr const char* kKitchen = "ToyandKitchenScene";

// Keyed by node path, so that what was recorded in one HouseWorld can be looked up in another,
// where the components are different objects.
struct Left {
    std::map<std::string, float> doorAngles;  // every door the child can open, left open
    std::map<std::string, bool> switches;
    std::map<std::string, bool> looks;  // the glow and shades a switch turns on and off
};

// References that lead to no node are skipped, and a node listed by two switches has one entry.
// The node's own flag is read, so a hidden parent does not alter the result.
std::map<std::string, bool> looksOf(HouseWorld& w) {
    std::map<std::string, bool> out;
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>())
        for (const Ref<SceneNode>& r : s->def().arrayOfToTurnOn)
            if (SceneNode* n = r.get()) out[n->path()] = n->activeSelf();
    return out;
}

// Doors that do not work independently are left out, and so are those of any scene but the active
// one.
std::vector<LockerObject*> tappableDoors(HouseWorld& w) {
    std::vector<LockerObject*> out;
    for (LockerObject* l : w.engine.findObjectsOfType<LockerObject>())
        if (l->def().isWorkingIndependently && l->node().scene() == &w.engine.activeScene()) out.push_back(l);
    return out;
}

std::vector<CurtainHandler*> curtains(HouseWorld& w) {
    std::vector<CurtainHandler*> out;
    // Here the flag sits on the component itself, while a locker keeps it in its def().
    for (CurtainHandler* c : w.engine.findObjectsOfType<CurtainHandler>())
        if (c->isWorkingIndependently && c->node().scene() == &w.engine.activeScene()) out.push_back(c);
    return out;
}

Left leaveItChanged(HouseWorld& w) {
    Left left;
    for (LockerObject* l : tappableDoors(w)) l->Open();
    for (CurtainHandler* c : curtains(w)) c->Open();
    for (CellDoorHandler* c : w.engine.findObjectsOfType<CellDoorHandler>()) c->UnlockCell();
    // This flips the switch rather than setting it: one that was off is now on, and a second call
    // puts it back.
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>()) s->CustomCallFromOthers();
    w.frames(60);  // every door has swung
    // Read after the swing, so the record holds angles at rest and not ones caught on the way.
    for (LockerObject* l : tappableDoors(w)) left.doorAngles[l->node().path()] = l->node().eulerAngles().y;
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>()) left.switches[s->node().path()] = s->isOn();
    left.looks = looksOf(w);
    return left;
}

// Curtains and gates need no entry in Left: they are checked against their open state and
// gateOpenX. A failed ASSERT ends this function, and the calling test goes on.
void expectAsLeft(HouseWorld& w, const Left& left, const char* when) {
    w.frames(1);  // the first frame: nothing may still be on its way there
    auto doors = tappableDoors(w);
    // Comparing the counts catches a door that is missing after the reload, which the loop below
    // would never visit.
    ASSERT_EQ(doors.size(), left.doorAngles.size()) << when;
    for (LockerObject* l : doors) {
        SCOPED_TRACE(std::string(when) + ": " + l->node().path());
        EXPECT_EQ(l->CurrentState(), lockerState::open);
        // A door whose path was not recorded makes at() throw, which fails the test instead of
        // comparing with a made-up zero.
        EXPECT_NEAR(l->node().eulerAngles().y, left.doorAngles.at(l->node().path()), 1e-3);
        EXPECT_FALSE(l->contentsLocked());
    }
    auto drawn = curtains(w);
    // An empty list would let the loop pass without checking a thing; the cells are guarded the
    // same way.
    ASSERT_FALSE(drawn.empty()) << when;
    for (CurtainHandler* c : drawn) {
        EXPECT_EQ(c->CurrentState(), curtainState::open) << when << ": " << c->node().path();
        EXPECT_FALSE(c->contentsLocked()) << when << ": " << c->node().path();
    }
    auto cells = w.engine.findObjectsOfType<CellDoorHandler>();
    ASSERT_FALSE(cells.empty()) << when;
    for (CellDoorHandler* c : cells) {
        ASSERT_TRUE(c->Gate.get());
        EXPECT_NEAR(c->Gate->localPosition().x, c->def().gateOpenX, 1e-4) << when << ": " << c->node().path();
        EXPECT_FALSE(c->contentsLocked()) << when << ": " << c->node().path();
    }
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>())
        EXPECT_EQ(s->isOn(), left.switches.at(s->node().path())) << when << ": " << s->node().path();
    EXPECT_EQ(looksOf(w), left.looks) << when;
}

TEST(HouseState, KitchenDoorsLeftOpenAndTheLampLeftOnStaySoAfterAVisitAndARestart) {
    auto data = testDataDir();
    // Declared outside the block, since the record must outlive the first HouseWorld, which is
    // gone before the second one opens the same folder.
    Left left;
    {
        HouseWorld w(data);
        w.load(kKitchen);
        w.frames(2);
        std::map<std::string, bool> atStart;
        for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>()) atStart[s->node().path()] = s->isOn();
        auto looksAtStart = looksOf(w);
        left = leaveItChanged(w);
        ASSERT_FALSE(left.looks.empty());
        EXPECT_NE(left.looks, looksAtStart);
        // Each switch must differ from its start, or a room that came back fresh would pass as
        // remembered.
        for (auto& [path, on] : left.switches) EXPECT_NE(on, atStart.at(path)) << path << " was switched";
        ASSERT_FALSE(left.doorAngles.empty());
        ASSERT_FALSE(left.switches.empty());
        w.load("HallScene");
        w.frames(3);
        w.load(kKitchen);
        expectAsLeft(w, left, "after the hall");
        w.frames(2);
    }
    HouseWorld again(data);
    again.load(kKitchen);
    expectAsLeft(again, left, "after a restart");
}

TEST(HouseState, DoorsShutAgainAreShutOnComingBack) {
    auto data = testDataDir();
    HouseWorld w(data);
    w.load(kKitchen);
    w.frames(2);
    std::map<std::string, bool> atStart;
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>()) atStart[s->node().path()] = s->isOn();
    // Called for its changes alone; the record it returns is not needed. Its 60 frames mean that
    // the closing below starts from doors fully open.
    leaveItChanged(w);
    for (LockerObject* l : tappableDoors(w)) l->Close();
    for (CurtainHandler* c : curtains(w)) c->Close();
    for (CellDoorHandler* c : w.engine.findObjectsOfType<CellDoorHandler>()) c->LockCell();
    // The second flip brings each switch back to its start: off, on, off.
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>()) s->CustomCallFromOthers();
    // Time for the doors to swing shut before the room is left.
    w.frames(60);
    w.load("HallScene");
    w.load(kKitchen);
    w.frames(1);
    for (LockerObject* l : tappableDoors(w)) {
        EXPECT_EQ(l->CurrentState(), lockerState::close) << l->node().path();
        EXPECT_TRUE(l->contentsLocked()) << l->node().path();
    }
    for (CurtainHandler* c : curtains(w)) EXPECT_EQ(c->CurrentState(), curtainState::close) << c->node().path();
    for (CellDoorHandler* c : w.engine.findObjectsOfType<CellDoorHandler>()) {
        // The closed position is read from the component, whereas the open one comes from its
        // def().
        EXPECT_NEAR(c->Gate->localPosition().x, c->gateClosedX, 1e-4) << c->node().path();
        EXPECT_TRUE(c->contentsLocked()) << c->node().path();
    }
    for (SwitcherObject* s : w.engine.findObjectsOfType<SwitcherObject>())
        EXPECT_EQ(s->isOn(), atStart.at(s->node().path())) << s->node().path() << " was switched back";
}

}  // namespace
}  // namespace boo::test
