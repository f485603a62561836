// Lamps, the radio and picture frames in the real rooms, and the switch rules a
// built room shows best (bursts, hiding and showing).

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/ui/ui.hpp"
#include "props/state_changer_object.hpp"
#include "props/switcher_object.hpp"
#include "shell/setting_popup.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

// Taps lamps, a radio, a picture frame and hand-built props, then checks the nodes, sprites,
// channels and recorded plays that result. Tests that depend on sound settings hand storeSound to
// the room's constructor as a callback. Taps go through screen points, so the camera is first
// moved to a prop that may be out of view. Props built in code get their fields filled in before
// the first frame runs. The closing tests tap nothing and ask the data checks about scene contents
// instead.
constexpr const char* kToyLamp = "Room/ToyRoom/WallLampLeft";
constexpr const char* kPendant = "Room/Kitchen/PendantLampLeft";

// Both switches are stored as 0 or 1. Callers pass this to the room as a callback instead of
// calling it first, so it runs as part of the room's construction.
void storeSound(int volume, int music) {
    SettingsStore& s = storedSettings();
    s.setInt(keys::IsFirstTime, 1);
    s.setInt(keys::Volume, volume);
    s.setInt(keys::Music, music);
}

}  // namespace

TEST(Lamps, ATapSwitchesTheLightOffAndOnWithAClickThatFollowsTheSoundSettings) {
    struct Case {
        int volume, music;
        bool click;
    };
    // The one-shot click is the lamp's own: the sound-effects switch mutes its channel,
    // and it plays only while the music setting is on, as the lamps always did.
    for (Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " music " << c.music);
        // Each case builds its own room, because a play that was recorded once stays on record and
        // would answer for the next case too.
        RealRoom k("ToyandKitchenScene", RealRoom::sized(), [&] { storeSound(c.volume, c.music); });
        SceneNode& lamp = k.at(kPendant);
        SceneNode& glow = k.at(std::string(kPendant) + "/Glow");
        SceneNode& shade = k.at(std::string(kPendant) + "/ShadeOn");
        auto& sw = k.script<SwitcherObject>(kPendant);
        ASSERT_TRUE(sw.isOn()) << "the lamps start lit";
        k.lookAt(lamp.position().x);

        k.tap(lamp);
        EXPECT_FALSE(sw.isOn());
        EXPECT_FALSE(glow.activeSelf());
        EXPECT_FALSE(shade.activeSelf());
        // Asked between the two taps, so the click has to come from switching off. After the
        // second tap the record could no longer tell which tap made the sound.
        EXPECT_EQ(k.heard("tk_lamp_on"), c.click);
        EXPECT_FALSE(CameraController::stop()) << "the lift lets the room slide again";

        k.tap(lamp);
        EXPECT_TRUE(sw.isOn());
        EXPECT_TRUE(glow.activeSelf());
    }
}

TEST(Lamps, ATapOnTheSettingsGearOverALampOpensTheSettingsAndLeavesTheLampAlone) {
    RealRoom k;
    // A fixed screen pixel, so it holds only for this screen layout; the assertion that follows
    // stops the test if no UI lies there.
    Vec2 gear{1530, 650};
    ASSERT_TRUE(Engine::current().system<Ui>().isPointerOver(gear)) << "the gear is at the top right";
    SceneNode& lamp = k.at(kToyLamp);
    // The lamp is brought to the gear: the gear's pixel is turned into a world point, and only its
    // x and y are kept so the lamp sits at z 0.
    Vec3 under = Camera::main()->screenToWorld({gear.x, gear.y, 0});
    lamp.setPosition({under.x, under.y, 0});
    k.frames();
    auto& sw = k.script<SwitcherObject>(kToyLamp);
    // Proves that the same point hits both the gear and the lamp. Without it, the lamp could stay
    // lit merely because the press missed it.
    ASSERT_TRUE(lamp.getComponent<CollisionShape>()->tapBoundsContain({under.x, under.y}));

    // Pressed by raw pixel, since the gear is found by screen position while tap works from nodes
    // or world points.
    k.press(gear);
    k.release(gear);
    EXPECT_TRUE(sw.isOn());
    EXPECT_TRUE(GameManager::Instance().ForUI) << "the gear opened the settings";
    // With the panel open, a tap on the lamp itself does nothing either.
    Vec3 free = RealRoom::centreOf(k.at(kPendant));
    k.lookAt(free.x);
    // This lamp was not moved under the gear, so here it is the open panel that has to keep the
    // tap from it.
    k.tap(free);
    EXPECT_TRUE(k.script<SwitcherObject>(kPendant).isOn());
}

