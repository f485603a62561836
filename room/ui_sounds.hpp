#pragma once
// The shell's buttons play their clicks through the scene's sound manager.

#include "room/sound_manager.hpp"

namespace boo {

/// Plays one of the sound manager's named clips, when the scene has a manager.
inline void playShellSound(const SoundClip* SoundManagerDef::*clip) {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(sm->def().*clip);
}

}  // namespace boo
