/*
 * Puts a multiplication question between a caller and its action. Ask finds the current instance
 * and open stores the action, draws the factors and shows the panel; Digit collects characters
 * until the answer's length is reached, then close hides the panel and runs the action if the
 * answer was right. The active state of the panel is itself the open flag, so isOpen needs no
 * separate field.
 */
#include "shell/grown_up_gate.hpp"

#include "input/game_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/services/rate_prompt.hpp"
#include "shell/ui_sounds.hpp"

namespace boo {

namespace {
const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}  // namespace

void GrownUpGate::awake() {
    instance = this;
    // The rate prompt of the mini-games asks through whichever gate the scene has.
    Engine::current().system<RatePrompt>().setLinkGate([](std::function<void()> onPass) {
        // Captures no gate: Ask looks up the instance when called, so this callback stays usable
        // after the gate that set it is destroyed.
        return GrownUpGate::Ask(std::move(onPass));
    });
}

void GrownUpGate::onDestroy() {
    // Another gate may have taken the instance by now; resetting it regardless would hide that
    // gate from Ask.
    if (instance.get() == this) instance.reset();
}

void GrownUpGate::start() {
    // If open ran before start, onPass_ is set and the panel must stay up; otherwise a panel left
    // active in the scene is hidden.
    if (SceneNode* p = panel.get(); p && !onPass_) p->setActive(false);
}

bool GrownUpGate::isOpen() const {
    SceneNode* p = panel.get();
    return p && p->activeSelf();
}

bool GrownUpGate::Ask(std::function<void()> onPass) {
    GrownUpGate* g = instance.get();
    if (!g || !g->panel.get()) {
        logWarn("no grown-up gate in this scene: the link stays closed");
        return false;
    }
    g->open(std::move(onPass));
    return true;
}

void GrownUpGate::open(std::function<void()> onPass) {
    if (isOpen()) return;  // the question on screen stays the one to answer
    SceneNode* p = panel.get();
    if (!p) return;
    onPass_ = std::move(onPass);
    // Two-digit products only, so that the answer always fills both boxes.
    Random& rnd = Engine::current().random();
    // 3 times 3 gives 9 and is drawn again, while 3 times 4 gives 12 and stands. Both factors also
    // index kWords, so they must stay below 10.
    do {
        a_ = rnd.range(3, 10);
        b_ = rnd.range(3, 10);
    } while (a_ * b_ < 10);
    if (UiText* q = question.get())
        q->text = std::string("Grown-ups: what is ") + kWords[a_] + " times " + kWords[b_] + "?";
    typed_.clear();
    showTyped();
    GameManager& gm = GameManager::Instance();
    // ForUI may already be true when a popup's button asks; close then restores true, and the
    // popup keeps its hold on the screen.
    savedForUI_ = gm.ForUI;
    gm.ForUI = true;
    // No sound of its own: the button that asked for the gate has just clicked.
    p->setActive(true);
}

void GrownUpGate::showTyped() {
    // Boxes beyond the typed digits are blanked, which also clears the previous question's digits.
    for (std::size_t i = 0; i < answerBoxes.size(); ++i)
        if (UiText* t = answerBoxes[i].get()) t->text = i < typed_.size() ? std::string(1, typed_[i]) : "";
}

void GrownUpGate::Digit(int d) {
    if (!isOpen() || d < 0 || d > 9) return;
    playShellSound(&SoundManager::buttonClick);
    typed_ += static_cast<char>('0' + d);
    showTyped();
    std::string want = std::to_string(answer());
    // The try ends at the answer's length: for 12, typing 1 waits for more, and 13 closes the gate
    // as failed.
    if (typed_.size() < want.size()) return;
    close(typed_ == want);
}

void GrownUpGate::Close() {
    if (!isOpen()) return;
    playShellSound(&SoundManager::buttonClick);
    close(false);
}

void GrownUpGate::close(bool passed) {
    if (SceneNode* p = panel.get()) p->setActive(false);
    GameManager::Instance().ForUI = savedForUI_;
    // The action is moved out and the state reset before it runs, so it may ask the gate again
    // without having its new question wiped.
    auto action = std::move(onPass_);
    onPass_ = nullptr;
    typed_.clear();
    debugLog(passed ? "Gate passed" : "Gate closed");
    if (passed && action) action();
}

void GrownUpGate::update() {
    if (isOpen() && Engine::current().system<Input>().backUp()) Close();
}

BOO_COMPONENT(GrownUpGate, (panel, question, answerBoxes), (Digit, Close))

}  // namespace boo
