// The piece every drag-to-place game is made of, on the skull game's real pieces:
// it follows the finger, glides home when let go, and is never left stranded.

#include <gtest/gtest.h>

#include "game_world.hpp"
#include "minigames/skull_game.hpp"
#include "platform/anim/animation_player.hpp"

using namespace boo;

namespace {

// Plays the skull game's hat with one finger and checks where it is, how it is layered and whether
// its animation runs, while held and after release. Each test notes the hat's home before touching
// it, since every release should end there. `grabAndMove` leaves the finger down and returns its
// last screen point, from which the test drags on or lets go. The last tests load other drag
// games, to check a scene change in mid-hold and the banner.
struct Shelf : test::GameWorld {
    Shelf() : GameWorld("MiniGame1") { seconds(3.2f); }  // the intro card has come and gone
    SceneNode* hat() { return at("BAr/Hat"); }
    static Vec3 flat(Vec3 p) { return {p.x, p.y, 0}; }
};

TEST(DragPiece, FollowsTheFingerAndGlidesHomeInHalfASecond) {
    Shelf s;
    SceneNode* hat = s.hat();
    ASSERT_TRUE(hat->getComponent<ObjectDragScript>());
    Vec3 home = hat->position();
    Vec3 away = home + Vec3{3, -1.5f, 0};
    Vec2 at = s.grabAndMove(hat, away);
    EXPECT_NEAR(hat->position().x, away.x, 0.05);
    EXPECT_NEAR(hat->position().y, away.y, 0.05);
    EXPECT_EQ(hat->getComponent<SpriteView>()->sortingOrder, 12) << "lifted above the shelf while held";
    EXPECT_FALSE(hat->getComponent<AnimationPlayer>()->enabled()) << "no wobble in the finger";
    s.release(at);
    s.seconds(0.25f);
    EXPECT_GT(Vec3::distance(hat->position(), home), 0.05f) << "still on its way";
    // Together with the wait above this makes 0.6 seconds, just past the half-second glide.
    s.seconds(0.35f);
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
    EXPECT_EQ(hat->getComponent<SpriteView>()->sortingOrder, 5);
    EXPECT_TRUE(hat->getComponent<AnimationPlayer>()->enabled());
}

TEST(DragPiece, PressedAgainWhileGlidingItStaysInTheFinger) {
    Shelf s;
    SceneNode* hat = s.hat();
    Vec3 home = hat->position();
    Vec2 at = s.grabAndMove(hat, home + Vec3{0, -3, 0});  // below the shelf: nothing else is drawn there
    s.release(at);
    s.seconds(0.15f);  // a quarter of the way back or so
    Vec3 caught = hat->position();
    // Guards the test itself: the hat must still be well short of home, or there would be no glide
    // left to interrupt.
    ASSERT_GT(Vec3::distance(caught, home), 1.0f);
    Vec2 finger = s.screenOf(caught);
    s.press(finger);
    // 36 frames are 0.6 seconds at 60 a second, while a half-second glide caught after 0.15 has
    // only 0.35 to run.
    for (int i = 0; i < 36; ++i) {  // longer than the glide had left: the finger holds still
        s.frames();
        ASSERT_LT(Vec3::distance(hat->position(), caught), 0.02f) << "the old glide must not pull it out of the finger";
    }
    // Screen y grows upwards here, so minus 80 pixels moves the finger down.
    s.drag(finger + Vec2{0, -80});
    EXPECT_LT(hat->position().y, caught.y - 0.3f) << "and it goes on following the finger";
    s.release(finger + Vec2{0, -80});
    s.seconds(0.6f);
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
}

TEST(DragPiece, LetGoWhileAPanelIsOpenItStillGoesHome) {
    Shelf s;
    SceneNode* hat = s.hat();
    Vec3 home = hat->position();
    Vec2 at = s.grabAndMove(hat, home + Vec3{3, 1, 0});
    // Set while the hat is already held: drag steps are ignored from here on, but the release must
    // still send it home. The next `GameWorld` resets the manager, so the flag does not leak.
    GameManager::Instance().ForUI = true;
    s.drag(at + Vec2{50, 0});
    Vec3 held = hat->position();
    s.release(at + Vec2{50, 0});
    EXPECT_NEAR(held.x, (home + Vec3{3, 1, 0}).x, 0.05) << "drag steps wait while the panel is open";
    s.seconds(0.6f);
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
    EXPECT_EQ(hat->getComponent<SpriteView>()->sortingOrder, 5);
    EXPECT_TRUE(hat->getComponent<AnimationPlayer>()->enabled());
    // With the panel open a press picks nothing up.
    s.press(s.centreOf(hat));
    s.drag(s.centreOf(hat) + Vec2{200, 0});
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
    s.release(s.centreOf(hat) + Vec2{200, 0});
}

TEST(DragPiece, SwitchedOffInTheFingerItGoesHomeAndTakesNoMorePresses) {
    Shelf s;
    SceneNode* hat = s.hat();
    Vec3 home = hat->position();
    Vec2 at = s.grabAndMove(hat, home + Vec3{2, 2, 0});
    // Called with the finger still down, so the piece has to start for home without waiting for
    // the release.
    hat->getComponent<ObjectDragScript>()->stopDragging();
    s.drag(at + Vec2{100, 0});
    s.release(at + Vec2{100, 0});
    s.seconds(0.6f);
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
    // The finger stays down here, so a hat that had taken the press would now be two units from
    // home.
    s.grabAndMove(hat, home + Vec3{2, 0, 0});
    EXPECT_LT(Vec3::distance(hat->position(), home), 1e-3f);
}

TEST(DragPiece, TheSceneGoingWhileAPieceIsHeldLeavesNothingBehind) {
    Shelf s;
    // No release on purpose: the scene is replaced while the finger still holds the hat, and the
    // release arrives in the next scene.
    s.grabAndMove(s.hat(), s.hat()->position() + Vec3{2, 0, 0});
    SceneLoader::load("MiniGameScene3.1");
    s.frames(2);
    EXPECT_EQ(SceneLoader::activeSceneName(), "MiniGameScene3.1");
    s.release({800, 360});
    s.seconds(3.2f);
    SceneNode* piece = s.at("Pieces/Piece01");
    ASSERT_TRUE(piece && piece->getComponent<MiniGameDrag3>()) << "the next game runs as ever";
    EXPECT_FALSE(piece->getComponent<MiniGameDrag3>()->held());
}

class DragGames : public ::testing::TestWithParam<const char*> {};

TEST_P(DragGames, HideTheBannerOnArrival) {
    // The world brings the banner up and checks it before loading the scene, so a hidden banner is
    // the scene's doing.
    test::GameWorld w(GetParam(), true);
    EXPECT_FALSE(ads().bannerVisible());
    w.seconds(1);
    EXPECT_FALSE(ads().bannerVisible());
}

INSTANTIATE_TEST_SUITE_P(Scenes, DragGames, ::testing::Values("MiniGame1", "MiniGameScene3.1", "LaundryMachineGame"));

}  // namespace
