#pragma once
// One leave per scene visit. Every exit of a room or a game (doors, signs, clocks,
// back and replay buttons) claims the leave before it starts; once one has, every
// other exit of the same scene is ignored, so two quick presses never queue two
// loads. The claim lives with the script that made it: when its scene goes, or when
// its node is switched off (which ends the waiting task), the scene may leave again.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneLeave {
public:
    /// Seconds between an exit's press and the load, long enough for its sound.
    static constexpr float kWaitSeconds = 0.5f;

    /// True when `owner` may lead away now; it then holds the scene's one leave.
    static bool claim(Script& owner);
    /// Some exit of the running scene is on its way.
    static bool pending();

    /// The usual exit: claims the leave, plays the button sound, waits 0.5 s in a
    /// task of `owner`, then goes to `target` through the loading menu. False (and
    /// nothing happens) when the scene is already leaving.
    static bool throughLoadingMenu(Script& owner, std::string target);
    /// A replay: claims the leave, plays the button sound and loads `scene` at once.
    static bool reload(Script& owner, const std::string& scene);

    /// Goes to `name` through the loading menu at once (no claim, no sound).
    static void goTo(const std::string& name);
    static constexpr const char* kLoadingMenu = "LoadingMenu";
};

}  // namespace boo
