/*
 * Runs the settings panel and keeps three things in step for each sound or vibration switch: the
 * stored number, what it governs, and the look of knob and label. At start the buttons are wired,
 * then either first-run defaults are written or the stored values applied; after that each tap
 * flips one stored value. Knobs move relative to where they stand, so a value and its knob must
 * change together. Opening the panel stops time and raises ForUI, and the close, home and back
 * paths each undo both.
 */
#include "shell/setting_popup.hpp"

#include <algorithm>

#include "platform/audio/sound_channel.hpp"
#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/house_save.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/device.hpp"
#include "room/game_manager.hpp"
#include "room/game_state.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"
#include "shell/back_button_script.hpp"
#include "shell/back_key.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/loading_menu_scene.hpp"

namespace boo {

namespace {
// Only the image may be missing; a null sprite is assigned as it is.
void setSprite(const Ref<UiImage>& img, const Sprite* s) {
    if (UiImage* i = img.get()) i->sprite = s;
}
}  // namespace

void SettingPopup::start() {
    BackKey::watch();
    gameState().settingsPanel = def_.SettingPanelPopup;
    if (SceneNode* p = def_.SettingPanelPopup.get()) p->setActive(false);
    // Dead until settingPanelOpen enables it, and dead again after each close.
    if (UiButton* b = def_.SettingCloseButton.get()) b->interactable = false;
    // Captures the script and the member pointer by value; the button reference is needed only
    // during this call. Unwired buttons are skipped, so a scene may offer just some of the
    // controls.
    auto listen = [this](const Ref<UiButton>& b, void (SettingPopup::*op)()) {
        if (UiButton* p = b.get()) p->addListener([this, op] { (this->*op)(); });
    };
    listen(def_.MusicButton, &SettingPopup::MusicBtn);
    listen(def_.VolumeButton, &SettingPopup::VolumeBtn);
    listen(def_.VibrationButton, &SettingPopup::VibrationBtn);
    listen(def_.exityes, &SettingPopup::HomeBtn);
    listen(def_.SettingOpenButton, &SettingPopup::settingPanelOpen);
    listen(def_.SettingCloseButton, &SettingPopup::settingPanelClose);
    listen(def_.GrownUpButton, &SettingPopup::GrownUpBtn);
    listen(def_.RememberButton, &SettingPopup::RememberBtn);
    listen(def_.NewHouseButton, &SettingPopup::NewHouseBtn);
    // Puts the child rows on show and the section away, however the scene was saved.
    showGrownUps(false);
    // Without a gate the grown-ups' corner would open for anyone: it is not offered.
    if (UiButton* b = def_.GrownUpButton.get(); b && !GrownUpGate::instance().get()) b->node().setActive(false);
    // The house switch reads like the others; missing means on.
    if (HouseSave::remembering(storedSettings()) == false) {
        // Done before the first-run return below, so this switch is right on both paths. The label
        // borrows the sound switch's sprites.
        setSprite(def_.RememberText, def_.VolumeOff);
        moveKnob(def_.RememberBtnPosition, def_.transformValue);
    }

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

// Must run once only, on knobs still at their on place: just the off branches move a knob. With
// the default 50, a second call would put an off knob 100 from its on place.
void SettingPopup::applyStored() {
    if (storedOn(keys::Volume)) {
        setEffectsVolume(1, false);
        setSprite(def_.VolumeText, def_.VolumeOn);
    } else {
        setEffectsVolume(0, false);
        setSprite(def_.VolumeText, def_.VolumeOff);
        moveKnob(def_.VolumeBtnPosition, def_.transformValue);
    }
    if (storedOn(keys::Music)) {
        setMusicVolume(1);
        setSprite(def_.MusicText, def_.MusicOn);
    } else {
        setMusicVolume(0);
        moveKnob(def_.MusicBtnPosition, def_.transformValue);
        setSprite(def_.MusicText, def_.MusicOff);
    }
    if (storedOn(keys::Vibration)) {
        setSprite(def_.VibrationText, def_.VibrationOn);
    } else {
        setSprite(def_.VibrationText, def_.VibrationOff);
        moveKnob(def_.VibrationBtnPosition, def_.transformValue);
    }
}

// Gathers the channels that exist right now; unwired ones are left out, and without a sound
// manager the list is empty. Callers use the pointers at once and do not keep them.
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

// Callers pass 0 or 1. The same call also tells EffectChannels whether effects are on: 1 gives
// true, 0 gives false.
void SettingPopup::setEffectsVolume(float v, bool withBat) {
    for (SoundChannel* c : effectChannels(withBat)) c->setVolume(v);
    EffectChannels::apply(v > 0);
}

void SettingPopup::setMusicVolume(float v) {
    // Looked up each time: the music node is the one that survived from an earlier scene.
    if (SceneNode* bg = Engine::current().find("BgSound"))
        if (auto* ch = bg->getComponent<SoundChannel>()) ch->setVolume(v);
}

// Shifts by `dx` from the present place, not to a fixed one. With the default 50, a knob at x 20
// goes to 70 for off, and -50 brings it back to 20. y is kept and z becomes 0.
void SettingPopup::moveKnob(const Ref<SceneNode>& knob, float dx) {
    SceneNode* k = knob.get();
    if (!k) return;
    Vec3 p = k->localPosition();
    k->setLocalPosition({p.x + dx, p.y, 0});
}

void SettingPopup::settingPanelOpen() {
    GameManager& gm = GameManager::Instance();
    // Something else already holds the screen, or this panel is open. As it opens only when the
    // flag is false, closing can write false without having saved the old value.
    if (gm.ForUI) return;
    if (SceneNode* p = def_.SettingPanelPopup.get()) p->setActive(true);
    if (UiButton* b = def_.SettingCloseButton.get()) b->interactable = true;
    playShellSound(&SoundManagerDef::buttonClick);
    gm.ForUI = true;
    // Each way out of the panel has to set this back to 1: settingPanelClose, HomeBtn and
    // BackBtnPress do.
    Engine::current().setTimeScale(0);
}

void SettingPopup::settingPanelClose() {
    // The next opening then begins with the child rows, and the gate has to be asked again.
    showGrownUps(false);
    Engine::current().setTimeScale(1);
    playShellSound(&SoundManagerDef::NormalButtonSound);
    GameManager& gm = GameManager::Instance();
    gm.ForUI = false;
    gm.HandlingInstrumentSounds = false;
    if (UiButton* b = def_.SettingCloseButton.get()) b->interactable = false;
    if (SceneNode* p = def_.SettingPanelPopup.get()) p->setActive(false);
}

// The stored value picks the branch: 1 turns effects off, anything else turns them on. From 1, a
// tap stores 0, shifts the knob by +50 (the default), silences the channels and swaps the label;
// the next tap reverses all four. Unlike at start, the bat loop is included.
void SettingPopup::VolumeBtn() {
    playShellSound(&SoundManagerDef::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Volume) == 1) {
        s.setInt(keys::Volume, 0);
        moveKnob(def_.VolumeBtnPosition, def_.transformValue);
        setEffectsVolume(0, true);
        setSprite(def_.VolumeText, def_.VolumeOff);
    } else {
        s.setInt(keys::Volume, 1);
        moveKnob(def_.VolumeBtnPosition, -def_.transformValue);
        setEffectsVolume(1, true);
        setSprite(def_.VolumeText, def_.VolumeOn);
    }
}

// Works like VolumeBtn, but the volume goes to the single background music node.
void SettingPopup::MusicBtn() {
    playShellSound(&SoundManagerDef::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Music) == 1) {
        s.setInt(keys::Music, 0);
        setMusicVolume(0);
        moveKnob(def_.MusicBtnPosition, def_.transformValue);
        setSprite(def_.MusicText, def_.MusicOff);
    } else {
        s.setInt(keys::Music, 1);
        setMusicVolume(1);
        moveKnob(def_.MusicBtnPosition, -def_.transformValue);
        setSprite(def_.MusicText, def_.MusicOn);
    }
}

