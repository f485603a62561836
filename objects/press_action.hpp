#pragma once
// A world prop whose press calls operations that scene data binds, as a button's
// click list does: {"target": "path#Type", "op": "Name", "arg": 3}. The press is the
// prop's only when the room's press rule gives it; an optional sound plays first.
// Exits, machine buttons and the like need no code of their own this way.

#include <vector>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class PressAction : public Script {
public:
    std::vector<BoundCall> onPress;
    /// Played through the room's sound manager before the calls; none by default.
    const SoundClip* pressSound = nullptr;
    bool interactable = true;

    PressAction() { wantsPress(); }
    void onPressBegan() override;
    /// Runs the calls as if the child had pressed the prop.
    void Press();
};

}  // namespace boo
