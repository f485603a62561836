/*
 * Runs the card game from deal to result popup. awake() gathers pictures and card nodes, start()
 * deals, and OkBtn() sets GameStart, without which update() does nothing. A tap goes through tap()
 * to open(); the second card starts ChekIfThePuzzleMatch(), which clears both guess flags at its
 * end and so lets the next taps in. One index ties a card together: its node name, pressB,
 * GamePuzzle and the number in its "CardType" node. fillTimeBar() and ChekIfTheGameIsFinished()
 * share FinalResult and GameComplete to settle win or loss.
 */
#include "minigames/card_match.hpp"

#include <charconv>

#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/game_manager.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

namespace {
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}

void vibrateIfWanted() {
    if (storedOn(keys::Vibration)) Engine::current().system<Services>().device().vibrate();
}

/// A card's number from its node name ("0" … "9"); -1 for any other name.
int cardNumber(const std::string& name, std::size_t deck) {
    // The whole name must be a number below the deck size. With ten cards, "3a" fails because
    // parsing stops before the a, and "10" fails the range check, so the result can index
    // GamePuzzle and pressB.
    int v = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (ec != std::errc{} || end != name.data() + name.size() || v < 0 || static_cast<std::size_t>(v) >= deck)
        return -1;
    return v;
}
}  // namespace

void CupCakeCardsMAtch::awake() {
    if (def_.puzzles.sprites.empty()) {
        std::string err;
        if (!def_.puzzles.load(CardPictures::kFolder, err)) logError("card game: {}", err);
    }
    Btns.clear();
    pressB.clear();
    // Takes at most kNeeded pictures. A shorter Btns is how deal() learns that the folder held too
    // few.
    for (std::size_t i = 0; i < CardPictures::kNeeded && i < def_.puzzles.size(); ++i)
        Btns.push_back(def_.puzzles.sprites[i]);
    // Each number gets its slot even if no node is found, so that slot i keeps matching the node
    // named i. Users of pressB therefore check the Ref first.
    for (std::size_t i = 0; i < CardPictures::kNeeded; ++i)
        pressB.emplace_back(Engine::current().find(std::to_string(i)));
}

void CupCakeCardsMAtch::start() {
    ads().hideBanner();
    GameStart = GameComplete = FinalResult = false;
    show(def_.target, false);
    show(def_.finalNode, false);
    deal();
    // A broken deal shows no start box, and OkBtn() refuses as well, so GameStart stays false and
    // no card can be tapped.
    if (!broken_) startTask(BoxShow());
    RatePrompt& prompt = Engine::current().system<RatePrompt>();
    prompt.countEvent("card game");
    prompt.showIfDue();
}

// Builds the deck and puts each picture on its card node. It needs Btns and pressB from awake(),
// and sets broken_ when pictures or card nodes are missing.
void CupCakeCardsMAtch::deal() {
    GamePuzzle.clear();
    std::size_t n = Btns.size();
    if (n < CardPictures::kNeeded) {
        logError("card game: {} card pictures where {} are needed; the game cannot be dealt", def_.puzzles.size(),
                 CardPictures::kNeeded);
        broken_ = true;
        return;
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // With n = 10, k runs 0 to 4 twice, so the first five pictures of the folder each enter
        // the deck two times.
        if (k == n / 2) k = 0;
        GamePuzzle.push_back(def_.puzzles.sprites[k]);
        // Shuffles the part dealt so far; the pass after the last push covers the full deck.
        // gameGuesses likewise ends at 10 / 2 = 5, the number of pairs to find.
        Shuffle(GamePuzzle);
        gameGuesses = static_cast<int>(GamePuzzle.size() / 2);
        ++k;
    }
    for (std::size_t i = 0; i < GamePuzzle.size(); ++i) {
        SceneNode* card = pressB[i].get();
        SpriteView* view = card ? card->getComponent<SpriteView>() : nullptr;
        if (!view) {
            logError("card game: the scene has no card node '{}'", i);
            broken_ = true;
            // Goes on after a missing card so that the log names each one, not just the first.
            continue;
        }
        view->sprite = GamePuzzle[i];
    }
}