// No channel to set here: the switch only stores its value and updates its look.
void SettingPopup::VibrationBtn() {
    playShellSound(&SoundManagerDef::buttonClick);
    SettingsStore& s = storedSettings();
    if (s.getInt(keys::Vibration) == 1) {
        s.setInt(keys::Vibration, 0);
        moveKnob(def_.VibrationBtnPosition, def_.transformValue);
        setSprite(def_.VibrationText, def_.VibrationOff);
    } else {
        s.setInt(keys::Vibration, 1);
        // A little buzz shows what the switch now does.
        Engine::current().system<Services>().device().vibrate();
        moveKnob(def_.VibrationBtnPosition, -def_.transformValue);
        setSprite(def_.VibrationText, def_.VibrationOn);
    }
}

void SettingPopup::HomeBtn() {
    playShellSound(&SoundManagerDef::NormalButtonSound);
    // Time runs again first, or the wait below would never end.
    Engine::current().setTimeScale(1);
    GameManager::Instance().ForUI = false;
    // The delay gives the button sound time before the scene goes. The method is found by its
    // name, so this string must match the op registered below.
    invoke("waitingforSound", kHomeWaitSeconds);
}

void SettingPopup::waitingforSound() {
    // HomeBtn cleared this already, but the game has run for a quarter second since and the flag
    // may have been raised again.
    GameManager::Instance().ForUI = false;
    LoadingMenuScene::GoTo("MainMenu");
}

