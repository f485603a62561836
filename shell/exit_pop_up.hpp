#pragma once
// The exit confirmation of the main menu, opened by the device back key once the
// privacy box is settled and while the settings panel is closed. Its clicks sound on
// its own channel, so the sound-effects setting does not silence them.

#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct ExitPopUpDef {
    Ref<SceneNode> ExitPopBg;
    Ref<SceneNode> playOfMainPage;
    Ref<SceneNode> rateOfMainPage;
    Ref<SceneNode> blackTexture;
    Ref<SceneNode> SettingPannal;
    Ref<SoundChannel> buttonAudioSource;
    const SoundClip* buttonClickSound = nullptr;
};

class ExitPopUp : public Script {
public:
    const ExitPopUpDef& def() const { return def_; }

    ExitPopUp() { wantsUpdate(); }
    void start() override;
    void update() override;
    void YesButton();
    void NoButton();

private:
    friend struct DefAccess;
    ExitPopUpDef def_;
    void click();
    void showMenuButtons(bool on);
};

}  // namespace boo
