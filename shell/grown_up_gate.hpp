#pragma once
// The grown-up gate: every way out of the game (a store page, the maker's pages, an
// icon of another app) passes it first. It asks a sum in words; a grown-up types the
// two digits of the answer in order and taps the tick. One try: a wrong answer, a
// tick too early, a third digit, a tap on the card between the keys or, once typing
// has begun, beside the card closes it, and then it stays shut for a growing wait
// (10 s, 30 s, then a minute each time) that outlives the scene; a right answer ends
// the waits. Asked while shut, it only says how long to wait. It holds the screen
// (GameManager.ForUI) while it is open and hands the flag back as it found it.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct GrownUpGateDef {
    Ref<SceneNode> panel;
    Ref<UiText> question;
    /// One per digit the answer has; each shows the digit typed into it.
    std::vector<Ref<UiText>> answerBoxes;
    /// The answer boxes, the tick and the digit keys: hidden while the gate is shut.
    std::vector<Ref<SceneNode>> keypad;
    /// Shown instead of the keypad while the gate is shut (optional).
    Ref<SceneNode> waitPicture;
};

class GrownUpGate : public Script {
public:
    const GrownUpGateDef& def() const { return def_; }
    /// The gate of the running scene; empty where the scene has none.
    static Ref<GrownUpGate>& instance() { return gameState().slot<Ref<GrownUpGate>>(); }

    /// Real seconds the gate stays shut after the first, second and later wrong answers.
    static constexpr float kWaits[] = {10, 30, 60};

    GrownUpGate() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Opens the scene's gate; `onPass` runs only after a right answer. Without a
    /// gate in the scene nothing opens and false is returned.
    static bool Ask(std::function<void()> onPass);
    /// Opens this gate with a fresh question (or, while shut, with the wait).
    void open(std::function<void()> onPass);
    bool isOpen() const;
    /// Shut after a wrong answer: asked now, it would show the wait.
    static bool shut();
    /// Real seconds until the gate asks again (0 when it is not shut).
    static float secondsShut();
    int answer() const { return a_ * b_; }

    /// A digit key (scene data binds 0…9 with their digit as the argument).
    void Digit(int d);
    /// The tick: hands in the digits typed.
    void Enter();
    /// A tap on the card that hit no key.
    void Miss();
    /// A tap beside the card: nothing before the first digit, a wrong try after it.
    void Outside();
    /// The big close button and the back key: closes without a wait.
    void Close();

private:
    friend struct DefAccess;
    GrownUpGateDef def_;
    void ask();
    void showWait();
    void close(bool passed);
    void fail();
    void showTyped();
    void showKeypad(bool on);

    std::function<void()> onPass_;
    std::string typed_;
    int a_ = 0, b_ = 0;
    bool savedForUI_ = false;
    bool waiting_ = false;  // the panel shows the wait, not a question
    int shownSeconds_ = -1;
};

}  // namespace boo
