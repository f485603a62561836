#pragma once
// A door that opens and closes when touched and, while open, offers a next button
// that leads (once) to another scene behind the closing transition.

#include <string>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class SceneNode;

struct DoorScriptsDef {
    Ref<SceneNode> openDoor;
    Ref<SceneNode> closeDoor;
    Ref<UiButton> nextButton;
    std::string nextSceneName;
    const SoundClip* openingSound = nullptr;
    const SoundClip* closingSound = nullptr;
};

class DoorScripts : public Script {
public:
    const DoorScriptsDef& def() const { return def_; }
    /// The next button has been used (it leads away once).
    bool spent() const { return stop; }

    static constexpr float kLeaveSeconds = 2;

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void lockTheDoor();
    void openTheDoor();
    void OnTouchBegin(Vec3 mousePosition);
    void GoToNextScene();

private:
    friend struct DefAccess;
    DoorScriptsDef def_;
    /// Set once the next button was used; never cleared.
    bool stop = false;
    DelayedTask leave();
};

}  // namespace boo