void SettingPopup::BackBtnPress() {
    playShellSound(&SoundManagerDef::buttonClick);
    GameManager::Instance().ForUI = false;
    // Pressed from the open panel, the paused time would carry into the next scene.
    Engine::current().setTimeScale(1);
    // Where the back key leads: a game's back goes to the room that opened it.
    if (auto* back = Engine::current().findObjectOfType<BackButtonScript>()) return back->GoBack();
    // Only for a scene without a BackButtonScript.
    SceneLoader::load(1);
}

void SettingPopup::GrownUpBtn() {
    playShellSound(&SoundManagerDef::buttonClick);
    // The gate answers later, when this popup may be gone; the reference then yields null and
    // nothing is touched.
    Ref<SettingPopup> self(this);
    GrownUpGate::Ask([self] {
        // If the panel was closed meanwhile, showing the section now would leave it waiting at the
        // next opening, with no gate asked.
        if (SettingPopup* p = self.get(); p && p->panelOpen()) p->showGrownUps(true);
    });
}

// Section and child rows are always set to opposite states. The corner's button is dead while the
// section shows, so the gate is not asked a second time.
void SettingPopup::showGrownUps(bool on) {
    if (SceneNode* s = def_.GrownUpSection.get()) s->setActive(on);
    for (const Ref<SceneNode>& r : def_.ChildRows)
        if (SceneNode* n = r.get()) n->setActive(!on);
    if (UiButton* b = def_.GrownUpButton.get()) b->interactable = !on;
}

// Also the guard for the two house actions below: they do nothing unless the section is on show.
// It reads the section's own active state, and an unwired section counts as not shown.
bool SettingPopup::grownUpsShown() const {
    SceneNode* s = def_.GrownUpSection.get();
    return s && s->activeSelf();
}

// Only stores the choice and updates the switch; no room is saved or forgotten here.
void SettingPopup::RememberBtn() {
    if (!grownUpsShown()) return;
    playShellSound(&SoundManagerDef::buttonClick);
    SettingsStore& s = storedSettings();
    if (HouseSave::remembering(s)) {
        s.setInt(HouseSave::kSettingKey, 0);
        moveKnob(def_.RememberBtnPosition, def_.transformValue);
        setSprite(def_.RememberText, def_.VolumeOff);
    } else {
        s.setInt(HouseSave::kSettingKey, 1);
        moveKnob(def_.RememberBtnPosition, -def_.transformValue);
        setSprite(def_.RememberText, def_.VolumeOn);
    }
}

