// The toy room's instruments: the guitar on its stand, a child at the drum, and
// holders that follow the music setting.

#include "rooms/instruments.hpp"

#include <algorithm>

#include "characters/character_bar_controller.hpp"
#include "objects/interactable.hpp"
#include "platform/io/settings_store.hpp"
#include "room/sound_manager.hpp"
#include "rooms/playground.hpp"

using namespace boo;

namespace {

// Each test puts something on a holder or takes it off, by a finger's carry or straight through
// setParent, runs frames and then reads the sound channel the holder drives. The guitar stand and
// the drum are heard through two shared SoundManager channels. The music box and the hand-built
// holder have a channel on their own node, where silence may also mean a clip still running at
// volume 0. Every change is followed by frames before it is checked.
struct ToyRoom : test::Playground {
    ToyRoom() : Playground("ToyandKitchenScene") {}
    SoundChannel& owl() { return *SoundManager::instance()->owlOtherloopSource; }
    SoundChannel& tv() { return *SoundManager::instance()->tvOtherloopSource; }
    // Counts exact matches in the list of started clips. The list also holds earlier starts, so a
    // test that wants only its own calls clearCalls first.
    int starts(std::string_view clip) {
        auto s = audio().started();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
};

constexpr const char* kGuitarPoint = "Room/ToyRoom/GuitarHolder/GuitarPoint";
constexpr const char* kDrumPoint = "Room/ToyRoom/DrumHolder/DrumPoint";

TEST(Instruments, TheGuitarLiftedStopsItsTuneAndPutBackStartsItOnce) {
    ToyRoom r;
    r.panTo(-8);
    SceneNode& guitar = r.at(std::string(kGuitarPoint) + "/Guitar");
    EXPECT_TRUE(r.owl().isPlaying()) << "it stands on its stand from the start";
    EXPECT_EQ(r.owl().clip, SoundManager::instance()->def().Sitar);

    r.tap(guitar.position() + Vec3{0, 1, 0});
    r.seconds(0.6f);
    EXPECT_EQ(guitar.parent(), &r.at(kGuitarPoint)) << "a tap leaves it on its stand";

    r.carry(guitar, {-9.5f, -3, 0}, {0, 1, 0});
    EXPECT_NE(guitar.parent(), &r.at(kGuitarPoint));
    EXPECT_FALSE(r.owl().isPlaying());

    // Forgets the start from when the room opened, so the count below covers only the putting
    // back.
    r.audio().clearCalls();
    // Let go slightly off the point, so the parent check shows that the stand itself took the
    // guitar in.
    r.carry(guitar, r.at(kGuitarPoint).position() + Vec3{0.05f, 0.2f, 0}, {0, 1, 0});
    ASSERT_EQ(guitar.parent(), &r.at(kGuitarPoint)) << "it goes back on its stand";
    // Another second of frames: a stand that restarted the tune every frame would count far more
    // than one start.
    r.seconds(1);
    EXPECT_TRUE(r.owl().isPlaying());
    EXPECT_EQ(r.starts("sounds/sitar"), 1);
}

TEST(Instruments, OnlySomethingCalledGuitarPlaysTheStand) {
    ToyRoom r;
    SceneNode& point = r.at(kGuitarPoint);
    // The guitar leaves without a finger, so the stand has to notice the missing child by itself.
    point.child(0)->setParent(&r.at("Room"), true);
    r.step();
    EXPECT_FALSE(r.owl().isPlaying());
    SceneNode* teddy = r.engine.find("Teddy");
    teddy->setParent(&point, false);
    r.step(3);
    EXPECT_FALSE(r.owl().isPlaying()) << "a teddy on the guitar stand plays nothing";
}

TEST(Instruments, AChildAtTheDrumPlaysTheDrumLoop) {
    ToyRoom r;
    r.step();
    EXPECT_FALSE(r.tv().isPlaying());
    SceneNode* teddy = r.engine.find("Teddy");
    teddy->setParent(&r.at(kDrumPoint), false);
    r.step(2);
    EXPECT_FALSE(r.tv().isPlaying()) << "a toy is no drummer";
    // Frees the point for Boo, since seat() expects the child to end up as its child.
    teddy->setParent(&r.at("Room"), true);
    r.step();

    r.openBar();
    SceneNode& boo = r.seat("Boo", kDrumPoint);
    r.step();
    EXPECT_TRUE(r.tv().isPlaying());
    EXPECT_TRUE(r.tv().loop);
    EXPECT_EQ(r.tv().clip, SoundManager::instance()->def().Drum);
    EXPECT_EQ(test::Playground::state(boo), "Sit");
    r.carry(boo, {-3, -3.2f, 0}, {0, 0.6f * boo.lossyScale().y, 0});
    EXPECT_FALSE(r.tv().isPlaying());
}

TEST(Instruments, TheLoopsStaySilentInAnyOtherRoom) {
    test::Playground p;  // the playground
    SceneNode& stand = p.at("Room").createChild("Stand");
    stand.addComponent<MusicHandler>();
    // Builds the toy room's chain of holder, point and Guitar by hand, so the room is what
    // differs.
    SceneNode& point = stand.createChild("Point");
    point.createChild("Guitar");
    SoundChannel& owl = *SoundManager::instance()->owlOtherloopSource;
    p.step(3);
    EXPECT_FALSE(owl.isPlaying());
}

// With playOnAwake the channel keeps running and only its volume moves between 0 and 1; without it
// the channel also starts and stops. For playOnAwake false and music 1: stopped while empty,
// playing at 1 with the teddy, stopped at 0 once the setting is off, and still so when emptied.
TEST(Instruments, AHolderFollowsTheMusicSetting) {
    struct Case {
        bool playOnAwake;
        int music;
    };
    for (Case c : {Case{true, 1}, Case{true, 0}, Case{false, 1}, Case{false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "playOnAwake " << c.playOnAwake << ", music " << c.music);
        ToyRoom r;
        SettingsStore& store = r.engine.system<SettingsStore>();
        // Stored before the holder exists, so its first frame already sees this case's setting.
        store.setInt("Music", c.music);
        SceneNode& holder = r.at("Room").createChild("MusicBox");
        auto& ch = holder.addComponent<SoundChannel>();
        ch.setClip(r.clip("sounds/music"));
        ch.setLoop(true);
        auto& h = holder.addComponent<HandlingSoundsOfInstruments>();
        h.isPlayOnAwake = c.playOnAwake;
        if (c.playOnAwake) ch.play();
        r.step(2);
        // Either kind of silence will do here, because a channel that is not playing may have any
        // volume.
        EXPECT_TRUE(!ch.isPlaying() || ch.volume == 0) << "silent while empty";
        EXPECT_EQ(ch.isPlaying(), c.playOnAwake);

        SceneNode* teddy = r.engine.find("Teddy");
        teddy->setParent(&holder, false);
        r.step();
        EXPECT_EQ(ch.volume, c.music == 1 ? 1.0f : 0.0f);
        EXPECT_EQ(ch.isPlaying(), c.playOnAwake || c.music == 1);

        // Turns 1 into 0 and 0 into 1, so the expectations below mirror those above.
        store.setInt("Music", 1 - c.music);  // switched in the settings while it holds the teddy
        r.step();
        EXPECT_EQ(ch.volume, c.music == 1 ? 0.0f : 1.0f) << "it follows the setting";
        EXPECT_EQ(ch.isPlaying(), c.playOnAwake || c.music == 0);

        teddy->setParent(&r.at("Room"), true);
        r.step();
        // Holds in the cases where the setting has just been switched on too: an empty holder
        // outweighs it.
        EXPECT_EQ(ch.volume, 0) << "silent again when emptied";
        EXPECT_EQ(ch.isPlaying(), c.playOnAwake);
    }
}

}  // namespace

namespace {

TEST(Instruments, TheMusicBoxPlaysWhileAToyStandsOnItAndTheMusicIsOn) {
    ToyRoom r;
    SettingsStore& store = r.engine.system<SettingsStore>();
    store.setInt("Music", 1);
    SceneNode& stage = r.at("Room/ToyRoom/MusicBox/Stage/Point0");
    auto& ch = *stage.getComponent<SoundChannel>();
    r.step();
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_EQ(ch.volume, 0) << "silent while nothing stands on it";
    r.panTo(-12);
    SceneNode& rocket = *r.engine.find("ToyRocket");
    r.carry(rocket, stage.position() + Vec3{0, 0.05f, 0});
    ASSERT_EQ(rocket.parent(), &stage) << "the rocket stands on the music box";
    // No extra step is needed, as carry() runs 0.7 seconds after letting go.
    EXPECT_EQ(ch.volume, 1);
    store.setInt("Music", 0);  // the music switched off in the settings
    r.step();
    EXPECT_EQ(ch.volume, 0);
    store.setInt("Music", 1);
    r.step();
    EXPECT_EQ(ch.volume, 1);
    // The setting is on again by now, so the volume can drop only because the stage is empty.
    r.carry(rocket, {-11, -3.3f, 0});
    EXPECT_EQ(ch.volume, 0);
}

}  // namespace
