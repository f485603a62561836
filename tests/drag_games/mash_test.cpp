// A three-year-old mashing each game: seeded random presses, drags and lets-go, mostly
// on and around the pieces and their places. Afterwards nothing is left in the air:
// no piece held, every piece still in the game at home and at rest, counters in range.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game_world.hpp"
#include "minigames/drag_piece.hpp"
#include "minigames/jigsaw_game.hpp"
#include "minigames/laundry_drag.hpp"

using namespace boo;

namespace {

class Mash : public ::testing::TestWithParam<const char*> {};

TEST_P(Mash, NothingIsLeftInTheAir) {
    test::GameWorld w(GetParam());
    std::mt19937 rng(20261224);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Clear of the corner buttons (back, replay, the settings gear): leaving is not the point here.
    auto clamp = [](Vec2 p) { return Vec2{std::clamp(p.x, 5.0f, 1595.0f), std::clamp(p.y, 5.0f, 560.0f)}; };
    for (int round = 0; round < 160; ++round) {
        std::vector<SceneNode*> targets;
        for (SceneNode* n : w.engine.treeOrder())
            if (n->alive() && n->activeInHierarchy() && n->getComponent<CollisionShape>()) targets.push_back(n);
        Vec2 from{uniform(5, 1595), uniform(5, 560)};
        if (!targets.empty() && uniform(0, 1) < 0.8f)
            from = w.centreOf(targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)]) +
                   Vec2{uniform(-30, 30), uniform(-30, 30)};
        from = clamp(from);
        Vec2 to =
            clamp(uniform(0, 1) < 0.5f && !targets.empty()
                      ? w.centreOf(targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)])
                      : Vec2{uniform(5, 1595), uniform(5, 560)});
        w.press(from);
        int steps = std::uniform_int_distribution<int>(0, 8)(rng);
        for (int i = 1; i <= steps; ++i) w.drag(from + (to - from) * (static_cast<float>(i) / steps));
        w.release(steps ? to : from);
        w.frames(std::uniform_int_distribution<int>(0, 40)(rng));
    }
    w.seconds(1.0f);
    EXPECT_EQ(SceneLoader::activeSceneName(), GetParam());
    for (DragPiece* p : w.engine.findObjectsOfType<DragPiece>()) {
        SCOPED_TRACE(p->node().path());
        EXPECT_FALSE(p->held());
        EXPECT_LT(Vec3::distance(p->node().position(), p->startPosition), 1e-3f) << "home";
        auto* sv = p->node().getComponent<SpriteView>();
        EXPECT_LT(sv->sortingOrder, 10) << "at rest, not lifted";
    }
    EXPECT_LE(MiniGameDrag3::count(), 12);
    EXPECT_LE(LaundryDrag::count(), 5);
    EXPECT_LE(LaundryDrag::countCloth(), 4);
}

INSTANTIATE_TEST_SUITE_P(Games, Mash, ::testing::Values("MiniGame1", "MiniGameScene3.1", "LaundryMachineGame"));

}  // namespace
