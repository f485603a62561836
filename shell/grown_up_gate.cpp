#include "shell/grown_up_gate.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/game_manager.hpp"
#include "room/game_state.hpp"
#include "room/ui_sounds.hpp"
#include "shell/back_key.hpp"

namespace boo {

namespace {
const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// Wrong answers since the last right one, and when the gate opens again (real
// time): kept with the engine, so leaving the scene does not open a shut gate.
struct Lock {
    int failures = 0;
    double shutUntil = 0;
};
Lock& lock() { return gameState().slot<Lock>(); }

double now() { return Engine::current().unscaledTime(); }
}  // namespace

void GrownUpGate::awake() {
    instance() = this;
    gameState().grownUpGate = [](std::function<void()> onPass) { return GrownUpGate::Ask(std::move(onPass)); };
    // The rate prompt of the mini-games asks through whichever gate the scene has.
    Engine::current().system<RatePrompt>().setLinkGate(
        [](std::function<void()> onPass) { return GrownUpGate::Ask(std::move(onPass)); });
}

void GrownUpGate::onDestroy() {
    if (instance().get() == this) instance().reset();
}

void GrownUpGate::start() {
    BackKey::watch();
    if (SceneNode* p = def_.panel.get(); p && !onPass_) p->setActive(false);
}

bool GrownUpGate::isOpen() const {
    SceneNode* p = def_.panel.get();
    return p && p->activeSelf();
}

bool GrownUpGate::shut() { return secondsShut() > 0; }

float GrownUpGate::secondsShut() { return static_cast<float>(std::max(0.0, lock().shutUntil - now())); }

bool GrownUpGate::Ask(std::function<void()> onPass) {
    GrownUpGate* g = instance().get();
    if (!g || !g->def_.panel.get()) {
        logWarn("no grown-up gate in this scene: the link stays closed");
        return false;
    }
    g->open(std::move(onPass));
    return true;
}

void GrownUpGate::open(std::function<void()> onPass) {
    if (isOpen()) return;  // what is on screen stays the one to answer
    SceneNode* p = def_.panel.get();
    if (!p) return;
    onPass_ = std::move(onPass);
    GameManager& gm = GameManager::Instance();
    savedForUI_ = gm.ForUI;
    gm.ForUI = true;
    // No sound of its own: the button that asked for the gate has just clicked.
    p->setActive(true);
    if (shut())
        showWait();
    else
        ask();
}

void GrownUpGate::ask() {
    waiting_ = false;
    showKeypad(true);
    // Two-digit products only, so that the answer always fills both boxes.
    Random& rnd = Engine::current().random();
    do {
        a_ = rnd.range(3, 10);
        b_ = rnd.range(3, 10);
    } while (a_ * b_ < 10);
    if (UiText* q = def_.question.get())
        q->text = std::string("Grown-ups: what is ") + kWords[a_] + " times " + kWords[b_] + "?";
    typed_.clear();
    showTyped();
}

void GrownUpGate::showWait() {
    waiting_ = true;
    showKeypad(false);
    int s = static_cast<int>(std::ceil(secondsShut()));
    if (s == shownSeconds_) return;
    shownSeconds_ = s;
    if (UiText* q = def_.question.get())
        q->text = "Grown-ups: please try again in " + std::to_string(s) + (s == 1 ? " second." : " seconds.");
}

void GrownUpGate::showKeypad(bool on) {
    for (auto& k : def_.keypad)
        if (SceneNode* n = k.get()) n->setActive(on);
    if (SceneNode* w = def_.waitPicture.get()) w->setActive(!on);
}

void GrownUpGate::showTyped() {
    for (std::size_t i = 0; i < def_.answerBoxes.size(); ++i)
        if (UiText* t = def_.answerBoxes[i].get()) t->text = i < typed_.size() ? std::string(1, typed_[i]) : "";
}

void GrownUpGate::Digit(int d) {
    if (!isOpen() || waiting_ || d < 0 || d > 9) return;
    playShellSound(&SoundManagerDef::buttonClick);
    std::string want = std::to_string(answer());
    if (typed_.size() >= want.size()) return fail();  // more digits than the answer has
    typed_ += static_cast<char>('0' + d);
    showTyped();
    // A wrong answer ends the try at once; the right one still waits for the tick.
    if (typed_.size() == want.size() && typed_ != want) fail();
}

void GrownUpGate::Enter() {
    if (!isOpen() || waiting_) return;
    playShellSound(&SoundManagerDef::buttonClick);
    if (typed_ != std::to_string(answer())) return fail();
    lock() = Lock{};
    close(true);
}

void GrownUpGate::Miss() {
    if (!isOpen()) return;
    if (waiting_) return Close();  // the wait was read
    fail();
}

void GrownUpGate::Outside() {
    if (isOpen() && !waiting_ && !typed_.empty()) fail();
}

void GrownUpGate::fail() {
    Lock& l = lock();
    constexpr int kSteps = static_cast<int>(std::size(kWaits));
    l.shutUntil = now() + kWaits[std::min(l.failures, kSteps - 1)];
    ++l.failures;
    close(false);
}

void GrownUpGate::Close() {
    if (!isOpen()) return;
    playShellSound(&SoundManagerDef::buttonClick);
    close(false);
}

void GrownUpGate::close(bool passed) {
    if (SceneNode* p = def_.panel.get()) p->setActive(false);
    GameManager::Instance().ForUI = savedForUI_;
    auto action = std::move(onPass_);
    onPass_ = nullptr;
    typed_.clear();
    waiting_ = false;
    shownSeconds_ = -1;
    debugLog(passed ? "Gate passed" : "Gate closed");
    if (passed && action) action();
}

void GrownUpGate::update() {
    if (!isOpen()) return;
    BackKey::take();  // the gate is in front: the key closes it
    if (!isOpen() || !waiting_) return;
    if (shut())
        showWait();
    else
        ask();  // the wait is over while it was on screen
}

BOO_SCRIPT(GrownUpGate, s) {
    s.field("panel", &GrownUpGateDef::panel);
    s.field("question", &GrownUpGateDef::question);
    s.field("answerBoxes", &GrownUpGateDef::answerBoxes);
    s.field("keypad", &GrownUpGateDef::keypad);
    s.field("waitPicture", &GrownUpGateDef::waitPicture);
    s.op("Digit", &GrownUpGate::Digit);
    s.op("Enter", &GrownUpGate::Enter);
    s.op("Miss", &GrownUpGate::Miss);
    s.op("Outside", &GrownUpGate::Outside);
    s.op("Close", &GrownUpGate::Close);
}

}  // namespace boo