TEST(Lamps, AToyHeldOverALampIsNotATapOnIt) {
    RealRoom k;
    SceneNode& glass = k.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    SceneNode& lamp = k.at(kPendant);
    k.lookAt(lamp.position().x);
    Vec3 from = RealRoom::centreOf(glass);
    k.pressAt(from);
    // The glass must really be in the finger, or the drag and the lift over the lamp would prove
    // nothing about held toys.
    ASSERT_EQ(ItemMover::selectedItem().get(), &glass);
    k.dragAlong(from, RealRoom::centreOf(lamp));
    // Checked once while the glass hovers over the lamp and again a second after the lift, so
    // neither the drag nor the drop may toggle it.
    EXPECT_TRUE(k.script<SwitcherObject>(kPendant).isOn());
    k.liftAt(RealRoom::centreOf(lamp));
    k.seconds(1);
    EXPECT_TRUE(k.script<SwitcherObject>(kPendant).isOn());
}

TEST(Lamps, WashroomLampsClickAndDim) {
    RealRoom w("WashroomScene");
    const char* path = "Room/WallLampDoor";
    SceneNode& lamp = w.at(path);
    SceneNode& glow = w.at(std::string(path) + "/LampGlow");
    w.lookAt(lamp.position().x);
    w.tap(lamp);
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_TRUE(w.heard("wash_lamp_click"));
    w.tap(lamp);
    EXPECT_TRUE(glow.activeSelf());
}

TEST(Radio, ATapStartsItsTuneAndTheNextStopsIt_SoundOffSilencesIt) {
    for (int volume : {1, 0}) {
        SCOPED_TRACE(volume ? "sound on" : "sound off");
        RealRoom k("ToyandKitchenScene", RealRoom::sized(), [&] { storeSound(volume, 1); });
        SceneNode& radio = k.at("Room/Kitchen/Fridge/Radio");
        SceneNode& on = k.at("Room/Kitchen/Fridge/Radio/RadioOn");
        auto* ch = radio.getComponent<SoundChannel>();
        k.lookAt(radio.position().x);

        k.tap(radio);
        EXPECT_TRUE(on.activeSelf());
        EXPECT_TRUE(ch->isPlaying());
        EXPECT_TRUE(ch->loop);
        // With volume 0 the channel still plays and loops, as just checked, yet nothing may be
        // heard. Muting changes the loudness, not the playing state.
        EXPECT_EQ(k.heard("tk_radio_tune"), volume == 1);
        k.seconds(9);
        EXPECT_TRUE(ch->isPlaying()) << "the tune loops";

        k.tap(radio);
        EXPECT_FALSE(on.activeSelf());
        EXPECT_FALSE(ch->isPlaying());
    }
}

TEST(Radio, TheSoundSwitchInTheSettingsMutesAndRestoresAPlayingRadio) {
    RealRoom k("ToyandKitchenScene", RealRoom::sized(), [] { storeSound(1, 1); });
    SceneNode& radio = k.at("Room/Kitchen/Fridge/Radio");
    auto* ch = radio.getComponent<SoundChannel>();
    k.lookAt(radio.position().x);
    k.tap(radio);
    ASSERT_TRUE(ch->isPlaying());
    // The level is read from the playing channel, so the test holds for whatever loudness the
    // scene gives the radio. It must be above zero for the mute to show as a change.
    float full = ch->volume;
    ASSERT_GT(full, 0);

    auto& popup = *k.engine.activeScene().findPath("SettingsPopup")->getComponent<SettingPopup>();
    // The button's handler is called directly, and the volume is read with no frame in between, so
    // the change must reach an already playing channel at once. The second call must restore
    // exactly the earlier level.
    popup.VolumeBtn();
    EXPECT_EQ(ch->volume, 0);
    popup.VolumeBtn();
    EXPECT_EQ(ch->volume, full);
}

