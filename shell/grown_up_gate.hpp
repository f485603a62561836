#pragma once
// The grown-up gate: every way out of the game (a store page, the maker's pages, an
// icon of another app) passes it first. It asks a sum in words that a grown-up
// answers with the digit buttons; one try, then it closes. It holds the screen
// (GameManager.ForUI) while it is open and hands the flag back as it found it.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class SceneNode;

class GrownUpGate : public Script {
public:
    /// The gate of the running scene; empty where the scene has none.
    static inline Ref<GrownUpGate> instance;

    Ref<SceneNode> panel;
    Ref<UiText> question;
    /// One per digit the answer has; each shows the digit typed into it.
    std::vector<Ref<UiText>> answerBoxes;

    GrownUpGate() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Opens the scene's gate; `onPass` runs only after a right answer. Without a
    /// gate in the scene nothing opens and false is returned.
    static bool Ask(std::function<void()> onPass);
    /// Opens this gate with a fresh question.
    void open(std::function<void()> onPass);
    bool isOpen() const;
    int answer() const { return a_ * b_; }

    /// A digit button (scene data binds 0…9 with their digit as the argument).
    void Digit(int d);
    /// The big close button and the back key.
    void Close();

private:
    void close(bool passed);
    void showTyped();

    std::function<void()> onPass_;
    std::string typed_;
    int a_ = 0, b_ = 0;
    bool savedForUI_ = false;
};

}  // namespace boo
