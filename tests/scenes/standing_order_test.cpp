// A child stands in the floor's order by its feet, like every prop: let go in front
// of the garden's pumpkins it is drawn over them, let go behind them it is drawn
// behind them, and nothing standing further back is ever drawn over it.

#include <gtest/gtest.h>

#include "objects/room_taps.hpp"
#include "support/real_room.hpp"

namespace boo::test {
namespace {

int lowestOrder(SceneNode& n) {
    int low = 1 << 30;
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false)) low = std::min(low, sv->sortingOrder);
    return low;
}
int highestOrder(SceneNode& n) {
    int high = -(1 << 30);
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false)) high = std::max(high, sv->sortingOrder);
    return high;
}

struct Spot {
    const char* prop;
    float feetBelowBase;  // where the child's feet end, below the prop's base (negative: behind it)
};

void PrintTo(const Spot& s, std::ostream* os) { *os << s.prop << (s.feetBelowBase > 0 ? " in front" : " behind"); }

class ChildByAPumpkin : public ::testing::TestWithParam<Spot> {};

TEST_P(ChildByAPumpkin, IsDrawnByWhereItsFeetAre) {
    const Spot& s = GetParam();
    RealRoom r("HouseOutDoor");
    SceneNode& pumpkin = r.at(s.prop);
    r.openBar();
    SceneNode& child = r.kid(0);
    Bounds p = pumpkin.getComponent<SpriteView>()->bounds();
    // Carry it so that its feet end where the spot says, beside the pumpkin's middle.
    r.carryBy(child, {p.center.x + 0.3f, p.min().y - s.feetBelowBase, 0});
    r.seconds(0.5f);
    Bounds c = roomtaps::spriteBounds(child);
    ASSERT_LT(c.min().x, p.max().x);
    ASSERT_GT(c.max().x, p.min().x);
    int pumpkinOrder = pumpkin.getComponent<SpriteView>()->sortingOrder;
    if (c.min().y < p.min().y) {
        EXPECT_GT(lowestOrder(child), pumpkinOrder) << "feet in front of the pumpkin: the child is drawn over it";
    } else {
        EXPECT_LT(highestOrder(child), pumpkinOrder) << "feet behind the pumpkin: it is drawn over the child";
    }
}

INSTANTIATE_TEST_SUITE_P(Garden, ChildByAPumpkin,
                         ::testing::Values(Spot{"Room/PumpkinBig", 0.4f}, Spot{"Room/PumpkinPlain", 0.4f},
                                           Spot{"Room/PumpkinBig", -0.5f}));

// Anywhere along the garden's floor: whatever stands further back and overlaps the
// child (a pumpkin, the bench, fruit on the picnic table, the easel, the ghost over the
// bench) is drawn behind it, whether it stands or sits on the bench.
class ChildAlongTheGarden : public ::testing::TestWithParam<float> {};

TEST_P(ChildAlongTheGarden, NothingStandingFurtherBackIsDrawnOverIt) {
    RealRoom r("HouseOutDoor");
    r.openBar();
    SceneNode& child = r.kid(0);
    r.carryBy(child, {GetParam(), -3.6f, 0});
    // It stands on the floor, or sits where its body came over the bench.
    bool seated = child.isDescendantOf(r.at("Room/Bench"));
    ASSERT_TRUE(child.parent() == &r.at("Room") || seated) << child.parent()->path();
    // What sits beside it on the same seat is laid next to it, not behind it.
    const SceneNode* seat = seated ? child.parent()->parent() : nullptr;
    Bounds c = roomtaps::spriteBounds(child);
    int low = lowestOrder(child);
    for (SpriteView* sv : r.engine.findObjectsOfType<SpriteView>()) {
        const SceneNode& n = sv->node();
        if (!sv->visible() || sv->sortingLayer != "Default" || &n == &child || n.isDescendantOf(child)) continue;
        if (seat && n.isDescendantOf(*seat)) continue;
        Bounds b = sv->bounds();
        bool overlaps =
            b.min().x < c.max().x && c.min().x < b.max().x && b.min().y < c.max().y && c.min().y < b.max().y;
        if (overlaps && b.min().y > c.min().y && n.name() != "Background") {
            EXPECT_LT(sv->sortingOrder, low) << n.path() << " stands behind the child's feet";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Garden, ChildAlongTheGarden, ::testing::Values(-9.0f, -6.0f, -3.5f, 0.0f, 3.5f, 6.0f, 9.0f));

}  // namespace
}  // namespace boo::test