TEST(PictureFrames, EachTapShowsTheNextPictureAndWrapsAround) {
    RealRoom k;
    const char* path = "Room/ToyRoom/PictureFrameToy";
    SceneNode& frame = k.at(path);
    auto* piece = k.at(std::string(path) + "/Piece1").getComponent<SpriteView>();
    auto& sc = k.script<StateChangerObject>(path);
    ASSERT_EQ(sc.lookCount(), 3);
    k.lookAt(frame.position().x);
    std::vector<const Sprite*> shown;
    // Four taps over three pictures wrap once: the expected indices are 0, 1, 2, 0. The first tap
    // therefore shows index 0 and does not skip to 1.
    for (int i = 0; i < 4; ++i) {
        k.tap(frame);
        shown.push_back(piece->sprite);
    }
    EXPECT_EQ(shown[0], sc.def().arrayOfSpritesToChangeWith[0]);
    EXPECT_EQ(shown[1], sc.def().arrayOfSpritesToChangeWith[1]);
    EXPECT_EQ(shown[2], sc.def().arrayOfSpritesToChangeWith[2]);
    EXPECT_EQ(shown[3], sc.def().arrayOfSpritesToChangeWith[0]) << "after the last picture comes the first";
    EXPECT_TRUE(k.started("tk_frame_flip"));

    // Hidden and shown again, it shows the last picture it showed.
    frame.setActive(false);
    // Clearing the sprite while the frame is hidden means a match can come only from showing it
    // again. The fourth tap left index 0, and that must return without moving on to 1.
    piece->sprite = nullptr;
    frame.setActive(true);
    EXPECT_EQ(piece->sprite, sc.def().arrayOfSpritesToChangeWith[0]);
}

// ---- rules shown on props built in code ------------------------------------------

namespace {

// Adds bare props to the loaded kitchen. Each is a node of the active scene with a 1 by 1
// collision shape for taps to hit; the test adds the behaviour itself.
struct Built : RealRoom {
    Built() : RealRoom("ToyandKitchenScene") {}
    SceneNode& prop(const std::string& name, Vec3 at) {
        SceneNode& n = engine.activeScene().createNode(name);
        n.setPosition(at);
        n.addComponent<CollisionShape>().size = {1, 1};
        return n;
    }
};

}  // namespace

TEST(Switchers, AOneShotBurstFiresOnEveryTapWithSoundForTheEffectsDurationAndStaysOff) {
    Built b;
    // A screen point is used so that the prop is in view without moving the camera. The z from the
    // conversion is then replaced by 0.
    Vec3 at = Camera::main()->screenToWorld({800, 300, 0});
    at.z = 0;
    SceneNode& n = b.prop("Popper", at);
    auto& fx = n.createChild("Fx").addComponent<ParticleEffect>();
    // With this off, a playing effect can only be the work of a tap.
    fx.playOnAwake = false;
    fx.duration = 0.5f;
    auto& sw = n.addComponent<SwitcherObject>();
    sw.isParticleSystemBased = true;
    // This selects the one-shot burst. The test after this one leaves the field at its default and
    // expects the switch to stay on after a tap.
    sw.isParticleLoopBased = false;
    sw.arrayOfParticleSystems.emplace_back(&fx);
    sw.tappingSound = b.clip("sounds/tk_bubble_pop");
    b.frames();
    // The test adds no SoundChannel of its own, so it looks one up on the node once the switcher
    // has had a frame to run.
    auto* ch = n.getComponent<SoundChannel>();
    for (int i = 0; i < 3; ++i) {
        b.tap(at);
        EXPECT_TRUE(fx.isPlaying());
        EXPECT_TRUE(ch->isPlaying() || ch->clip) << "the burst sounds";
        // The wait of 0.6 s runs just past the effect's 0.5 s, so the burst and its sound must be
        // over before the next tap.
        b.seconds(0.6f);
        EXPECT_EQ(ch->clip, nullptr) << "the sound ends with the burst";
        // Both flags are back at rest after every burst, which lets the next tap fire again
        // instead of switching something off.
        EXPECT_FALSE(sw.isOn());
        EXPECT_FALSE(sw.isTapped);
    }
}

