#pragma once
// The card memory game: ten cards face down, five pictures each twice. The child
// turns two per turn; a pair stays open, a miss turns back. All five pairs before
// the time bar is full win, a full bar first loses. A start box opens the game and
// the result popup offers replay and back (to the toy room).

#include <string>
#include <vector>

#include "minigames/card_pictures.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class SceneNode;
class CollisionShape;

struct CupCakeCardsMAtchDef {
    Ref<SceneNode> target;
    CardPictures puzzles;
    Ref<SceneNode> finalNode;
    Ref<ParticleEffect> winningParticle;
    Ref<UiImage> filling;
    Ref<UiImage> finalText;
    const Sprite* tryAgain = nullptr;
    const Sprite* congratulations = nullptr;
};

class CupCakeCardsMAtch : public Script {
public:
    const CupCakeCardsMAtchDef& def() const { return def_; }
    std::vector<const Sprite*> GamePuzzle;
    bool FirstGuess = false;
    bool SecondGuess = false;
    int CountCorrectGesses = 0;
    int gameGuesses = 0;
    bool GameComplete = false;
    bool GameStart = false;
    std::vector<Ref<UiButton>> AllButtons;

    /// The bar fills by this much per second of play (empty to full in 100 s).
    static constexpr float kFillPerSecond = 0.01f;
    static constexpr float kWinPopupSeconds = 3.5f;
    static constexpr float kLossPopupSeconds = 1.0f;
    /// The card's state that turns it face up.
    static constexpr const char* kTurnUp = "CardsAnim";

    CupCakeCardsMAtch() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;

    void OkBtn();
    void ReplayBtn();
    void BackBtn();
    static void Shuffle(std::vector<const Sprite*>& list);
    void ChekIfTheGameIsFinished();

    /// The deck could not be dealt (too few pictures, missing cards): no play.
    bool broken() const { return broken_; }

private:
    friend struct DefAccess;
    CupCakeCardsMAtchDef def_;
    void deal();
    void tap();
    void open(int index, bool second);
    void fillTimeBar();
    CollisionShape* shapeOf(int index) const;
    void playCard(int index, const char* state);
    /// Card `index` is still turning face up.
    bool turningUp(int index) const;
    DelayedTask BoxShow();
    DelayedTask ChekIfThePuzzleMatch();
    DelayedTask FinalPopupDelay(const Sprite* finalText, float Time);
    DelayedTask wait1();
    bool broken_ = false;
    std::vector<const Sprite*> Btns;
    std::vector<Ref<SceneNode>> pressB;
    int FirstGuessIndex = 0;
    int SecondGuessIndex = 0;
    std::string FirstGuessPuzzle;
    std::string SecondGuessPuzzle;
    /// The time bar may still decide the game: set by OK, cleared once it is decided.
    bool FinalResult = false;
};

}  // namespace boo
