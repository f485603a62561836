// Recorded sessions of a child winning each game, replayed on the real scenes as the
// game's --replay does: the same input must still win.

#include <gtest/gtest.h>

#include <string>

#include "game_world.hpp"
#include "minigames/jigsaw_game.hpp"
#include "minigames/laundry_working.hpp"
#include "minigames/skull_game.hpp"
#include "platform/headless/session.hpp"

using namespace boo;

namespace {

// Replays recorded touches into the real scenes and checks that each game still ends won. A Case
// pairs a scene with its recording, and the scene name also picks the closing checks, since the
// games show their win differently. The win sound must have started exactly once in all three.
struct Case {
    const char* scene;
    const char* session;
};

class WonSessions : public ::testing::TestWithParam<Case> {};

TEST_P(WonSessions, ReplayedTheyStillWin) {
    test::GameWorld w(GetParam().scene);
    std::string err;
    auto rec = loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/drag_games/sessions/" + GetParam().session, err);
    ASSERT_TRUE(rec) << err;
    // The touches are positions on a view of this width; at another width they would miss the
    // pieces.
    ASSERT_EQ(rec->width, 1600);
    for (const RecordedFrame& f : rec->frames) {
        // Events go in before their frame runs, and the frame uses the recorded time step, so
        // drags and waits keep their timing.
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
    }
    EXPECT_EQ(w.starts("sounds/win"), 1);
    const std::string scene = GetParam().scene;
    if (scene == "MiniGame1") {
        EXPECT_TRUE(w.engine.findObjectOfType<MiniGameScript>()->won());
        EXPECT_EQ(w.engine.findObjectOfType<MiniGameScript>()->buttonCounter, 9) << "every piece went home";
        EXPECT_TRUE(w.at("Canvas/RePlayBtn")->activeInHierarchy());
    } else if (scene == "MiniGameScene3.1") {
        EXPECT_TRUE(w.at("FinalImage")->activeInHierarchy());
        EXPECT_TRUE(w.at("Canvas/RePlaybtn")->activeInHierarchy());
    } else {
        // Any scene not named above lands here, so a new game in the list needs a branch of its
        // own.
        EXPECT_TRUE(LaundryWorking::instance()->won());
        EXPECT_EQ(GameManager::Instance().ClothMachine, 1);
        EXPECT_TRUE(w.at("Canvas/ReplayBtn")->activeInHierarchy());
    }
}

INSTANTIATE_TEST_SUITE_P(Games, WonSessions,
                         ::testing::Values(Case{"MiniGame1", "skulls_won.txt"},
                                           Case{"MiniGameScene3.1", "jigsaw_won.txt"},
                                           Case{"LaundryMachineGame", "laundry_won.txt"}));

}  // namespace