void SettingPopup::NewHouseBtn() {
    // `newHouseDone_` is not reset in this script, so one popup starts at most one new house.
    if (!grownUpsShown() || newHouseDone_) return;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    if (auto* house = Engine::current().findSystem<HouseSave>()) house->newHouse();
    newHouseDone_ = true;
    if (UiText* t = def_.NewHouseText.get()) t->text = "A new house is ready";
    if (UiButton* b = def_.NewHouseButton.get()) b->interactable = false;
}

// An unwired panel counts as closed. GrownUpBtn and update both rely on this.
bool SettingPopup::panelOpen() const {
    SceneNode* p = def_.SettingPanelPopup.get();
    return p && p->activeSelf();
}

void SettingPopup::update() {
    if (panelOpen()) BackKey::take();  // the panel is in front: the key closes it
}

BOO_SCRIPT(SettingPopup, s) {
    s.field("transformValue", &SettingPopupDef::transformValue);
    s.field("SettingPanelPopup", &SettingPopupDef::SettingPanelPopup);
    s.field("SettingOpenButton", &SettingPopupDef::SettingOpenButton);
    s.field("SettingCloseButton", &SettingPopupDef::SettingCloseButton);
    s.field("exityes", &SettingPopupDef::exityes);
    s.field("VolumeButton", &SettingPopupDef::VolumeButton);
    s.field("VolumeText", &SettingPopupDef::VolumeText);
    s.field("VolumeOn", &SettingPopupDef::VolumeOn);
    s.field("VolumeOff", &SettingPopupDef::VolumeOff);
    s.field("VolumeBtnPosition", &SettingPopupDef::VolumeBtnPosition);
    s.field("MusicButton", &SettingPopupDef::MusicButton);
    s.field("MusicText", &SettingPopupDef::MusicText);
    s.field("MusicOn", &SettingPopupDef::MusicOn);
    s.field("MusicOff", &SettingPopupDef::MusicOff);
    s.field("MusicBtnPosition", &SettingPopupDef::MusicBtnPosition);
    s.field("VibrationButton", &SettingPopupDef::VibrationButton);
    s.field("VibrationText", &SettingPopupDef::VibrationText);
    s.field("VibrationOn", &SettingPopupDef::VibrationOn);
    s.field("VibrationOff", &SettingPopupDef::VibrationOff);
    s.field("VibrationBtnPosition", &SettingPopupDef::VibrationBtnPosition);
    s.field("GrownUpButton", &SettingPopupDef::GrownUpButton);
    s.field("GrownUpSection", &SettingPopupDef::GrownUpSection);
    s.field("ChildRows", &SettingPopupDef::ChildRows);
    s.field("RememberButton", &SettingPopupDef::RememberButton);
    s.field("RememberText", &SettingPopupDef::RememberText);
    s.field("RememberBtnPosition", &SettingPopupDef::RememberBtnPosition);
    s.field("NewHouseButton", &SettingPopupDef::NewHouseButton);
    s.field("NewHouseText", &SettingPopupDef::NewHouseText);
    s.op("settingPanelOpen", &SettingPopup::settingPanelOpen);
    s.op("settingPanelClose", &SettingPopup::settingPanelClose);
    s.op("VolumeBtn", &SettingPopup::VolumeBtn);
    s.op("MusicBtn", &SettingPopup::MusicBtn);
    s.op("VibrationBtn", &SettingPopup::VibrationBtn);
    s.op("HomeBtn", &SettingPopup::HomeBtn);
    // HomeBtn's delayed call uses this name; rename both together.
    s.op("waitingforSound", &SettingPopup::waitingforSound);
    s.op("BackBtnPress", &SettingPopup::BackBtnPress);
    s.op("GrownUpBtn", &SettingPopup::GrownUpBtn);
    s.op("RememberBtn", &SettingPopup::RememberBtn);
    s.op("NewHouseBtn", &SettingPopup::NewHouseBtn);
}

}  // namespace boo
