#include "shell/setting_popup.hpp"

#include <algorithm>

#include "platform/audio/sound_channel.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/device.hpp"
#include "room/game_manager.hpp"
#include "room/game_state.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/back_button_script.hpp"
#include "shell/back_key.hpp"
#include "shell/loading_menu_scene.hpp"

namespace boo {

namespace {
void setSprite(const Ref<UiImage>& img, const Sprite* s) {
    if (UiImage* i = img.get()) i->sprite = s;
}
}  // namespace

void SettingPopup::start() {
    BackKey::watch();
    gameState().settingsPanel = SettingPanelPopup;
    if (SceneNode* p = SettingPanelPopup.get()) p->setActive(false);
    if (UiButton* b = SettingCloseButton.get()) b->interactable = false;
    auto listen = [this](const Ref<UiButton>& b, void (SettingPopup::*op)()) {
        if (UiButton* p = b.get()) p->addListener([this, op] { (this->*op)(); });
    };
    listen(MusicButton, &SettingPopup::MusicBtn);
    listen(VolumeButton, &SettingPopup::VolumeBtn);
    listen(VibrationButton, &SettingPopup::VibrationBtn);
    listen(exityes, &SettingPopup::HomeBtn);
    listen(SettingOpenButton, &SettingPopup::settingPanelOpen);
    listen(SettingCloseButton, &SettingPopup::settingPanelClose);

    SettingsStore& s = storedSettings();
    if (s.getInt(keys::IsFirstTime) != 1) {
        // First run: the defaults; the switches' scene look already shows them on.
        s.setInt(keys::IsFirstTime, 1);
        s.setInt(keys::Music, 1);
        s.setInt(keys::Volume, 1);
        s.setInt(keys::Vibration, 1);
        if (SoundManager* sm = SoundManager::instance().get()) {
            if (SoundChannel* c = sm->effectSource.get()) c->setVolume(1);
            if (SoundChannel* c = sm->loopSource.get()) c->setVolume(1);
        }
        setMusicVolume(1);
        return;
    }
    applyStored();
}

void SettingPopup::applyStored() {
    if (storedOn(keys::Volume)) {
        setEffectsVolume(1, false);
        setSprite(VolumeText, VolumeOn);
    } else {
        setEffectsVolume(0, false);
        setSprite(VolumeText, VolumeOff);
        moveKnob(VolumeBtnPosition, transformValue);
    }
    if (storedOn(keys::Music)) {
        setMusicVolume(1);
        setSprite(MusicText, MusicOn);
    } else {
        setMusicVolume(0);
        moveKnob(MusicBtnPosition, transformValue);
        setSprite(MusicText, MusicOff);
    }
    if (storedOn(keys::Vibration)) {
        setSprite(VibrationText, VibrationOn);
    } else {
        setSprite(VibrationText, VibrationOff);
        moveKnob(VibrationBtnPosition, transformValue);
    }
}

std::vector<SoundChannel*> SettingPopup::effectChannels(bool withBat) const {
    std::vector<SoundChannel*> out;
    SoundManager* sm = SoundManager::instance().get();
    if (!sm) return out;
    // The spare loop is never governed by the setting.
    const Ref<SoundChannel>* governed[] = {
        &sm->effectSource,      &sm->loopSource,          &sm->fireOtherloopSource,      &sm->owlOtherloopSource,
        &sm->tvOtherloopSource, &sm->windOtherloopSource, &sm->CreepyHandOtherloopSource};
    for (auto* r : governed)
        if (SoundChannel* c = r->get()) out.push_back(c);
    if (withBat)
        if (SoundChannel* c = sm->batOtherloopSource.get()) out.push_back(c);
    return out;
}

void SettingPopup::setEffectsVolume(float v, bool withBat) {
    for (SoundChannel* c : effectChannels(withBat)) c->setVolume(v);
    EffectChannels::apply(v > 0);
}

void SettingPopup::setMusicVolume(float v) {
    // Looked up each time: the music node is the one that survived from an earlier scene.
    if (SceneNode* bg = Engine::current().find("BgSound"))
        if (auto* ch = bg->getComponent<SoundChannel>()) ch->setVolume(v);
}

void SettingPopup::moveKnob(const Ref<SceneNode>& knob, float dx) {
    SceneNode* k = knob.get();
    if (!k) return;
    Vec3 p = k->localPosition();
    k->setLocalPosition({p.x + dx, p.y, 0});
}

void SettingPopup::settingPanelOpen() {
    GameManager& gm = GameManager::Instance();
    if (gm.ForUI) return;
    if (SceneNode* p = SettingPanelPopup.get()) p->setActive(true);
    if (UiButton* b = SettingCloseButton.get()) b->interactable = true;
    playShellSound(&SoundManager::buttonClick);
    gm.ForUI = true;
    Engine::current().setTimeScale(0);
}

void SettingPopup::settingPanelClose() {
    Engine::current().setTimeScale(1);
    playShellSound(&SoundManager::NormalButtonSound);
    GameManager& gm = GameManager::Instance();
    gm.ForUI = false;
    gm.HandlingInstrumentSounds = false;
    if (UiButton* b = SettingCloseButton.get()) b->interactable = false;
    if (SceneNode* p = SettingPanelPopup.get()) p->setActive(false);
}

void SettingPopup::VolumeBtn() {
    playShellSound(&SoundManager::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Volume) == 1) {
        s.setInt(keys::Volume, 0);
        moveKnob(VolumeBtnPosition, transformValue);
        setEffectsVolume(0, true);
        setSprite(VolumeText, VolumeOff);
    } else {
        s.setInt(keys::Volume, 1);
        moveKnob(VolumeBtnPosition, -transformValue);
        setEffectsVolume(1, true);
        setSprite(VolumeText, VolumeOn);
    }
}

