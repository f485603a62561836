// A piece of a drag game in the finger when the phone takes the finger away (a
// call, the home key): it is let go as at a lift, glides home and can be taken
// again. On the real skull game and jigsaw.

#include <gtest/gtest.h>

#include "game_world.hpp"
#include "minigames/drag_piece.hpp"

using namespace boo;

namespace {

struct Held {
    const char* what;
    const char* scene;
    const char* piece;
    float intro;  // seconds before the pieces can be taken
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.what; }

class ACancelledDrag : public ::testing::TestWithParam<Held> {};

TEST_P(ACancelledDrag, LetsThePieceGoHomeAndTheNextPressTakesItAgain) {
    const Held& h = GetParam();
    test::GameWorld w(h.scene);
    w.seconds(h.intro);
    SceneNode* piece = w.at(h.piece);
    ASSERT_NE(piece, nullptr);
    Vec3 home = piece->position();
    w.grabAndMove(piece, home + Vec3{1.5f, -1.0f, 0});
    auto* drag = piece->getComponent<DragPiece>();
    ASSERT_TRUE(drag && drag->held()) << "the piece is in the finger";
    w.input().fingerCancel(0);
    w.frames();
    EXPECT_FALSE(drag->held()) << "a finger that is gone holds nothing";
    w.seconds(0.7f);
    EXPECT_LT(Vec3::distance(piece->position(), home), 1e-3f) << "it glided home";

    w.grabAndMove(piece, home + Vec3{0.5f, 0, 0});
    EXPECT_TRUE(drag->held()) << "and is taken again by the next press";
    w.release(w.centreOf(piece));
}

INSTANTIATE_TEST_SUITE_P(Games, ACancelledDrag,
                         ::testing::Values(Held{"skull_game", "MiniGame1", "BAr/Hat", 3.2f},
                                           Held{"jigsaw", "MiniGameScene3.1", "Pieces/Piece07", 3.2f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
