#pragma once
// The scene's way back: the device back key (and the settings panel's back button)
// lead once straight to `goToSceneName` (the room a game was opened from, the room
// before), with no sound and no loading screen. A key press goes first to whatever
// is open in front of the scene (see BackKey).

#include <string>

#include "platform/core/component.hpp"

namespace boo {

class BackButtonScript : public Script {
public:
    std::string goToSceneName;
    bool stop = false;

    BackButtonScript() { wantsUpdate(); }
    void start() override;
    void update() override;
    /// Leaves for `goToSceneName`, once, unless another exit of the scene is on its way.
    void GoBack();
};

}  // namespace boo