void SettingPopup::MusicBtn() {
    playShellSound(&SoundManager::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Music) == 1) {
        s.setInt(keys::Music, 0);
        setMusicVolume(0);
        moveKnob(MusicBtnPosition, transformValue);
        setSprite(MusicText, MusicOff);
    } else {
        s.setInt(keys::Music, 1);
        setMusicVolume(1);
        moveKnob(MusicBtnPosition, -transformValue);
        setSprite(MusicText, MusicOn);
    }
}

void SettingPopup::VibrationBtn() {
    playShellSound(&SoundManager::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Vibration) == 1) {
        s.setInt(keys::Vibration, 0);
        moveKnob(VibrationBtnPosition, transformValue);
        setSprite(VibrationText, VibrationOff);
    } else {
        s.setInt(keys::Vibration, 1);
        // A little buzz shows what the switch now does.
        Engine::current().system<Services>().device().vibrate();
        moveKnob(VibrationBtnPosition, -transformValue);
        setSprite(VibrationText, VibrationOn);
    }
}

void SettingPopup::HomeBtn() {
    playShellSound(&SoundManager::NormalButtonSound);
    // Time runs again first, or the wait below would never end.
    Engine::current().setTimeScale(1);
    GameManager::Instance().ForUI = false;
    invoke("waitingforSound", kHomeWaitSeconds);
}

void SettingPopup::waitingforSound() {
    GameManager::Instance().ForUI = false;
    LoadingMenuScene::GoTo("MainMenu");
}

void SettingPopup::BackBtnPress() {
    playShellSound(&SoundManager::buttonClick);
    GameManager::Instance().ForUI = false;
    // Pressed from the open panel, the paused time would carry into the next scene.
    Engine::current().setTimeScale(1);
    // Where the back key leads: a game's back goes to the room that opened it.
    if (auto* back = Engine::current().findObjectOfType<BackButtonScript>()) return back->GoBack();
    SceneLoader::load(1);
}

bool SettingPopup::panelOpen() const {
    SceneNode* p = SettingPanelPopup.get();
    return p && p->activeSelf();
}

void SettingPopup::update() {
    if (panelOpen()) BackKey::take();  // the panel is in front: the key closes it
}

BOO_COMPONENT(SettingPopup,
              (transformValue, SettingPanelPopup, SettingOpenButton, SettingCloseButton, exityes, VolumeButton,
               VolumeText, VolumeOn, VolumeOff, VolumeBtnPosition, MusicButton, MusicText, MusicOn, MusicOff,
               MusicBtnPosition, VibrationButton, VibrationText, VibrationOn, VibrationOff, VibrationBtnPosition),
              (settingPanelOpen, settingPanelClose, VolumeBtn, MusicBtn, VibrationBtn, HomeBtn, waitingforSound,
               BackBtnPress))

}  // namespace boo
