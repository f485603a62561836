// A child playing the real skull shadow game: pieces dragged onto their shadows,
// wrong ones gliding back, every piece placed for the win, then back to the hall or again.

#include "minigames/skull_game.hpp"

#include <gtest/gtest.h>

#include "game_world.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/services/ads.hpp"

using namespace boo;

namespace {

// Plays the skull shadow scene through simulated touches and reads the outcome back from the
// pieces, the shadow colours, the counter, the started sounds and the device. The fixture loads
// the scene and wraps the steps of a child: wait out the intro, then carry shelf pieces to
// shadows. A drag does nothing until introOver has run, and the first test relies on that. The
// table kPairs ties each piece to its shadow, so looping over it plays a full winning game.
struct Skulls : test::GameWorld {
    Skulls() : GameWorld("MiniGame1") {}
    // Runs the scene for 3.2 seconds, after which the pieces carry their ObjectDragScript and can
    // be dragged.
    void introOver() { seconds(3.2f); }
    // Searches the engine on each call, so the result is current even after a replay has started
    // the scene again.
    MiniGameScript& game() { return *engine.findObjectOfType<MiniGameScript>(); }
    SceneNode* shadow(int i) { return at("ShadowBoard/Skull" + std::to_string(i) + "Shadow"); }
    /// Drags a shelf piece over a shadow and lets go there.
    void place(const std::string& piece, int shadowIndex) {
        carry(at("BAr/" + piece), shadow(shadowIndex)->position());
    }
};

// Pieces and their shadows, in the order the table of the game matches them.
const std::pair<const char*, int> kPairs[] = {{"Skull", 1},    {"EyesPatila", 2}, {"Hat", 3},
                                              {"ColorEye", 4}, {"Spider", 5},     {"skull6", 6},
                                              {"skull8", 8},   {"Ghost", 7},      {"Pumpkin", 9}};

// Tries the same drag that would succeed later, and expects the skull neither to move nor to own a
// drag script yet.
TEST(SkullGame, DuringTheIntroThePiecesCannotBeTaken) {
    Skulls s;
    SceneNode* skull = s.at("BAr/Skull");
    Vec3 home = skull->position();
    s.grabAndMove(skull, s.shadow(1)->position());
    EXPECT_LT(Vec3::distance(skull->position(), home), 1e-3f);
    EXPECT_FALSE(skull->getComponent<ObjectDragScript>());
    // Ends the touch where the skull still stands, so that no finger is down while the intro runs
    // out.
    s.release(s.centreOf(skull));
    s.introOver();
    for (auto [piece, shadow] : kPairs)
        EXPECT_TRUE(s.at(std::string("BAr/") + piece)->getComponent<ObjectDragScript>()) << piece;
}

TEST(SkullGame, APieceOnItsShadowDropsInBeforeTheFingerLifts) {
    Skulls s;
    s.introOver();
    // A Ref and not a plain pointer, because the node goes away during the drag and is asked about
    // afterwards.
    Ref<SceneNode> skull = s.at("BAr/Skull");
    SceneNode* shadow = s.shadow(1);
    // Checked first, so that full alpha after the drop proves a change.
    ASSERT_LT(s.alpha(shadow), 1.0f);
    EXPECT_NE(shadow->getComponent<SpriteView>()->color.r, 1.0f) << "a shadow starts dark";
    Vec2 at = s.grabAndMove(skull.get(), shadow->position());
    EXPECT_TRUE(s.gone(skull)) << "placed while still held";
    Color c = shadow->getComponent<SpriteView>()->color;
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(s.game().buttonCounter, 1);
    s.release(at);
    s.seconds(0.6f);
    // The count rose while the finger was down; letting go must not count the same piece again.
    EXPECT_EQ(s.game().buttonCounter, 1);
}

// The hat belongs to shadow 3 and is let go over shadow 1, so nothing may be counted or lit.
TEST(SkullGame, APieceOverAnotherPiecesShadowGlidesBack) {
    Skulls s;
    s.introOver();
    SceneNode* hat = s.at("BAr/Hat");
    Vec3 home = hat->position();
    s.carry(hat, s.shadow(1)->position());
    EXPECT_TRUE(hat->alive());
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
    EXPECT_LT(s.alpha(s.shadow(1)), 1.0f) << "the skull's shadow stays dark";
    EXPECT_EQ(s.game().buttonCounter, 0);
    EXPECT_EQ(s.starts("sounds/candle_off"), 1) << "the let-go sound";
}

TEST(SkullGame, TheLastPieceOnTheShelfWinsOnceAndNoShadowStaysDark) {
    Skulls s;
    s.settings().setInt(keys::Vibration, 1);
    s.introOver();
    // Places the first eight pairs and leaves Pumpkin, whose shadow is 9, on the shelf.
    for (int i = 0; i < 8; ++i) s.place(kPairs[i].first, kPairs[i].second);
    EXPECT_EQ(s.game().buttonCounter, 8);
    EXPECT_EQ(s.starts("sounds/win"), 0) << "one piece is still on the shelf";
    EXPECT_TRUE(s.at("BAr")->activeInHierarchy());
    s.place(kPairs[8].first, kPairs[8].second);
    EXPECT_EQ(s.game().buttonCounter, 9);
    EXPECT_EQ(s.starts("sounds/win"), 1);
    EXPECT_TRUE(s.at("WinParticles")->getComponent<ParticleEffect>()->isAlive());
    EXPECT_EQ(s.device().vibrations, 1) << "vibration is on";
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.alpha(s.shadow(i)), 1.0f) << "shadow " << i << " shows its piece";
    // Within this second the end screen takes over: both buttons appear and the shelf is switched
    // off.
    s.seconds(1.0f);
    EXPECT_TRUE(s.at("Canvas/BackButton")->activeInHierarchy());
    EXPECT_TRUE(s.at("Canvas/RePlayBtn")->activeInHierarchy());
    EXPECT_FALSE(s.at("BAr")->activeInHierarchy());
    // Asked again after the wait, since a win checked frame by frame could start its sound
    // repeatedly.
    EXPECT_EQ(s.starts("sounds/win"), 1);
    EXPECT_EQ(s.settings().getInt("NrOfEvents"), 1) << "the win counts for the rate prompt";
}