TEST(Switchers, ShownAgainASwitchedOnSwitchPlaysAgainAndANeverTappedOneDoesNothing) {
    Built b;
    Vec3 at = Camera::main()->screenToWorld({800, 300, 0});
    at.z = 0;
    SceneNode& n = b.prop("Shower", at);
    auto& fx = n.createChild("Water").addComponent<ParticleEffect>();
    fx.playOnAwake = false;
    auto& sw = n.addComponent<SwitcherObject>();
    sw.isParticleSystemBased = true;
    sw.arrayOfParticleSystems.emplace_back(&fx);
    sw.tappingSound = b.clip("sounds/tk_bubbles");
    // A control that is set up like the shower but never tapped, to show that being shown again
    // starts nothing by itself.
    SceneNode& other = b.prop("Idle", at + Vec3{3, 0, 0});
    auto& idleFx = other.createChild("Fx").addComponent<ParticleEffect>();
    idleFx.playOnAwake = false;
    other.addComponent<SwitcherObject>().arrayOfParticleSystems.emplace_back(&idleFx);
    other.getComponent<SwitcherObject>()->isParticleSystemBased = true;
    b.frames();

    b.tap(at);
    ASSERT_TRUE(sw.isOn());
    n.setActive(false);
    EXPECT_FALSE(n.getComponent<SoundChannel>()->isPlaying());
    // No frame runs between hiding, showing and the checks, so the effect and the sound must
    // restart within setActive, driven by the switch still being on.
    n.setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(n.getComponent<SoundChannel>()->isPlaying());

    // If showing restarted effects without regard to the switch's state, this neighbour would
    // start playing here.
    other.setActive(false);
    other.setActive(true);
    EXPECT_FALSE(idleFx.isPlaying());
}

TEST(Switchers, ScriptedToggleAndEmptyListsAreSafe) {
    Built b;
    Vec3 at = Camera::main()->screenToWorld({800, 300, 0});
    at.z = 0;
    SceneNode& n = b.prop("Bare", at);
    auto& sw = n.addComponent<SwitcherObject>();
    sw.isParticleSystemBased = true;
    sw.isParticleLoopBased = false;  // a burst with nothing to burst
    // Asked before any frame has run, so the fault is judged from the fields alone. It only
    // reports: the same props are tapped below and must cope.
    EXPECT_FALSE(sw.dataFault().empty());
    // Centred 3 units from the first prop; with shapes 1 unit wide, 2 units of space remain
    // between them, so each tap has its own target.
    auto& sc = b.prop("Blank", at + Vec3{3, 0, 0}).addComponent<StateChangerObject>();
    EXPECT_FALSE(sc.dataFault().empty());
    b.frames();
    b.tap(at);
    b.tap(at + Vec3{3, 0, 0});
    b.seconds(0.2f);
    // With no looks to cycle through, a tap is not even counted.
    EXPECT_EQ(sc.touchCount, 0);
    sw.CustomCallFromOthers();
    EXPECT_FALSE(sw.isTapped) << "a scripted toggle is not a tap";
}

TEST(SceneData, TheCheckReportsAStateChangerWithNothingToCycle) {
    test::World w;
    auto& loader = w.engine.system<SceneLoader>();
    loader.setSceneDir(std::filesystem::path(BOO_FIXTURES_DIR) / "datacheck");
    std::vector<SceneError> warnings;
    // Findings come back by two routes: load errors in the return value and warnings in the vector
    // passed in. This fixture must fill only the second.
    EXPECT_TRUE(loader.validateAll(&warnings).empty()) << "a warning, not a load error: the room still opens";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].node, "Room/Frame");
    EXPECT_NE(warnings[0].text().find("StateChangerObject"), std::string::npos) << warnings[0].text();
}

TEST(SceneData, EverySwitchAndStateChangerOfEveryRoomHasWhatItCycles) {
    for (const char* scene : {"ToyandKitchenScene", "WashroomScene"}) {
        RealRoom r(scene);
        // Counts the components checked, so that a room where the search finds none fails instead
        // of passing without a single check.
        int seen = 0;
        for (const auto& root : r.engine.activeScene().roots()) {
            for (auto* s : root->getComponentsInChildren<SwitcherObject>(true)) {
                EXPECT_EQ(s->dataFault(), "") << describe(&s->node());
                ++seen;
            }
            for (auto* s : root->getComponentsInChildren<StateChangerObject>(true)) {
                EXPECT_EQ(s->dataFault(), "") << describe(&s->node());
                ++seen;
            }
        }
        EXPECT_GT(seen, 0) << scene;
    }
}
