// The tile puzzle on its real scene: solved by tapping each tile its missing
// quarters, the finished picture and the buttons after it; taps mid-turn and under
// the settings panel; a deal that came out all upright. The block form in a room
// built in code.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "links/links_world.hpp"
#include "minigames/puzzle_angles.hpp"
#include "minigames/puzzle_blocks.hpp"
#include "minigames/puzzle_obj_click.hpp"
#include "minigames/puzzle_scene_manager.hpp"
#include "objects/rooms.hpp"

namespace boo::test {
namespace {

// Solves two kinds of turning picture. The tile form runs on its real scene: afterIntro() waits
// until tiles take taps, missing() tells how many quarter turns a tile lacks, and tapTile() gives
// it one, which takes time to finish. The block form runs in a room built in code, where a check
// collects the blocks that were turned upright and freezes them at nine. Between the two, the
// angle helpers that both forms are measured with are tested alone.
struct Puzzle : RoomWorld {
    PuzzleSceneManager* game = nullptr;

    explicit Puzzle(const std::string& scene = "PuzzleGame") : RoomWorld(scene) {
        game = engine.findObjectOfType<PuzzleSceneManager>();
    }
    SceneNode& tile(int i) { return at("Tiles/Tile" + std::to_string(i)); }
    void tapTile(int i) {
        Vec3 s = Camera::main()->worldToScreen(tile(i).position());
        press({s.x, s.y});
        release({s.x, s.y});
    }
    /// Quarter turns a tile still needs to stand upright.
    int missing(int i) {
        // A tile at 90 lacks (360 - 90) / 90 = 3 quarters and one at 270 lacks 1. The remainder
        // makes 0 and 360 both come out as none. Rounding comes first because a turned angle is
        // seldom a whole number.
        int a = static_cast<int>(std::lround(puzzle::normalised(tile(i).localEulerAngles().z)));
        return ((360 - a) % 360) / 90;
    }
    void afterIntro() {
        // Taps are ignored until the intro is over, so tests that play call this first.
        seconds(2.6f);
        ASSERT_TRUE(game->introOver());
    }
};

TEST(TilePuzzle, SolvedByTappingEveryTileItsMissingQuarters) {
    Puzzle p;
    ASSERT_TRUE(p.game);
    EXPECT_FALSE(p.game->CheckAllObjectsAreEqule()) << "the picture starts unsolved";
    p.tapTile(1);
    EXPECT_EQ(p.count("sounds/normal_button"), 0) << "the tiles wait for the intro";
    p.afterIntro();
    int taps = 0;
    // A tile lacks three quarters at most and gets one tap a round, so three rounds are enough.
    // The wait after each round lets the turns finish, since a tap on a turning tile is ignored
    // and would leave the tap count above the sound count.
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= 9; ++i)
            if (p.missing(i) > 0 && !p.tile(i).getComponent<PuzzleObjClick>()->turning()) {
                p.tapTile(i);
                ++taps;
            }
        p.seconds(1.6f);
    }
    EXPECT_EQ(p.count("sounds/normal_button"), taps);
    EXPECT_TRUE(p.game->completeCheck);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(p.tile(i).localEulerAngles().z, 0) << "tile " << i << " snapped upright";
        EXPECT_FALSE(p.tile(i).getComponent<CollisionShape>()->tapBounds()) << "tile " << i;
    }
    p.tapTile(5);
    EXPECT_EQ(p.count("sounds/normal_button"), taps) << "a finished picture takes no taps";
    // The end comes in two steps: first the tiles give way to the finished picture with the
    // buttons hidden, then, after the next wait, the picture has reached its final size and the
    // buttons are back.
    p.seconds(2.1f);
    EXPECT_FALSE(p.node("Tiles")->activeInHierarchy());
    ASSERT_TRUE(p.node("FinalImage")->activeInHierarchy());
    EXPECT_TRUE(p.game->def().win->isPlaying());
    EXPECT_EQ(p.count("sounds/win"), 1);
    EXPECT_FALSE(p.node("Canvas/BackButton")->activeInHierarchy());
    p.seconds(2.1f);
    EXPECT_NEAR(p.node("FinalImage")->localScale().x, PuzzleSceneManager::kFinalScale, 1e-3);
    for (const char* b : {"SettingsPopup/SettingButton", "Canvas/BackButton", "Canvas/ReplayButton"})
        EXPECT_TRUE(p.node(b)->activeInHierarchy()) << b << " shows";
    p.tap("Canvas/BackButton");
    p.untilScene("LoadingMenu", 1);
    EXPECT_EQ(LoadingMenuScene::sceneName(), "PlayGroundScene");
}

