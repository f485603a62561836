#pragma once
// The settings popup: three switches (sound effects, music, vibration) whose values
// are stored at once, a close, a home and a back button (the scene's way back, as
// the back key goes: from a game to the room that opened it). Open, it pauses the game
// (time scale 0) and holds world input off. On its first frame it writes the
// first-run defaults, or applies the stored values to the scene's sound channels,
// the background music and the switches' look. Behind the grown-up gate it keeps
// the house's switches: remembering the house, and starting a new one.

#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui.hpp"
#include "room/effect_channels.hpp"

namespace boo {

class SceneNode;
class SoundChannel;

struct SettingPopupDef {
    /// How far a knob's off place lies from its on place along local x.
    float transformValue = 50;
    Ref<SceneNode> SettingPanelPopup;
    Ref<UiButton> SettingOpenButton;
    Ref<UiButton> SettingCloseButton;
    Ref<UiButton> exityes;
    Ref<UiButton> VolumeButton;
    Ref<UiImage> VolumeText;
    const Sprite* VolumeOn = nullptr;
    const Sprite* VolumeOff = nullptr;
    Ref<SceneNode> VolumeBtnPosition;
    Ref<UiButton> MusicButton;
    Ref<UiImage> MusicText;
    const Sprite* MusicOn = nullptr;
    const Sprite* MusicOff = nullptr;
    Ref<SceneNode> MusicBtnPosition;
    Ref<UiButton> VibrationButton;
    Ref<UiImage> VibrationText;
    const Sprite* VibrationOn = nullptr;
    const Sprite* VibrationOff = nullptr;
    Ref<SceneNode> VibrationBtnPosition;
    /// The grown-ups' corner: its button asks the grown-up gate, then the section
    /// takes the place of the child rows until the panel closes. Hidden where the
    /// scene has no gate.
    Ref<UiButton> GrownUpButton;
    Ref<SceneNode> GrownUpSection;
    std::vector<Ref<SceneNode>> ChildRows;
    Ref<UiButton> RememberButton;
    Ref<UiImage> RememberText;
    Ref<SceneNode> RememberBtnPosition;
    Ref<UiButton> NewHouseButton;
    Ref<UiText> NewHouseText;
};

class SettingPopup : public Script {
public:
    const SettingPopupDef& def() const { return def_; }

    static constexpr float kHomeWaitSeconds = 0.25f;

    SettingPopup() { wantsUpdate(); }
    void start() override;
    /// The back key closes the open panel.
    void update() override;
    bool panelOpen() const;

    void settingPanelOpen();
    void settingPanelClose();
    void VolumeBtn();
    void MusicBtn();
    void VibrationBtn();
    void HomeBtn();
    void waitingforSound();
    void BackBtnPress();
    /// Asks the grown-up gate; past it, shows the grown-ups' section.
    void GrownUpBtn();
    /// "Remember the house" on or off (off: every visit a fresh room).
    void RememberBtn();
    /// Forgets every room; the running one is not saved back over the fresh house.
    void NewHouseBtn();
    bool grownUpsShown() const;

private:
    friend struct DefAccess;
    SettingPopupDef def_;
    void applyStored();
    /// The channels the sound-effects setting governs at start (the switch adds the bat loop).
    std::vector<SoundChannel*> effectChannels(bool withBat) const;
    void setEffectsVolume(float v, bool withBat);
    static void setMusicVolume(float v);
    void moveKnob(const Ref<SceneNode>& knob, float dx);
    void showGrownUps(bool on);
    bool newHouseDone_ = false;
};

}  // namespace boo