// Slot i is swapped with a random slot from i to the end and is not touched again in the same
// pass, so the list keeps its entries, duplicates included, and just their order changes. An empty
// list is left as it is.
void CupCakeCardsMAtch::Shuffle(std::vector<const Sprite*>& list) {
    Random& rnd = Engine::current().random();
    int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        int j = rnd.range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

DelayedTask CupCakeCardsMAtch::BoxShow() {
    co_await wait(0.5f);
    show(def_.target, true);
}

void CupCakeCardsMAtch::OkBtn() {
    if (broken_) return;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    show(def_.target, false);
    GameStart = true;
    GameComplete = false;
    // Arms the time bar's verdict: with FinalResult false, neither a full bar nor the last pair
    // would end the game.
    FinalResult = true;
}

void CupCakeCardsMAtch::update() {
    if (!GameStart) return;
    tap();
    fillTimeBar();
}

void CupCakeCardsMAtch::tap() {
    Input& in = Engine::current().system<Input>();
    if (!in.pointerDown()) return;
    Vec3 px = in.pointerPosition();
    // A tap on the settings panel (or any control) is not a tap on a card.
    if (!PressRule::worldInputOpen({px.x, px.y})) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 w = cam->screenToWorld(px);
    CollisionShape* hit = Engine::current().system<Physics>().overlapPointFirst({w.x, w.y});
    if (!hit || hit->node().name() == "CardMatch") return;
    SceneNode& n = hit->node();
    debugLog("asddf" + n.tag());
    if (!n.compareTag("Cards")) return;
    int index = cardNumber(n.name(), GamePuzzle.size());
    if (index < 0) return;
    // While both flags are set, taps fall through here, so no third card opens and the stored
    // indices stay put until the pair has been checked.
    if (!FirstGuess)
        open(index, false);
    else if (!SecondGuess)
        open(index, true);
}

// The index must come from cardNumber() or a stored guess, as pressB is read without a bounds
// check. Returns null for a missing card, which callers have to test.
CollisionShape* CupCakeCardsMAtch::shapeOf(int index) const {
    SceneNode* card = pressB[static_cast<std::size_t>(index)].get();
    return card ? card->getComponent<CollisionShape>() : nullptr;
}

void CupCakeCardsMAtch::playCard(int index, const char* state) {
    if (SceneNode* type = Engine::current().find("CardType" + std::to_string(index)))
        if (AnimationPlayer* anim = type->getComponent<AnimationPlayer>()) {
            anim->setEnabled(true);
            anim->play(state);
        }
}

void CupCakeCardsMAtch::open(int index, bool second) {
    const Sprite* picture = GamePuzzle[static_cast<std::size_t>(index)];
    (second ? SecondGuess : FirstGuess) = true;
    (second ? SecondGuessIndex : FirstGuessIndex) = index;
    (second ? SecondGuessPuzzle : FirstGuessPuzzle) = picture ? picture->name : std::string();
    // An open card must not be hit again: tapped as the second guess, it would match its own
    // picture name and count as a pair. A miss switches the shape back on.
    if (CollisionShape* s = shapeOf(index)) s->setEnabled(false);
    if (SceneNode* card = pressB[static_cast<std::size_t>(index)].get())
        if (SpriteView* view = card->getComponent<SpriteView>()) view->sprite = picture;
    playShellSound(&SoundManagerDef::ThingTapSound);
    playCard(index, kTurnUp);
    // The task reads both indices and names, so it starts after they are stored.
    if (second) startTask(ChekIfThePuzzleMatch());
}

void CupCakeCardsMAtch::fillTimeBar() {
    UiImage* bar = def_.filling.get();
    // Without a bar in the scene there is no time limit, and the pairs alone decide the game.
    if (!bar) return;
    if (bar->fillAmount() < 1) {
        // The bar gains 0.01 a second, for example 0.6 after a minute, and halts once GameComplete
        // is set. The frame that fills it returns below; the verdict falls in the next update.
        if (!GameComplete) bar->setFillAmount(bar->fillAmount() + deltaTime() * kFillPerSecond);
        return;
    }
    if (!FinalResult) return;
    SoundManager* sm = SoundManager::instance().get();
    if (GameComplete) {
        debugLog("Mini Game Completed;");
        if (sm) sm->PlayEffect(sm->def().winSound);
        if (ParticleEffect* p = def_.winningParticle.get()) p->play();
        startTask(FinalPopupDelay(def_.congratulations, kWinPopupSeconds));
    } else {
        debugLog("Game Over");
        if (sm) sm->PlayEffect(sm->def().lossSound);
        startTask(FinalPopupDelay(def_.tryAgain, kLossPopupSeconds));
    }
    // Clearing GameStart stops update(), so the verdict and its popup task run once. Clearing
    // FinalResult keeps a pair still being checked from winning after a loss.
    GameStart = GameComplete = FinalResult = false;
}

// A missing node, a missing player or a disabled one counts as not turning, so the wait in
// ChekIfThePuzzleMatch() does not hang on it.
bool CupCakeCardsMAtch::turningUp(int index) const {
    SceneNode* type = Engine::current().find("CardType" + std::to_string(index));
    AnimationPlayer* anim = type ? type->getComponent<AnimationPlayer>() : nullptr;
    return anim && anim->enabled() && anim->currentState() == kTurnUp && !anim->finished();
}

// Compares the two pictures by sprite name, then either turns both cards back or leaves them open
// and counts the pair. A match is counted 0.3 s after the second tap; a miss first waits for both
// turns to end.
DelayedTask CupCakeCardsMAtch::ChekIfThePuzzleMatch() {
    bool miss = FirstGuessPuzzle != SecondGuessPuzzle;
    if (miss) {
        // Both faces show in full before the pause that ends with the turn back: a
        // card turned back mid-turn would show its picture for a blink only.
        int first = FirstGuessIndex, second = SecondGuessIndex;
        co_await waitUntil([this, first, second] { return !turningUp(first) && !turningUp(second); });
    }
    co_await wait(0.2f);
    if (miss) {
        vibrateIfWanted();
        playCard(FirstGuessIndex, "CardsClose");
        playCard(SecondGuessIndex, "CardsClose");
        // The shapes come back 0.1 s before the guess flags clear; until then tap() still turns
        // presses away.
        if (CollisionShape* s = shapeOf(FirstGuessIndex)) s->setEnabled(true);
        if (CollisionShape* s = shapeOf(SecondGuessIndex)) s->setEnabled(true);
        co_await wait(0.1f);
    } else {
        co_await wait(0.1f);
        if (CollisionShape* s = shapeOf(FirstGuessIndex)) s->setEnabled(false);
        if (CollisionShape* s = shapeOf(SecondGuessIndex)) s->setEnabled(false);
        ChekIfTheGameIsFinished();
        co_await wait(0.1f);
    }
    // Must come last on both paths: a tap let in sooner would overwrite the indices this task is
    // using.
    SecondGuess = false;
    FirstGuess = false;
}

void CupCakeCardsMAtch::ChekIfTheGameIsFinished() {
    // Counts the pair before comparing, so with five pairs the fifth match brings the count to 5
    // and wins.
    ++CountCorrectGesses;
    // A bar that filled while this pair was being checked has decided the game already.
    if (CountCorrectGesses != gameGuesses || !FinalResult || GameComplete) return;
    debugLog("Game Complete");
    GameComplete = true;
    SoundManager* sm = SoundManager::instance().get();
    if (sm) sm->PlayEffect(sm->def().winSound);
    if (ParticleEffect* p = def_.winningParticle.get()) p->play();
    startTask(FinalPopupDelay(def_.congratulations, kWinPopupSeconds));
}

// Serves wins and losses alike; the delay and the picture passed in make the difference, 3.5 s for
// a win and 1 s for a loss.
DelayedTask CupCakeCardsMAtch::FinalPopupDelay(const Sprite* finalText, float Time) {
    co_await wait(Time);
    vibrateIfWanted();
    show(def_.finalNode, true);
    if (UiImage* img = def_.finalText.get()) img->sprite = finalText;
}

void CupCakeCardsMAtch::ReplayBtn() { SceneLeave::reload(*this, "MiniGame2FlipCard"); }

void CupCakeCardsMAtch::BackBtn() {
    // If the claim is refused, nothing below runs, so no second wait1() starts.
    if (!SceneLeave::claim(*this)) return;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    Engine::current().setTimeScale(1);
    GameManager::Instance().ForUI = false;
    for (auto& b : AllButtons)
        if (UiButton* p = b.get()) p->interactable = false;
    startTask(wait1());
}

DelayedTask CupCakeCardsMAtch::wait1() {
    debugLog("Inner");
    co_await wait(SceneLeave::kWaitSeconds);
    SceneLeave::goTo("ToyandKitchenScene");
}

BOO_SCRIPT(CupCakeCardsMAtch, s) {
    s.field("Target", &CupCakeCardsMAtchDef::target);
    s.field("Puzzles", &CupCakeCardsMAtchDef::puzzles);
    s.state("FirstGuess", &CupCakeCardsMAtch::FirstGuess);
    s.state("SecondGuess", &CupCakeCardsMAtch::SecondGuess);
    s.state("CountCorrectGesses", &CupCakeCardsMAtch::CountCorrectGesses);
    s.state("gameGuesses", &CupCakeCardsMAtch::gameGuesses);
    s.state("GameComplete", &CupCakeCardsMAtch::GameComplete);
    s.state("FinalResult", &CupCakeCardsMAtch::FinalResult);
    s.state("GameStart", &CupCakeCardsMAtch::GameStart);
    s.field("WinningParticle", &CupCakeCardsMAtchDef::winningParticle);
    s.field("filling", &CupCakeCardsMAtchDef::filling);
    s.field("Final", &CupCakeCardsMAtchDef::finalNode);
    s.state("AllButtons", &CupCakeCardsMAtch::AllButtons);
    s.field("FinalText", &CupCakeCardsMAtchDef::finalText);
    s.field("TryAgain", &CupCakeCardsMAtchDef::tryAgain);
    s.field("Congratulations", &CupCakeCardsMAtchDef::congratulations);
    s.op("OkBtn", &CupCakeCardsMAtch::OkBtn);
    s.op("ReplayBtn", &CupCakeCardsMAtch::ReplayBtn);
    s.op("BackBtn", &CupCakeCardsMAtch::BackBtn);
}

}  // namespace boo
