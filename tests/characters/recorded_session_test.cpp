// The recorded kitchen session, replayed as the game replays it: the bar opened,
// one child seated on a chair, another holding a cup, the bar closed again.

#include "platform/headless/session.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

TEST(RecordedSession, ChildrenInTheKitchenEndWhereThePicturesShowThem) {
    std::string err;
    auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/children_in_the_kitchen.txt", err);
    ASSERT_TRUE(rec) << err;
    ASSERT_EQ(rec->width, 1600);
    RealRoom r;  // already two frames in; the recording waits longer than that at its start
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) r.input().push(ev);
        r.engine.frame(f.dt);
    }
    SceneNode* boo = r.engine.activeScene().findPath("Room/Kitchen/ChairLeft/Seat/Point0/Boo");
    ASSERT_NE(boo, nullptr) << "Boo sits on the left chair";
    EXPECT_EQ(RealRoom::pose(*boo), "Sit");
    SceneNode* glass = r.engine.activeScene().findPath("Room/Kitchen/Vlad/HandLeft/Point0/Glass1");
    ASSERT_NE(glass, nullptr) << "Vlad holds the cup in his left hand";
    EXPECT_EQ(RealRoom::pose(*glass->parent()->parent()->parent()), "HoldLeft");
    EXPECT_NEAR(Vec3::distance(glass->position(), glass->parent()->position()), 0, 1e-3)
        << "in the raised hand, not where the hand was before the arm rose";
    EXPECT_FALSE(r.bar().isCharacterPanelOpen);
    EXPECT_FALSE(r.at(test::kBar).activeSelf());
    EXPECT_NEAR(Camera::main()->node().position().y, 0, 1e-3);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
