// The settings popup as scenes carry it (the game's prefab) with the stored keys in
// a file of the test's own: first and later runs, the switches, pausing, home and
// back, and the file surviving a restart or being found broken.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/sound_channel.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/file_io.hpp"
#include "room/settings_keys.hpp"
#include "shell/setting_popup.hpp"
#include "shell_world.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

// The switches and buttons are named relative to this card through part().
constexpr const char* kCard = "SettingsPopup/Panel/Card/";

/// A room with the sound manager, the music node and the settings popup.
struct SettingsRoom : ShellWorld {
    // These three are filled in by the constructor once the prefabs exist. They point into the
    // running scene and are not to be used after a test has left it.
    SettingPopup* popup = nullptr;
    SoundManager* sm = nullptr;
    SoundChannel* music = nullptr;

    /// `before` runs once the prefabs are in place and before their first frame.
    explicit SettingsRoom(const std::filesystem::path& data, const std::function<void(SettingsRoom&)>& before = {})
        : ShellWorld(test::gameScenes(), data) {
        // Prefabs come from the game's own folder, so this loop has to run before the scene folder
        // is switched below. EXPECT is used because the ASSERT macros return from the function,
        // which a constructor does not allow.
        for (const char* p : {"prefabs/SoundManager", "prefabs/BgSound", "prefabs/ui/SettingsPopup"}) {
            SceneErrors errors;
            EXPECT_NE(loader().instantiatePrefab(p, nullptr, &errors), nullptr) << p;
        }
        popup = engine.findObjectOfType<SettingPopup>();
        sm = SoundManager::instance().get();
        music = engine.find("BgSound")->getComponent<SoundChannel>();
        // Navigation goes to the fixture list (the game's order, every scene present).
        loader().setSceneDir(test::fixtureScenes());
        // The popup reads the settings and sets the volumes in its first frame. Stored values and
        // starting volumes have to be in place before that, or they would come too late to be
        // seen.
        if (before) before(*this);
        frames();
    }
    SceneNode& part(const std::string& path) {
        SceneNode* n = node(std::string(kCard) + path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    float knobX(const std::string& row) { return part(row + "/Switch/Knob").localPosition().x; }
    // The path of the picture tells whether the switch is drawn on or off. A switch with no
    // picture gives an empty string, which fails the comparison and does not crash the test.
    std::string indicator(const std::string& row) {
        const Sprite* s = part(row + "/Switch").getComponent<UiImage>()->sprite;
        return s ? s->path : "";
    }
    void open() { tap(*node("SettingsPopup/SettingButton")); }
    float volume(const Ref<SoundChannel>& c) { return c->volume; }
    // Makes the store look as an earlier run left it. IsFirstTime is 1 after the defaults have
    // been written, so here 1 means that the first run is over.
    void storeRun(int volume, int music, int vibration) {
        settings().setInt(keys::IsFirstTime, 1);
        settings().setInt(keys::Volume, volume);
        settings().setInt(keys::Music, music);
        settings().setInt(keys::Vibration, vibration);
    }
    // The music channel sits on its own node and is not among the manager's channels, so it is set
    // separately.
    void setAllVolumes(float v) {
        for (SoundChannel* c : sm->channels()) c->setVolume(v);
        music->setVolume(v);
    }
};

// On is at 60 and off at -60: a switch moves its knob by 120.
constexpr float kOnX = 60, kOffX = 60 - 120;  // the prefab's knob place and its transformValue

TEST(SettingsPopup, FirstRunWritesTheDefaultsAndKeepsTheSwitchesAsDrawn) {
    // The volumes start at 0.3 and not at 1, so a channel that reads 1 afterwards was set by the
    // popup, and one that still reads 0.3 was left alone.
    SettingsRoom r(test::testDataDir(), [](SettingsRoom& r) { r.setAllVolumes(0.3f); });
    for (auto key : {keys::IsFirstTime, keys::Volume, keys::Music, keys::Vibration})
        EXPECT_EQ(r.settings().getInt(key), 1) << key;
    // The first run writes four keys. This one stays absent, which is not the same as being stored
    // as 0.
    EXPECT_FALSE(r.settings().hasKey(keys::Privacy));
    EXPECT_FLOAT_EQ(r.volume(r.sm->effectSource), 1);
    EXPECT_FLOAT_EQ(r.volume(r.sm->loopSource), 1);
    EXPECT_FLOAT_EQ(r.music->volume, 1);
    EXPECT_FLOAT_EQ(r.volume(r.sm->fireOtherloopSource), 0.3f) << "the other loops keep their scene volume";
    for (const char* row : {"SoundRow", "MusicRow", "VibrationRow"}) {
        EXPECT_FLOAT_EQ(r.knobX(row), kOnX) << row;
        EXPECT_EQ(r.indicator(row), "sprites/ui/switch_on") << row;
    }
    EXPECT_FALSE(r.node("SettingsPopup/Panel")->activeSelf());
    // Close cannot be pressed while the panel is hidden; opening the popup enables it.
    EXPECT_FALSE(r.part("Close").getComponent<UiButton>()->interactable);
}

TEST(SettingsPopup, ALaterRunAppliesWhatWasStoredAndAnythingButOneIsOff) {
    // Sound and vibration get the value under test while music stays at 1, so each pass shows
    // switches that are off next to one that is on.
    for (int stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        SettingsRoom r(test::testDataDir(), [stored](SettingsRoom& r) {
            r.storeRun(stored, 1, stored);
            // Half volume is neither on nor off: 0 or 1 below was set from the store, and 0.5
            // means nobody touched the channel.
            r.setAllVolumes(0.5f);
        });
        for (auto* c : {&r.sm->effectSource, &r.sm->loopSource, &r.sm->fireOtherloopSource, &r.sm->owlOtherloopSource,
                        &r.sm->tvOtherloopSource, &r.sm->windOtherloopSource, &r.sm->CreepyHandOtherloopSource})
            EXPECT_FLOAT_EQ(r.volume(*c), 0) << (*c)->node().name();
        EXPECT_FLOAT_EQ(r.volume(r.sm->batOtherloopSource), 0.5f) << "only the switch sets the bat loop";
        EXPECT_FLOAT_EQ(r.volume(r.sm->OtherloopSource), 0.5f) << "the spare loop is never set";
        EXPECT_FLOAT_EQ(r.knobX("SoundRow"), kOffX);
        EXPECT_EQ(r.indicator("SoundRow"), "sprites/ui/switch_off");
        EXPECT_FLOAT_EQ(r.knobX("MusicRow"), kOnX) << "music is on: its knob stays";
        EXPECT_FLOAT_EQ(r.music->volume, 1);
        EXPECT_FLOAT_EQ(r.knobX("VibrationRow"), kOffX);
        EXPECT_EQ(r.indicator("VibrationRow"), "sprites/ui/switch_off");
        // A stored 2 or -1 counts as off but is not tidied up to 0. Only a tap on the switch
        // writes the key.
        EXPECT_EQ(r.settings().getInt(keys::Volume), stored) << "reading changes nothing";
    }
}

TEST(SettingsPopup, ASwitchToggledTwiceIsBackWhereItWas) {
    struct Switch {
        const char* row;
        std::string_view key;
    };
    // Each switch gets a room with an emptied data folder, so all of them begin as a first run:
    // stored 1 and knob at 60. The first tap gives 0 and -60, the second 1 and 60 again.
    for (const Switch& s :
         {Switch{"SoundRow", keys::Volume}, Switch{"MusicRow", keys::Music}, Switch{"VibrationRow", keys::Vibration}}) {
        SCOPED_TRACE(s.row);
        SettingsRoom r(test::testDataDir());
        // Opening sets the time scale to 0, so the knob, the picture and the stored value all have
        // to change without game time passing.
        r.open();
        float x0 = r.knobX(s.row);
        r.tap(r.part(std::string(s.row) + "/Switch"));
        EXPECT_EQ(r.settings().getInt(s.key), 0);
        EXPECT_FLOAT_EQ(r.knobX(s.row), x0 - 120);
        EXPECT_EQ(r.indicator(s.row), "sprites/ui/switch_off");
        r.tap(r.part(std::string(s.row) + "/Switch"));
        EXPECT_EQ(r.settings().getInt(s.key), 1);
        EXPECT_FLOAT_EQ(r.knobX(s.row), x0);
        EXPECT_EQ(r.indicator(s.row), "sprites/ui/switch_on");
        // The move is along x only and must not leave the knob in front of or behind the switch.
        EXPECT_EQ(r.part(std::string(s.row) + "/Switch/Knob").localPosition().z, 0);
    }
}

TEST(SettingsPopup, TheSoundAndMusicSwitchesActAtOnce) {
    SettingsRoom r(test::testDataDir());
    // The spare loop gets a volume of its own, so the loop below can tell that the switch skipped
    // it while all other channels went to 0.
    r.sm->OtherloopSource->setVolume(0.4f);
    r.open();
    r.tap(r.part("SoundRow/Switch"));
    for (SoundChannel* c : r.sm->channels())
        EXPECT_FLOAT_EQ(c->volume, c == r.sm->OtherloopSource.get() ? 0.4f : 0) << c->node().name();
    r.tap(r.part("MusicRow/Switch"));
    EXPECT_FLOAT_EQ(r.music->volume, 0) << "the music is silent at once";
    r.tap(r.part("MusicRow/Switch"));
    EXPECT_FLOAT_EQ(r.music->volume, 1);
    r.tap(r.part("SoundRow/Switch"));
    // Switching on brings the bat loop to 1 as well. Reading the stored value at the start leaves
    // that channel out, so the two paths cover different channels.
    EXPECT_FLOAT_EQ(r.sm->batOtherloopSource->volume, 1);
}

TEST(SettingsPopup, VibrationBuzzesOnceWhenTurnedOnAndNotWhenTurnedOff) {
    SettingsRoom r(test::testDataDir());
    r.open();
    // A first run stores vibration as 1, so the first tap turns it off and the second turns it on.
    r.tap(r.part("VibrationRow/Switch"));
    EXPECT_EQ(r.device().vibrations, 0);
    r.tap(r.part("VibrationRow/Switch"));
    EXPECT_EQ(r.device().vibrations, 1);
}

TEST(SettingsPopup, OpenPausesTheGameAndHoldsWorldInputUntilClosed) {
    SettingsRoom r(test::testDataDir());
    UiButton* close = r.part("Close").getComponent<UiButton>();
    r.open();
    EXPECT_TRUE(r.node("SettingsPopup/Panel")->activeSelf());
    EXPECT_EQ(r.engine.timeScale(), 0);
    EXPECT_TRUE(GameManager::Instance().ForUI);
    EXPECT_TRUE(close->interactable);
    // Set by hand while the popup is open, to show that closing clears this flag along with ForUI.
    GameManager::Instance().HandlingInstrumentSounds = true;
    r.tap(r.part("Close"));
    EXPECT_FALSE(r.node("SettingsPopup/Panel")->activeSelf());
    EXPECT_EQ(r.engine.timeScale(), 1);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(GameManager::Instance().HandlingInstrumentSounds);
    EXPECT_FALSE(close->interactable);

    // With the flag already taken the tap on the settings button is ignored: no panel, and time
    // keeps running. Otherwise closing this popup would clear a flag that another one still needs.
    GameManager::Instance().ForUI = true;  // another popup is in front
    r.open();
    EXPECT_FALSE(r.node("SettingsPopup/Panel")->activeSelf());
    EXPECT_EQ(r.engine.timeScale(), 1);
}

TEST(SettingsPopup, HomeRestoresTimeAtOnceAndGoesToTheMenuThroughTheLoadingMenu) {
    SettingsRoom r(test::testDataDir());
    r.open();
    ASSERT_EQ(r.engine.timeScale(), 0);
    r.tap(r.part("Home"));
    EXPECT_EQ(r.engine.timeScale(), 1) << "restored before the wait, so the wait can end";
    EXPECT_FALSE(GameManager::Instance().ForUI);
    // The wait before the load ends between 0.2 s and 0.3 s. It runs on game time, which is why
    // the scale has to be 1 before it begins.
    r.seconds(0.2f);
    EXPECT_NE(r.sceneName(), "LoadingMenu");
    r.seconds(0.1f);
    EXPECT_EQ(r.sceneName(), "LoadingMenu");
    // The loading menu is only a stop on the way, and the final target is kept here until its 6 s
    // bar is full.
    EXPECT_EQ(LoadingMenuScene::sceneName(), "MainMenu");
    r.seconds(6.1f);
    EXPECT_EQ(r.sceneName(), "MainMenu");
}

TEST(SettingsPopup, BackLoadsTheFirstRoomDirectlyAndDoesNotLeaveTheGamePaused) {
    SettingsRoom r(test::testDataDir());
    r.open();
    r.tap(r.part("Back"));
    // Checked straight after the tap: there is no wait and no loading screen on this way out,
    // unlike Home.
    EXPECT_EQ(r.sceneName(), "HouseOutDoor") << "build index 1";
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_EQ(r.engine.timeScale(), 1);
}

TEST(StoredSettings, SurviveARestartOfTheProcess) {
    // Taken once and shared by both rooms. testDataDir() empties the folder on each call, so a
    // second call would wipe what the first room stored.
    auto data = test::testDataDir();
    {
        SettingsRoom first(data);
        first.open();
        first.tap(first.part("SoundRow/Switch"));
        first.tap(first.part("MusicRow/Switch"));
    }
    // The first room is gone by now, so these values can only have come from the file. The
    // untouched vibration switch is still at its default of 1.
    SettingsRoom again(data);
    EXPECT_EQ(again.settings().getInt(keys::IsFirstTime), 1);
    EXPECT_EQ(again.settings().getInt(keys::Volume), 0);
    EXPECT_EQ(again.settings().getInt(keys::Music), 0);
    EXPECT_EQ(again.settings().getInt(keys::Vibration), 1);
    EXPECT_FLOAT_EQ(again.sm->effectSource->volume, 0);
    EXPECT_FLOAT_EQ(again.music->volume, 0);
    EXPECT_FLOAT_EQ(again.knobX("SoundRow"), kOffX);
    EXPECT_FLOAT_EQ(again.knobX("MusicRow"), kOffX);
    EXPECT_FLOAT_EQ(again.knobX("VibrationRow"), kOnX);
}

TEST(StoredSettings, ABrokenFileIsSetAsideAndTheDefaultsStartAfresh) {
    // The inner scopes set the order: the stream is closed before the room reads the file, and the
    // room is gone before the file is read back.
    auto data = test::testDataDir();
    {
        std::ofstream f(data / "settings.json");
        f << "{\"IsFirstTime\": 1, \"Volume\": 0,";  // torn mid-write
    }
    {
        SettingsRoom r(data);
        EXPECT_FALSE(r.settings().movedAside().empty()) << "nothing is lost";
        // The torn text said 0, so a 1 shows that nothing was picked out of the broken file and
        // the defaults were written.
        EXPECT_EQ(r.settings().getInt(keys::Volume), 1) << "a first run";
        EXPECT_FLOAT_EQ(r.sm->effectSource->volume, 1);
        r.settings().setInt(keys::Volume, 0);
    }
    std::string text, err;
    ASSERT_TRUE(readTextFile(data / "settings.json", text, err, 1 << 16)) << err;
    // The whole file must parse, so the new contents replaced the torn text and were not added to
    // it.
    EXPECT_TRUE(Json::accept(text));
    SettingsRoom later(data);
    // A sound file is not moved aside, and its stored 0 puts the knob at -60.
    EXPECT_TRUE(later.settings().movedAside().empty());
    EXPECT_FLOAT_EQ(later.knobX("SoundRow"), kOffX) << "the rewritten file is read as a later run";
}

}  // namespace
