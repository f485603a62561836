#pragma once
// The scene's way back: the device back key (and the settings panel's back button)
// lead once straight to `goToSceneName` (the room a game was opened from, the room
// before), with no sound and no loading screen. A key press goes first to whatever
// is open in front of the scene (see BackKey).

#include <string>

#include "platform/core/component.hpp"

namespace boo {

struct BackButtonScriptDef {
    std::string goToSceneName;
};

class BackButtonScript : public Script {
public:
    const BackButtonScriptDef& def() const { return def_; }
    /// The button has led away (it does so once).
    bool spent() const { return stop; }

    BackButtonScript() { wantsUpdate(); }
    void start() override;
    void update() override;
    /// Leaves for `goToSceneName`, once, unless another exit of the scene is on its way.
    void GoBack();

private:
    friend struct DefAccess;
    BackButtonScriptDef def_;
    bool stop = false;
};

}  // namespace boo
