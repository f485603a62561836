// The recorded hall session, replayed as the game replays it: Wanda is dressed in
// the pumpkin dress from the shelf, then in the striped one; what she wore each time
// lies folded on the floor beside her.

#include "clothes/hall.hpp"
#include "platform/headless/session.hpp"

using namespace boo;
using test::Hall;

namespace {

TEST(RecordedSession, WandaDressedTwiceWearsTheSecondDressAndBothOldOnesLieFolded) {
    std::string err;
    auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/wanda_dressed_twice.txt", err);
    ASSERT_TRUE(rec) << err;
    Hall h;
    SceneNode& pumpkin = h.at("Room/Wardrobe/DressShelf/Point0/DressPumpkin");
    SceneNode& stripes = h.at("Room/Wardrobe/DressShelf/Point1/DressStripes");
    CharacterManager& w = Hall::cm(h.wanda());
    int first = w.currentDressNumber;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) h.input().push(ev);
        h.engine.frame(f.dt);
    }
    EXPECT_EQ(w.currentDressNumber, 2) << "the striped dress";
    EXPECT_EQ(Hall::shownIndex(w.arrayOfDress), 2);
    EXPECT_EQ(Hall::cloth(pumpkin).currentIndexHolding, first) << "what she wore at first";
    EXPECT_EQ(Hall::cloth(stripes).currentIndexHolding, 1) << "the pumpkin dress she wore in between";
    for (SceneNode* d : {&pumpkin, &stripes}) {
        EXPECT_EQ(Hall::look(*d), Hall::foldedLook(*d)) << d->name();
        EXPECT_NEAR(d->position().y, -3.2f, 1e-3) << d->name();
        EXPECT_GT(d->position().x, h.wanda().position().x) << d->name() << " lies beside her";
    }
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(ItemMover::selectedItem());
}

}  // namespace
