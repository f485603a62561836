// Recorded sessions played back as the headless app plays them: the toy-room door
// into the washroom, a card game won (recorded with seed 7) and a tile puzzle
// solved (seed 5).

#include <gtest/gtest.h>

#include "links/links_world.hpp"
#include "minigames/card_match.hpp"
#include "minigames/puzzle_scene_manager.hpp"
#include "platform/headless/session.hpp"

namespace boo::test {
namespace {

/// Runs a recording from the first frame of `scene`, with the given seed.
std::string play(const std::string& scene, const char* session, std::uint64_t seed,
                 const std::function<void(test::World&)>& check) {
    RuntimeOptions o = shellOptions(gameScenes(), testDataDir());
    // The seed has to be in the options before the World is built from them. A recording fits only
    // the shuffle it was made with, so each caller passes its own.
    o.seed = seed;
    test::World w(o);
    std::string error;
    EXPECT_TRUE(w.engine.loadNow(scene, &error)) << error;
    auto rec = loadRecording((std::filesystem::path(BOO_FIXTURES_DIR) / "sessions" / session).string(), error);
    EXPECT_TRUE(rec) << error;
    // A recording that cannot be read gives an empty name and skips the check, so the caller's
    // comparison with a scene name fails as well.
    if (!rec) return "";
    // Set before the first frame, so that the recorded touches meet a screen of the size they were
    // made on.
    w.engine.setScreenSize(rec->width, rec->height);
    for (const RecordedFrame& f : rec->frames) {
        // All events of a frame go in before it runs, and the frame advances by the recorded dt,
        // so playback does not depend on the machine's speed.
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
    }
    check(w);
    return w.engine.activeScene().name();
}

TEST(Sessions, TheToyRoomDoorLeadsIntoTheWashroom) {
    std::string at = play("ToyandKitchenScene", "toy_room_door_to_washroom.txt", 12345,
                          [](test::World&) { EXPECT_EQ(LoadingMenuScene::sceneName(), "WashroomScene"); });
    EXPECT_EQ(at, "WashroomScene");
}

TEST(Sessions, ACardGameWon) {
    std::string at = play("MiniGame2FlipCard", "card_game_won_seed7.txt", 7, [](test::World& w) {
        auto* game = w.engine.findObjectOfType<CupCakeCardsMAtch>();
        // An ASSERT in the lambda leaves only the lambda: play() still returns the scene name and
        // the comparison below is made.
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->GameComplete);
        EXPECT_EQ(game->CountCorrectGesses, 5);
        EXPECT_TRUE(w.engine.activeScene().findPath("Canvas/Final")->activeInHierarchy());
        EXPECT_EQ(game->def().finalText->sprite, game->def().congratulations);
    });
    EXPECT_EQ(at, "MiniGame2FlipCard");
}

TEST(Sessions, ATilePuzzleSolved) {
    std::string at = play("PuzzleGame", "tile_puzzle_solved_seed5.txt", 5, [](test::World& w) {
        auto* game = w.engine.findObjectOfType<PuzzleSceneManager>();
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->completeCheck);
        EXPECT_TRUE(w.engine.activeScene().findPath("FinalImage")->activeInHierarchy());
        EXPECT_TRUE(w.engine.activeScene().findPath("Canvas/ReplayButton")->activeInHierarchy());
    });
    EXPECT_EQ(at, "PuzzleGame");
}

}  // namespace
}  // namespace boo::test