TEST(SkullGame, WithVibrationOffTheWinIsQuietInTheHand) {
    Skulls s;
    s.settings().setInt(keys::Vibration, 0);
    s.introOver();
    for (auto [piece, shadow] : kPairs) s.place(piece, shadow);
    EXPECT_EQ(s.starts("sounds/win"), 1);
    EXPECT_EQ(s.device().vibrations, 0);
}

TEST(SkullGame, BackGoesToTheHallThroughTheLoadingScreenAndReplayStartsAgain) {
    {
        // This world lives in its own block, so it is destroyed before the replay half builds a
        // second one.
        Skulls s;
        s.introOver();
        for (auto [piece, shadow] : kPairs) s.place(piece, shadow);
        s.seconds(1.1f);
        s.tapControl("Canvas/BackButton");
        s.tapControl("Canvas/BackButton");  // a second, eager tap changes nothing
        EXPECT_EQ(SceneLoader::activeSceneName(), "MiniGame1") << "half a second for the click";
        // With the 0.6 seconds the half-second delay has passed and the scene change has happened.
        s.seconds(0.6f);
        EXPECT_EQ(SceneLoader::activeSceneName(), "LoadingMenu");
        EXPECT_EQ(LoadingMenuScene::sceneName(), "HallScene");
        EXPECT_EQ(s.starts("sounds/normal_button"), 1);
    }
    Skulls s;
    s.introOver();
    for (auto [piece, shadow] : kPairs) s.place(piece, shadow);
    s.seconds(1.1f);
    s.tapControl("Canvas/RePlayBtn");
    // Replay needs no click delay, so two frames are enough. The scene name is the same before and
    // after; the zero counter, the shelf and the hidden button show the restart.
    s.frames(2);
    EXPECT_EQ(SceneLoader::activeSceneName(), "MiniGame1");
    EXPECT_EQ(s.game().buttonCounter, 0);
    EXPECT_TRUE(s.at("BAr")->activeInHierarchy());
    EXPECT_FALSE(s.at("Canvas/BackButton")->activeInHierarchy());
}

}  // namespace
