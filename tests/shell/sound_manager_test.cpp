/*
 * Checks how the sound manager spreads its calls over nine channels, and how the music node lives
 * through a scene change. One-shot effects go through a channel without becoming its clip, while
 * each loop owns a channel that it can start and stop without touching the others. The fixture
 * wires the channels by hand, and the tests then compare the list of started sounds with the state
 * of the channels. Frames matter in two places: repeated effects are merged within a frame, and a
 * requested scene load needs frames to happen.
 */
#include "room/sound_manager.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/tune.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

// A bare world with a manager and its nine channels, without prefabs or stored settings, so
// volumes and clips are what each test makes them.
struct Sounds : test::World {
    SoundManager* sm = nullptr;
    std::vector<SoundChannel*> ch;
    const SoundClip* tap = clip("sounds/tap");
    const SoundClip* drop = clip("sounds/drop");
    const SoundClip* fire = clip("sounds/fire");
    const SoundClip* clock = clip("sounds/clock");

    Sounds() {
        SceneNode& n = engine.activeScene().createNode("SoundManager");
        for (int i = 0; i < 9; ++i) {
            auto& c = n.createChild("Channel" + std::to_string(i)).addComponent<SoundChannel>();
            // Channel 0 is for effects and plays once; the other eight repeat.
            c.loop = i > 0;
            ch.push_back(&c);
        }
        sm = &n.addComponent<SoundManager>();
        // The order pairs with ch: slot 0 is the effect channel and has to match the one channel
        // that does not loop.
        Ref<SoundChannel>* slots[] = {
            &sm->effectSource,        &sm->loopSource,          &sm->OtherloopSource,
            &sm->batOtherloopSource,  &sm->fireOtherloopSource, &sm->owlOtherloopSource,
            &sm->windOtherloopSource, &sm->tvOtherloopSource,   &sm->CreepyHandOtherloopSource};
        for (int i = 0; i < 9; ++i) *slots[i] = ch[static_cast<std::size_t>(i)];
        test::tune(*sm).hitPSEffect = clip("sounds/hit");
    }
};

TEST(SoundManagerTest, ClipsExistAndTheInstanceIsTheLatest) {
    Sounds s;
    ASSERT_NE(s.tap, nullptr);
    ASSERT_NE(s.fire, nullptr);
    EXPECT_GT(s.tap->length, 0);
    // The manager registers itself without a frame having run, as the fixture calls none.
    EXPECT_EQ(SoundManager::instance().get(), s.sm);
}

TEST(SoundManagerTest, EffectsOverlapAndLeaveTheChannelAlone) {
    Sounds s;
    s.sm->PlayEffect(s.tap);
    s.sm->PlayEffect(s.drop);
    EXPECT_EQ(s.audio().started(), (std::vector<std::string>{"sounds/tap", "sounds/drop"}));
    // An effect plays as a voice of its own, so the second does not cut off the first and the
    // channel's clip stays empty. The channel's volume still reaches voices that are already
    // sounding.
    EXPECT_EQ(s.sm->effectSource->clip, nullptr);
    s.sm->effectSource->setVolume(0);  // the effects setting off mutes what is sounding
    for (auto& c : s.audio().calls()) {
        if (c.what == "play") {
            EXPECT_FLOAT_EQ(s.audio().volumeOf(c.voice), 0);
        }
    }
}

TEST(SoundManagerTest, TheSameClipTwiceInOneFrameSoundsOnceButAgainNextFrame) {
    Sounds s;
    s.sm->PlayEffect(s.tap);
    s.sm->PlayEffect(s.tap);  // two scripts answering one press
    EXPECT_EQ(s.audio().started(), (std::vector<std::string>{"sounds/tap"}));
    // The merge lasts for one frame only. Different clips are not merged, as the tap and drop
    // above show.
    s.frames();
    s.sm->PlayEffect(s.tap);
    EXPECT_EQ(s.audio().started(), (std::vector<std::string>{"sounds/tap", "sounds/tap"}));
}

