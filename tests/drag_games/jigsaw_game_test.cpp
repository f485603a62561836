// A child playing the real jigsaw shadow game: a press lights the shadow a piece
// fits, contact drops it in, twelve in show the finished picture.

#include "minigames/jigsaw_game.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game_world.hpp"
#include "platform/anim/particle_effect.hpp"

using namespace boo;

namespace {

// Each test loads the jigsaw scene, waits until the pieces can be taken and carries them to
// shadows of the same number. Progress is read from MiniGameDrag3::count(), from which nodes are
// active and from the shadows' alpha; the win is read from the final picture, since the count is
// back at 0 by then. A piece disappears once it is placed, so its node must not be used
// afterwards.
struct Jigsaw : test::GameWorld {
    Jigsaw() : GameWorld("MiniGameScene3.1") { seconds(3.2f); }  // after the intro card
    // Pads to two digits as the scene's node names need: 7 gives "07" and 12 stays "12".
    static std::string num(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }
    SceneNode* piece(int i) { return at("Pieces/Piece" + num(i)); }
    SceneNode* shadow(int i) { return at("AllShadowOffParent/Shadow" + num(i)); }
    // A filled shadow stays active and would be listed as well, so the result means "hinted" only
    // while no piece has been placed.
    std::vector<std::string> litShadows() {
        std::vector<std::string> out;
        for (auto& n : at("AllShadowOffParent")->children())
            if (n->activeSelf()) out.push_back(n->name());
        return out;
    }
    void place(int i) { carry(piece(i), shadow(i)->position()); }
    void placeAll() {
        for (int i = 1; i <= 12; ++i) place(i);
    }
};

TEST(JigsawGame, APressLightsOnlyTheShadowThePieceFits) {
    Jigsaw j;
    EXPECT_TRUE(j.litShadows().empty());
    Vec2 at = j.centreOf(j.piece(7));
    j.press(at);
    EXPECT_EQ(j.litShadows(), std::vector<std::string>{"Shadow07"});
    j.release(at);
    EXPECT_TRUE(j.litShadows().empty()) << "let go, the hint goes out";
}

TEST(JigsawGame, OnContactThePieceFillsItsShadowAndTheShadowTakesNoOther) {
    Jigsaw j;
    // The piece is destroyed while the finger is still down. A Ref turns empty then, where a plain
    // pointer would dangle.
    Ref<SceneNode> seven = j.piece(7);
    SceneNode* shadow = j.shadow(7);
    Vec2 at = j.grabAndMove(seven.get(), shadow->position());
    EXPECT_TRUE(j.gone(seven)) << "in before the finger lifts";
    EXPECT_EQ(j.alpha(shadow), 1.0f);
    EXPECT_EQ(shadow->getComponent<SpriteView>()->color.r, 1.0f);
    EXPECT_EQ(MiniGameDrag3::count(), 1);
    j.release(at);
    j.seconds(0.6f);
    EXPECT_TRUE(shadow->activeInHierarchy()) << "a filled shadow stays, in full colour";

    // Another piece with the same picture finds no place in a filled shadow.
    SceneNode* two = j.piece(2);
    Vec3 home = two->position();
    // With shadow 7's own sprite, piece 2 matches by picture, so only the shadow being filled can
    // turn it away.
    two->getComponent<SpriteView>()->sprite = shadow->getComponent<SpriteView>()->sprite;
    j.carry(two, shadow->position());
    EXPECT_TRUE(two->alive());
    EXPECT_LT(Vec3::distance(two->position(), home), 1e-3f) << "it glided back";
    EXPECT_EQ(MiniGameDrag3::count(), 1);
    EXPECT_TRUE(shadow->activeInHierarchy()) << "and the filled shadow was not hidden by its release";
}

TEST(JigsawGame, APieceOverAnotherShadowGlidesBack) {
    Jigsaw j;
    SceneNode* seven = j.piece(7);
    Vec3 home = seven->position();
    j.carry(seven, j.shadow(6)->position());
    EXPECT_TRUE(seven->alive());
    EXPECT_LT(Vec3::distance(seven->position(), home), 1e-3f);
    // A filled shadow has alpha 1, so a value below 0.8 shows that this one is still just a hint.
    EXPECT_LT(j.alpha(j.shadow(6)), 0.8f);
    EXPECT_EQ(MiniGameDrag3::count(), 0);
}

TEST(JigsawGame, TwelveInShowTheFinishedPictureOnce) {
    Jigsaw j;
    j.settings().setInt(keys::Vibration, 1);
    // Stopping at eleven shows that neither the picture nor the win sound comes early.
    for (int i = 1; i <= 11; ++i) j.place(i);
    EXPECT_EQ(MiniGameDrag3::count(), 11);
    EXPECT_FALSE(j.at("FinalImage")->activeInHierarchy());
    EXPECT_EQ(j.starts("sounds/win"), 0);
    j.place(12);
    EXPECT_EQ(MiniGameDrag3::count(), 0) << "the counter starts again";
    EXPECT_TRUE(j.at("FinalImage")->activeInHierarchy());
    EXPECT_FALSE(j.at("AllShadowOffParent")->activeInHierarchy());
    EXPECT_TRUE(j.at("Canvas/BackBtn")->activeInHierarchy());
    EXPECT_TRUE(j.at("Canvas/RePlaybtn")->activeInHierarchy());
    EXPECT_TRUE(j.at("WiningPArticle")->getComponent<ParticleEffect>()->isAlive());
    EXPECT_EQ(j.starts("sounds/win"), 1);
    EXPECT_EQ(j.device().vibrations, 1);
    EXPECT_EQ(j.settings().getInt("NrOfEvents"), 1);
}

TEST(JigsawGame, NoBuzzWhenVibrationIsOff) {
    Jigsaw j;
    // Vibration is set explicitly so that the result does not hang on the stored default. The
    // final picture is checked too, because a game that was never won would not buzz either.
    j.settings().setInt(keys::Vibration, 0);
    j.placeAll();
    EXPECT_TRUE(j.at("FinalImage")->activeInHierarchy());
    EXPECT_EQ(j.device().vibrations, 0);
}

TEST(JigsawGame, ReplayedTwiceEachRoundStartsFromNothing) {
    Jigsaw j;
    // Three rounds make two replays. The count is read through the class and not through a node,
    // so it is checked for leftovers at the start of each round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(MiniGameDrag3::count(), 0);
        for (int i = 1; i <= 12; ++i) ASSERT_TRUE(j.piece(i)) << "every piece is back";
        EXPECT_FALSE(j.at("FinalImage")->activeInHierarchy());
        j.placeAll();
        ASSERT_TRUE(j.at("FinalImage")->activeInHierarchy()) << "won";
        if (round == 2) break;
        j.tapControl("Canvas/RePlaybtn");
        j.frames(2);
        EXPECT_EQ(SceneLoader::activeSceneName(), "MiniGameScene3.1");
        // The reloaded scene plays its intro again, and the pieces cannot be taken before it ends.
        j.seconds(3.2f);
    }
    // The recorded sounds are not cleared between rounds, so the total is one win for each of the
    // three.
    EXPECT_EQ(j.starts("sounds/win"), 3);
}

TEST(JigsawGame, BackLeadsOutdoorsThroughTheLoadingScreen) {
    Jigsaw j;
    j.placeAll();
    j.tapControl("Canvas/BackBtn");
    j.seconds(0.6f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "LoadingMenu");
    EXPECT_EQ(LoadingMenuScene::sceneName(), "HouseOutDoor");
}

}  // namespace
