// The card memory game on its real scene, with a fixed seed: the dealt deck, a
// full win, a miss, a loss by the time bar, the race of the bar against the last
// pair, taps under the settings panel, replay and back, and a deck of too few
// pictures.

#include <gtest/gtest.h>

#include <map>

#include "links/links_world.hpp"
#include "minigames/card_flip_image.hpp"
#include "minigames/card_match.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/settings_keys.hpp"

namespace boo::test {
namespace {

// Plays the card game through presses on the screen, a fresh world for each game. A test calls
// ok() to put the start box away, because taps before it turn nothing, then picks cards from
// pairs(), sends them with tapCard() and lets seconds() run the turns and the check of the two
// open cards. Outcomes are read from the game's flags, the bar's fill, the animation states and
// the count of started sounds. The last test leaves the game aside and turns one flipping picture
// at two frame rates.
struct CardGame : RoomWorld {
    CupCakeCardsMAtch* game = nullptr;

    CardGame() : RoomWorld("MiniGame2FlipCard") { game = engine.findObjectOfType<CupCakeCardsMAtch>(); }

    // Card 3 is the node Cards/CardType3/3. This inner node carries the picture and the tap shape,
    // while the animation that state() reads sits on its parent, Cards/CardType3.
    SceneNode& card(int i) { return at("Cards/CardType" + std::to_string(i) + "/" + std::to_string(i)); }
    void tapCard(int i) {
        Vec3 s = Camera::main()->worldToScreen(card(i).position());
        press({s.x, s.y});
        release({s.x, s.y});
    }
    // The box needs a moment to come up, so its button cannot be tapped at once. A failed ASSERT
    // here returns from this helper only, and the calling test runs on.
    void ok() {
        seconds(0.6f);
        ASSERT_TRUE(node("Canvas/Target")->activeInHierarchy()) << "the start box came up";
        tap("Canvas/Target/OK");
    }
    /// The card numbers of each picture, from the dealt deck.
    std::map<std::string, std::vector<int>> pairs() {
        // Cards are filed under their picture's name in rising order: a deck of A, B, A gives A
        // the cards 0 and 2, and B the card 1. The map is sorted by name, so two different entries
        // are two different pictures, which the tests use to build a miss.
        std::map<std::string, std::vector<int>> out;
        for (std::size_t i = 0; i < game->GamePuzzle.size(); ++i)
            out[game->GamePuzzle[i]->name].push_back(static_cast<int>(i));
        return out;
    }
    UiImage& bar() { return *game->def().filling.get(); }
    std::string state(int i) {
        return at("Cards/CardType" + std::to_string(i)).getComponent<AnimationPlayer>()->currentState();
    }
    // An open or matched card stays in the scene but its shape gives no tap bounds, so a missing
    // value means the card cannot be tapped.
    bool tappable(int i) { return card(i).getComponent<CollisionShape>()->tapBounds().has_value(); }
};

TEST(CardGame, DealsFivePicturesTwiceAndTheSameDeckForTheSameSeed) {
    std::vector<std::string> first;
    // Each run builds a whole new world, so the second deck can match the first only if the deal
    // follows the seed.
    for (int run = 0; run < 2; ++run) {
        CardGame g;
        ASSERT_TRUE(g.game);
        auto pairs = g.pairs();
        ASSERT_EQ(pairs.size(), 5u);
        for (auto& [name, cards] : pairs) EXPECT_EQ(cards.size(), 2u) << name;
        EXPECT_EQ(g.game->gameGuesses, 5);
        std::vector<std::string> deck;
        for (int i = 0; i < 10; ++i) {
            deck.push_back(g.game->GamePuzzle[static_cast<std::size_t>(i)]->name);
            // The sprite on the card must be the very one in the deck at the same index, or a test
            // that picks cards from the deck would tap the wrong pictures.
            EXPECT_EQ(g.card(i).getComponent<SpriteView>()->sprite, g.game->GamePuzzle[static_cast<std::size_t>(i)]);
        }
        if (run == 0)
            first = deck;
        else
            EXPECT_EQ(deck, first);
    }
}

TEST(CardGame, NothingMovesBeforeOk) {
    CardGame g;
    // Two seconds pass with the start box unanswered, long enough for a bar that ran too early to
    // show some fill.
    g.seconds(2);
    g.tapCard(0);
    EXPECT_FALSE(g.game->FirstGuess);
    EXPECT_EQ(g.bar().fillAmount(), 0);
}

TEST(CardGame, AFullWin) {
    CardGame g;
    g.ok();
    // Read after the scene has loaded, so the count made on arrival is already in it and any
    // change by the end would come from the win.
    long events = g.settings().getInt("NrOfEvents");
    for (auto& [name, cards] : g.pairs()) {
        g.tapCard(cards[0]);
        g.tapCard(cards[1]);
        EXPECT_EQ(g.state(cards[1]), "CardsAnim");
        // The check of a pair takes 0.3 s and further cards are ignored until it ends, so the next
        // pair has to wait for it.
        g.seconds(0.5f);
    }
    EXPECT_TRUE(g.game->GameComplete);
    EXPECT_EQ(g.count("sounds/win"), 1);
    EXPECT_TRUE(g.game->def().winningParticle->isPlaying());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(g.tappable(i)) << "card " << i;
    float stopped = g.bar().fillAmount();
    // This wait serves two checks: a bar still running would have moved on, and the final box has
    // time to come up.
    g.seconds(3.5f);
    EXPECT_EQ(g.bar().fillAmount(), stopped) << "the bar stops at a win";
    EXPECT_TRUE(g.node("Canvas/Final")->activeInHierarchy());
    EXPECT_EQ(g.game->def().finalText->sprite, g.game->def().congratulations);
    EXPECT_EQ(g.count("sounds/loss"), 0);
    EXPECT_EQ(g.settings().getInt("NrOfEvents"), events) << "the rate prompt counted the game once, on arrival";
}

TEST(CardGame, AMissTurnsBothBackAndVibratesOnlyWhenAllowed) {
    for (int vibration : {0, 1}) {
        CardGame g;
        g.settings().setInt(keys::Vibration, vibration);
        g.ok();
        auto pairs = g.pairs();
        int a = pairs.begin()->second[0];
        int b = std::next(pairs.begin())->second[0];
        g.tapCard(a);
        EXPECT_FALSE(g.tappable(a)) << "an open card is not a card to tap";
        g.tapCard(b);
        // The third card has a third picture, so it matches neither open card.
        int third = std::next(pairs.begin(), 2)->second[0];
        g.tapCard(third);
        EXPECT_EQ(g.state(third), "CardsIdle") << "a third card waits for the check";
        g.seconds(0.8f);  // the face shows in full, then the pause, then the turn back
        EXPECT_EQ(g.state(a), "CardsClose");
        EXPECT_EQ(g.state(b), "CardsClose");
        EXPECT_TRUE(g.tappable(a) && g.tappable(b));
        EXPECT_FALSE(g.game->FirstGuess || g.game->SecondGuess);
        // The setting is 0 or 1 and one miss asks for one vibration at most, so the count must
        // equal the setting itself.
        EXPECT_EQ(g.device().vibrations, vibration);
    }
}

TEST(CardGame, ALossWhenTheBarFills) {
    CardGame g;
    g.ok();
    // Nearly full by hand, to spare the test the whole playing time; the last thousandth fills
    // within the next half second.
    g.bar().setFillAmount(0.999f);
    g.seconds(0.5f);
    EXPECT_EQ(g.count("sounds/loss"), 1);
    EXPECT_FALSE(g.game->GameStart);
    // The loss sound comes at once but the final box later, hence the second wait.
    g.seconds(1);
    EXPECT_TRUE(g.node("Canvas/Final")->activeInHierarchy());
    EXPECT_EQ(g.game->def().finalText->sprite, g.game->def().tryAgain);
    g.tapCard(0);
    EXPECT_FALSE(g.game->FirstGuess) << "no play after a loss";
}

TEST(CardGame, TheBarFillingDuringTheLastPairsCheckGivesOneResult) {
    CardGame g;
    g.ok();
    auto pairs = g.pairs();
    auto last = std::prev(pairs.end());
    // Four pairs are matched and settled first, so the fifth is the one whose check would win the
    // game.
    for (auto it = pairs.begin(); it != last; ++it) {
        g.tapCard(it->second[0]);
        g.tapCard(it->second[1]);
        g.seconds(0.5f);
    }
    g.tapCard(last->second[0]);
    g.tapCard(last->second[1]);
    g.bar().setFillAmount(0.9995f);  // full within the 0.3 s check
    // Long enough for both the loss and the win to play out, so a second result would be counted.
    g.seconds(5);
    EXPECT_EQ(g.count("sounds/loss") + g.count("sounds/win"), 1) << "exactly one result";
    EXPECT_EQ(g.count("sounds/loss"), 1) << "the bar was first";
    EXPECT_EQ(g.game->def().finalText->sprite, g.game->def().tryAgain);
}

TEST(CardGame, TapsUnderTheOpenSettingsPanelTurnNoCard) {
    CardGame g;
    g.ok();
    g.tap("SettingsPopup/SettingButton");
    ASSERT_TRUE(GameManager::Instance().ForUI);
    g.tapCard(4);
    EXPECT_FALSE(g.game->FirstGuess);
    EXPECT_EQ(g.count("sounds/thing_tap"), 0);
}

TEST(CardGame, ReplayDealsAgainAndBackGoesToTheToyRoomOnce) {
    CardGame g;
    g.ok();
    // A quick loss is the shortest way to the final box, where the replay button is.
    g.bar().setFillAmount(0.999f);
    g.seconds(1.5f);
    g.tap("Canvas/Final/Replay");
    g.frames(2);
    EXPECT_EQ(g.sceneName(), "MiniGame2FlipCard");
    // The pointer from the constructor belongs to the scene before the replay, so the game has to
    // be looked up again before it is read.
    g.game = g.engine.findObjectOfType<CupCakeCardsMAtch>();
    EXPECT_FALSE(g.game->GameStart);
    EXPECT_EQ(g.game->def().filling->fillAmount(), 0);
    g.tap("Canvas/BackButton");
    // The first press on the way back switches the buttons off, which is why the second adds no
    // sound to the count below.
    for (const auto& b : g.game->AllButtons) EXPECT_FALSE(b->interactable);
    g.tap("Canvas/BackButton");
    EXPECT_EQ(g.count("sounds/normal_button"), 3) << "OK, the replay and one back";
    g.untilScene("LoadingMenu", 1);
    EXPECT_EQ(LoadingMenuScene::sceneName(), "ToyandKitchenScene");
}

TEST(CardGame, TooFewPicturesIsASceneFault) {
    // The fixture folder holds its own scenes, and validation alone must report the fault; no
    // scene is loaded here.
    ShellWorld w(std::filesystem::path(BOO_FIXTURES_DIR) / "cards", testDataDir());
    auto errors = w.loader().validateAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text().find("the card game needs at least 10"), std::string::npos) << errors[0].text();
    EXPECT_NE(errors[0].text().find("Puzzles"), std::string::npos);
}

TEST(FlipCard, TurnsAtTheSamePaceOnAnyFrameRateAndKeepsItsTilt) {
    std::vector<float> angles;
    for (float dt : {1.0f / 60, 1.0f / 20}) {
        CardGame g;
        auto* flip = g.engine.findObjectOfType<FlipImage>();
        ASSERT_TRUE(flip);
        SceneNode& n = flip->node();
        EXPECT_EQ(flip->rend->sprite, flip->def().backSprite);
        // A quarter and a bit of a half turn, in frames of this length.
        float t = 0;
        // At an even pace 0.6 of a half turn is 108 degrees, past the 90 where the card is
        // edge-on. The loop ends on the first frame at or beyond the mark, so long frames
        // overshoot more than short ones, and the 12 degrees allowed at the end leave room for
        // that.
        while (t < FlipImage::kHalfTurnSeconds * 0.6f) {
            g.frames(1, dt);
            t += dt;
        }
        angles.push_back(flip->angle());
        EXPECT_EQ(flip->rend->sprite, flip->def().faceSprite) << "past edge-on the face shows";
        // A tilt of t about z sends (0, 1) to (-sin t, cos t), so the atan2 below gives t back: an
        // up of about (-0.139, 0.990) reads as 8 degrees. Turning about the card's own upright
        // axis leaves this vector alone.
        Vec3 up = n.localRotation().rotate({0, 1, 0});
        EXPECT_NEAR(std::atan2(-up.x, up.y) * 180 / 3.14159265f, 8, 0.5f) << "the tilt is kept";
    }
    EXPECT_NEAR(angles[0], angles[1], 12) << "the pace does not follow the frame rate";
}

}  // namespace
}  // namespace boo::test
