// A missed pair in the real card game: the second card turns face up all the way
// and shows its picture for the check's pause before both turn back. Watched frame
// by frame, as a child sees it.

#include <gtest/gtest.h>

#include <map>

#include "links/links_world.hpp"
#include "minigames/card_match.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/headless/session.hpp"

namespace boo::test {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Cards : RoomWorld {
    CupCakeCardsMAtch* game = nullptr;
    Cards() : RoomWorld("MiniGame2FlipCard") {
        game = engine.findObjectOfType<CupCakeCardsMAtch>();
        frames(40);
        tap("Canvas/Target/OK");
    }
    SceneNode& type(int i) { return at("Cards/CardType" + std::to_string(i)); }
    AnimationPlayer& anim(int i) { return *type(i).getComponent<AnimationPlayer>(); }
    /// Face up: the back is off and the card lies flat again.
    bool faceShown(int i) { return !at("Cards/CardType" + std::to_string(i) + "/Back").activeSelf(); }
    void tapCard(int i) {
        Vec3 s = Camera::main()->worldToScreen(
            at("Cards/CardType" + std::to_string(i) + "/" + std::to_string(i)).position());
        press({s.x, s.y});
        release({s.x, s.y});
    }
    /// Two cards of different pictures.
    std::pair<int, int> aMiss() {
        std::map<std::string, int> firstOf;
        for (std::size_t i = 0; i < game->GamePuzzle.size(); ++i)
            firstOf.emplace(game->GamePuzzle[i]->name, static_cast<int>(i));
        auto it = firstOf.begin();
        int a = it->second;
        return {a, std::next(it)->second};
    }
};

// How the second card of a miss goes: the turn up ends, the face shows this long,
// then the turn back begins. Each tap is one frame apart, or with a pause between.
struct Pace {
    const char* what;
    int framesBetweenTaps;
};

void PrintTo(const Pace& p, std::ostream* os) { *os << p.what; }

class AMiss : public ::testing::TestWithParam<Pace> {};

TEST_P(AMiss, ShowsBothFacesInFullBeforeTheyTurnBack) {
    Cards g;
    ASSERT_TRUE(g.game && g.game->GameStart);
    auto [a, b] = g.aMiss();
    g.tapCard(a);
    g.frames(GetParam().framesBetweenTaps);
    g.tapCard(b);

    int upAt = -1, backAt = -1;
    for (int f = 0; f < 120 && backAt < 0; ++f) {
        g.frames();
        AnimationPlayer& p = g.anim(b);
        if (p.currentState() == "CardsAnim" && p.finished() && upAt < 0) upAt = f;
        if (p.currentState() == "CardsClose") backAt = f;
        if (upAt >= 0 && backAt < 0) {
            EXPECT_TRUE(g.faceShown(b)) << "frame " << f;
        }
    }
    ASSERT_GE(upAt, 0) << "the second card finished turning face up";
    ASSERT_GE(backAt, 0) << "and turned back";
    EXPECT_GE((backAt - upAt) * kFrame, 0.2f - 1e-3f) << "its face showed for the check's pause";
    EXPECT_EQ(g.anim(a).currentState(), "CardsClose") << "both turn back together";

    g.seconds(0.6f);
    EXPECT_FALSE(g.game->FirstGuess || g.game->SecondGuess) << "the next turn may begin";
    EXPECT_FALSE(g.faceShown(a));
    EXPECT_FALSE(g.faceShown(b));
}

INSTANTIATE_TEST_SUITE_P(CardGame, AMiss,
                         ::testing::Values(Pace{"quick", 0}, Pace{"with a pause", 20}, Pace{"slow", 40}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// The child's session with --seed 7: OK, the cupcake and then the pumpkin, a miss.
// Watched frame by frame as it replays.
TEST(CardGameRecorded, AMissShowsThePumpkinInFullBeforeItTurnsBack) {
    RuntimeOptions o = shellOptions(gameScenes(), testDataDir());
    o.seed = 7;
    World w(o);
    std::string err;
    ASSERT_TRUE(w.engine.loadNow("MiniGame2FlipCard", &err)) << err;
    auto rec = loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/links/sessions/card_miss_seed7.txt", err);
    ASSERT_TRUE(rec) << err;
    w.engine.setScreenSize(rec->width, rec->height);
    SceneNode& pumpkin = *w.engine.activeScene().findPath("Cards/CardType2");
    auto& turn = *pumpkin.getComponent<AnimationPlayer>();
    int frame = 0, upAt = -1, backAt = -1;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
        ++frame;
        if (upAt < 0 && turn.currentState() == "CardsAnim" && turn.finished()) upAt = frame;
        if (backAt < 0 && turn.currentState() == "CardsClose") backAt = frame;
    }
    auto* game = w.engine.findObjectOfType<CupCakeCardsMAtch>();
    ASSERT_TRUE(game && game->GameStart);
    ASSERT_NE(game->GamePuzzle[0]->name, game->GamePuzzle[2]->name) << "the session's two cards differ";
    ASSERT_GE(backAt, 0) << "the pumpkin turned back";
    ASSERT_GE(upAt, 0) << "after it had turned face up all the way";
    EXPECT_GE((backAt - upAt) * kFrame, 0.2f - 1e-3f) << "its face showed for the check's pause";
    EXPECT_FALSE(game->FirstGuess || game->SecondGuess) << "the next turn may begin";
}

}  // namespace
}  // namespace boo::test