TEST(TilePuzzle, TapsMidTurnAndUnderTheSettingsPanelAreIgnored) {
    Puzzle p;
    p.afterIntro();
    int i = 1;
    while (i < 9 && p.missing(i) < 2) ++i;  // a tile that one quarter does not finish
    float before = p.tile(i).localEulerAngles().z;
    p.tapTile(i);
    // The second and third taps come about 0.3 and 1.2 s after the first, both within the same
    // turn. The last wait lets that turn end before the angle is read.
    p.seconds(0.3f);
    p.tapTile(i);
    p.seconds(0.9f);
    p.tapTile(i);
    p.seconds(1);
    EXPECT_EQ(p.count("sounds/normal_button"), 1);
    // Normalising the difference takes care of a turn that passes zero: from 270 to 0 is -270,
    // which is again 90.
    EXPECT_NEAR(puzzle::normalised(p.tile(i).localEulerAngles().z - before), 90, 0.01f) << "one quarter only";
    EXPECT_EQ(p.tile(i).getComponent<SpriteView>()->sortingOrder, PuzzleObjClick::kOrderAtRest);

    p.tap("SettingsPopup/SettingButton");
    p.tapTile(i);
    p.tap("SettingsPopup/Panel/Card/Close");
    p.seconds(2);
    // One sound is from the tile's first tap and one from the close button, so the tap under the
    // panel added none.
    EXPECT_EQ(p.count("sounds/normal_button"), 2) << "the panel's own close button only";
    EXPECT_NEAR(puzzle::normalised(p.tile(i).localEulerAngles().z - before), 90, 0.01f);
}

