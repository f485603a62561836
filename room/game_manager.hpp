#pragma once
// The game-wide flags that outlive every scene. They live in the engine's
// GameState: a new engine starts with them all clear.

namespace boo {

class GameManager {
public:
    /// The running engine's flags.
    static GameManager& Instance();

    /// A menu, popup or full-screen panel is in front: world input is ignored.
    bool ForUI = false;
    /// Tested with ForUI by the same guards; nothing sets it.
    bool ForMiniGame = false;
    /// Only ever written false (when the settings panel closes).
    bool HandlingInstrumentSounds = false;
    /// 1 once the laundry game has been won.
    int ClothMachine = 0;

    /// True when world input must be ignored.
    bool worldInputSuspended() const { return ForUI || ForMiniGame; }
};

}  // namespace boo