TEST(SoundManagerTest, LoopStartReplacesADifferentClipButNeverRestartsTheSame) {
    Sounds s;
    s.sm->PlayLoop(s.fire);
    s.sm->PlayLoop(s.fire);
    // The second call finds the clip already looping and does nothing, so a script may ask for its
    // loop repeatedly without a stutter.
    EXPECT_EQ(s.audio().started().size(), 1u) << "the same clip goes on";
    s.sm->PlayLoop(s.clock);
    EXPECT_EQ(s.sm->loopSource->clip, s.clock);
    EXPECT_TRUE(s.sm->loopSource->isPlaying());
    EXPECT_EQ(s.audio().started().back(), "sounds/clock");
}

TEST(SoundManagerTest, StopOnIdleLeavesItIdleAndClearAndLoopsAreIndependent) {
    Sounds s;
    // Stopping a loop that was not started must be harmless and leave no clip behind.
    s.sm->StopLoop();
    EXPECT_FALSE(s.sm->loopSource->isPlaying());
    EXPECT_EQ(s.sm->loopSource->clip, nullptr);
    s.sm->WindOtherLoop(s.clock);
    s.sm->FireOtherLoop(s.fire);
    // The same clip now runs on two channels at once, so stopping the fire channel must not
    // silence loopSource.
    s.sm->PlayLoop(s.fire);
    EXPECT_TRUE(s.sm->windOtherloopSource->isPlaying());
    s.sm->FireStopOtherLoop();
    EXPECT_FALSE(s.sm->fireOtherloopSource->isPlaying());
    EXPECT_EQ(s.sm->fireOtherloopSource->clip, nullptr);
    EXPECT_TRUE(s.sm->windOtherloopSource->isPlaying());
    EXPECT_TRUE(s.sm->loopSource->isPlaying());
    s.frames(200);  // loops go on however long
    EXPECT_TRUE(s.sm->windOtherloopSource->isPlaying());
}

TEST(SoundManagerTest, CheerUpPlaysTheOnlyCheerThenTheHit) {
    Sounds s;
    test::tune(*s.sm).arrayOfCheerUps = {s.clip("sounds/cheer2")};
    // With one cheer in the array the choice is fixed. No frame runs between the calls and yet all
    // six sounds start, so cheers and hits are not merged as repeated effects are.
    for (int i = 0; i < 3; ++i) s.sm->PlayCherUp();
    EXPECT_EQ(s.audio().started(), (std::vector<std::string>{"sounds/cheer2", "sounds/hit", "sounds/cheer2",
                                                             "sounds/hit", "sounds/cheer2", "sounds/hit"}));
    // With no cheers to choose from, the call skips that step and still plays the hit.
    test::tune(*s.sm).arrayOfCheerUps.clear();
    s.audio().clearCalls();
    s.sm->PlayCherUp();
    EXPECT_EQ(s.audio().started(), (std::vector<std::string>{"sounds/hit"}));
}

TEST(MusicNode, ASecondSceneWithMusicKeepsTheFirstTunePlaying) {
    test::World w;
    const SoundClip* music = w.clip("sounds/music");
    // Both scenes bring a music node of their own that plays on awake, so a second tune would
    // start if the newcomer were not dropped.
    auto build = [music](const std::string& name) {
        auto s = std::make_unique<Scene>(name);
        SceneNode& bg = s->createNode("BgSound");
        auto& ch = bg.addComponent<SoundChannel>(music, true, 0.5f);
        ch.playOnAwake = true;
        bg.addComponent<BgSoundController>();
        return SceneBuildResult{std::move(s), ""};
    };
    w.engine.setSceneFactory(build);
    ASSERT_TRUE(w.engine.loadNow("One"));
    w.frames();
    SceneNode* first = w.engine.find("BgSound");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w.audio().started(), (std::vector<std::string>{"sounds/music"}));
    // Unlike loadNow, this only asks for the load, so the frames after it are needed for the scene
    // to change.
    w.engine.requestLoad("Two");
    w.frames(3);
    // The same node is found after the change, so it was carried over and the one from the second
    // scene did not take its place.
    EXPECT_EQ(w.engine.find("BgSound"), first);
    EXPECT_EQ(BgSoundController::Instance(), first->getComponent<BgSoundController>());
    EXPECT_EQ(w.audio().started().size(), 1u) << "neither restarted nor doubled";
    EXPECT_TRUE(first->getComponent<SoundChannel>()->isPlaying());
}

}  // namespace
