// The room's press lock knows who holds it: only the holder frees it, a lock whose
// holder is gone can be freed as such, and a held lock names its holder in the dump.

#include "room/press_lock.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/scene_dump.hpp"
#include "support/real_room.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

enum class Op { TakeA, TakeB, ReleaseA, ReleaseB, ReleaseOrphaned, DestroyA };

struct Case {
    const char* what;
    std::vector<Op> ops;
    bool held;
    std::string holder;  // describe() afterwards
};

TEST(PressLock, OnlyItsHolderFreesIt) {
    const Case cases[] = {
        {"the holder frees it", {Op::TakeA, Op::ReleaseA}, false, ""},
        {"another's release leaves it", {Op::TakeA, Op::ReleaseB}, true, "Room/A"},
        {"a release of a free lock does nothing", {Op::ReleaseA}, false, ""},
        {"taken over, the older holder cannot free it", {Op::TakeA, Op::TakeB, Op::ReleaseA}, true, "Room/B"},
        {"taken over, the newer holder frees it", {Op::TakeA, Op::TakeB, Op::ReleaseB}, false, ""},
        {"a holder taking it twice frees it once", {Op::TakeA, Op::TakeA, Op::ReleaseA}, false, ""},
        {"a living holder's lock is not orphaned", {Op::TakeA, Op::ReleaseOrphaned}, true, "Room/A"},
        {"a destroyed holder leaves a lock that names it", {Op::TakeA, Op::DestroyA}, true, "(gone) Room/A"},
        {"a destroyed holder's lock is freed as orphaned", {Op::TakeA, Op::DestroyA, Op::ReleaseOrphaned}, false, ""},
        {"a holder being destroyed still frees its own", {Op::TakeA, Op::DestroyA, Op::ReleaseA}, false, ""},
        {"a destroyed holder's lock is not another's to free",
         {Op::TakeA, Op::DestroyA, Op::ReleaseB},
         true,
         "(gone) Room/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World w;
        SceneNode& room = w.engine.activeScene().createNode("Room");
        SceneNode& a = room.createChild("A");
        SceneNode& b = room.createChild("B");
        PressLock lock;
        for (Op op : c.ops) switch (op) {
                case Op::TakeA:
                    lock.take(a);
                    break;
                case Op::TakeB:
                    lock.take(b);
                    break;
                case Op::ReleaseA:
                    lock.release(a);
                    break;
                case Op::ReleaseB:
                    lock.release(b);
                    break;
                case Op::ReleaseOrphaned:
                    lock.releaseOrphaned();
                    break;
                case Op::DestroyA:
                    a.destroy();
                    break;
            }
        EXPECT_EQ(lock.held(), c.held);
        EXPECT_EQ(lock.describe(), c.holder);
    }
}

std::string holderInDump(Engine& e) {
    Json d = dumpScene(e);
    for (const Json& n : d["nodes"])
        for (const Json& c : n["components"])
            if (c["type"] == "ItemMover") return c["fields"]["pressLockHolder"].get<std::string>();
    ADD_FAILURE() << "no item mover in the dump";
    return "?";
}

// A glass in the toy room: while it is in the finger and while it slides to its place
// the dump names it as the holder; once it rests the lock is free again.
TEST(PressLock, TheDumpNamesTheToyThatHoldsIt) {
    test::RealRoom r("ToyandKitchenScene");
    SceneNode* glass = r.named("Glass1");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(holderInDump(r.engine), "");
    Vec2 at = r.centreOf(glass);
    r.press(at);
    ASSERT_EQ(ItemMover::selectedItem().get(), glass);
    r.frames();
    EXPECT_EQ(holderInDump(r.engine), glass->path());
    r.release(at);
    r.seconds(0.8f);
    EXPECT_EQ(holderInDump(r.engine), "");
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// A toy that goes while it slides home would leave the lock on; the dump says whose
// it was, and the room frees it as soon as the slide finds its toy gone.
TEST(PressLock, AToyDestroyedInTheFingerLeavesNoLockBehind) {
    test::RealRoom r("ToyandKitchenScene");
    SceneNode* glass = r.named("Glass1");
    ASSERT_NE(glass, nullptr);
    std::string path = glass->path();
    Vec2 at = r.centreOf(glass);
    r.press(at);
    ASSERT_EQ(ItemMover::selectedItem().get(), glass);
    glass->destroy();
    r.frames();
    EXPECT_EQ(holderInDump(r.engine), "(gone) " + path);
    r.release(at);
    r.seconds(0.3f);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(holderInDump(r.engine), "");
}

}  // namespace