TEST(TilePuzzle, ADealThatCameOutAllUprightIsTurnedBeforeTheIntroEnds) {
    // The game's scene with every tile allowed only upright starting angles.
    auto data = testDataDir();
    // Beside the test's data folder, never inside it (the world empties that one).
    auto dir = data.parent_path() / (data.filename().string() + ".scenes." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The altered scene still refers to the game's prefabs, so they are linked in beside it.
    std::filesystem::create_directory_symlink(gameScenes() / "prefabs", dir / "prefabs");
    Json scene = Json::parse(std::ifstream(gameScenes() / "PuzzleGame.json"));
    // Only the four angles of each tile's click component are overwritten; its other fields and
    // the rest of the scene stay as the game has them.
    for (Json& n : scene["nodes"])
        if (n.value("name", "") == "Tiles")
            for (Json& t : n["children"])
                for (Json& c : t["components"])
                    if (c["type"] == "PuzzleObjClick")
                        c.update({{"angle1", 0}, {"angle2", 0}, {"angle3", 0}, {"angle4", 0}});
    std::ofstream(dir / "PuzzleGame.json") << scene.dump(1);
    std::ofstream(dir / "build.json") << R"({"scenes": ["PuzzleGame"]})";

    ShellWorld w(dir, data);
    std::string error;
    ASSERT_TRUE(w.engine.loadNow("PuzzleGame", &error)) << error;
    // Past the end of the intro, by which time an upright deal has been dealt with.
    w.seconds(3);
    auto* game = w.engine.findObjectOfType<PuzzleSceneManager>();
    EXPECT_FALSE(game->completeCheck) << "no picture completes during the intro";
    int turned = 0;
    // Counts the tiles that are not upright: exactly one was turned, which is enough to leave the
    // picture unsolved.
    for (auto& t : w.node("Tiles")->children()) turned += puzzle::upright(t->localEulerAngles().z) ? 0 : 1;
    EXPECT_EQ(turned, 1);
    std::filesystem::remove_all(dir);
}

TEST(Angles, CompareAndSnapWhateverRangeTheyComeIn) {
    EXPECT_TRUE(puzzle::upright(359.5f));
    // Two full turns and 0.4 of a degree backwards, so whole turns must drop out before the
    // comparison.
    EXPECT_TRUE(puzzle::upright(-720.4f));
    EXPECT_FALSE(puzzle::upright(90));
    // The nearest quarter is 270, given back as -90, while 180 stays positive in the next line.
    // Halfway, 135 goes up to 180 and not down to 90.
    EXPECT_EQ(puzzle::snappedToQuarter(269.8f), -90);
    EXPECT_EQ(puzzle::snappedToQuarter(135.0f), 180);
    EXPECT_EQ(puzzle::snappedToQuarter(-44), 0);
}

// A row of blocks and the check that watches them, with as many blocks as the test asks for.
struct Blocks : Sandbox {
    RotateCheck* check = nullptr;
    std::vector<BlockRotate*> blocks;

    explicit Blocks(std::vector<float> starts, int count = 9) {
        SceneNode& c = room->createChild("RotateCheck");
        check = &c.addComponent<RotateCheck>();
        // The starting angles are handed over before begin(). There may be fewer angles than
        // blocks, as with four for nine below.
        check->rotationBlocks = std::move(starts);
        for (int i = 0; i < count; ++i) {
            SceneNode& b = room->createChild("Block" + std::to_string(i));
            // Blocks one unit wide stand 1.5 apart, from -6 to 6 for nine of them, so a tap falls
            // on one block only.
            b.setPosition({-6.0f + 1.5f * static_cast<float>(i), 1, 0});
            b.addComponent<CollisionShape>().size = {1, 1};
            blocks.push_back(&b.addComponent<BlockRotate>());
        }
        begin();
    }
    void tapBlock(int i, int times = 1) {
        Vec3 p = room->findChild("Block" + std::to_string(i))->position();
        // No time passes between the taps on purpose of the count: unlike the tiles, a block takes
        // every tap, even in quick succession.
        for (int k = 0; k < times; ++k) {
            pressAt(p);
            liftAt(p);
        }
    }
    int missing(int i) {
        float z = room->findChild("Block" + std::to_string(i))->localEulerAngles().z;
        // Snapped angles can be negative: -90 gives 450, whose remainder is 90, so one quarter is
        // missing. 180 gives two and 90 gives three.
        int a = static_cast<int>(std::lround(puzzle::snappedToQuarter(z)));
        int m = ((360 - a) % 360) / 90;
        return m == 0 ? 4 : m;  // an upright start must go round once to count
    }
};

TEST(BlockPuzzle, FreezesWhenNineBlocksWereTurnedUpright) {
    Blocks r({0, 90, 180, 270});
    for (int i = 0; i < 8; ++i) r.tapBlock(i, r.missing(i));
    // The check needs frames to run before its list and its flag are read.
    r.frames(2);
    EXPECT_EQ(r.check->Pictures.size(), 8u);
    EXPECT_FALSE(r.check->stop) << "eight never freeze";
    r.tapBlock(8, r.missing(8));
    r.frames(2);
    EXPECT_TRUE(r.check->stop);
    // Freezing takes both the turning and the shape off each block, so later taps find nothing to
    // turn.
    for (int i = 0; i < 9; ++i) {
        SceneNode* b = r.room->findChild("Block" + std::to_string(i));
        EXPECT_FALSE(b->getComponent<BlockRotate>());
        EXPECT_FALSE(b->getComponent<CollisionShape>());
    }
}

TEST(BlockPuzzle, OddStartingAnglesSnapToQuartersAndNeverCountTwice) {
    Blocks r({45}, 1);
    // 45 → 135 snaps to 180, then -90, then 0: upright after three taps.
    r.tapBlock(0, 3);
    EXPECT_EQ(r.room->findChild("Block0")->localEulerAngles().z, 0);
    // The block is in the list because a tap brought it upright.
    EXPECT_EQ(r.check->Pictures.size(), 1u);
    r.tapBlock(0);
    EXPECT_TRUE(r.check->Pictures.empty()) << "turned away again";
    // Three more quarters complete the round, and the block must be listed once, not a second time
    // beside its earlier entry.
    r.tapBlock(0, 3);
    EXPECT_EQ(r.check->Pictures.size(), 1u);
}

}  // namespace
}  // namespace boo::test
