/*
 * Steps animation clips through a real engine in fixed frames and checks poses, events and state
 * changes, then checks how clips are read and written. One fixture puts an event-recording script
 * and a player on the same node with three clips; its tests choose a state, run frames and compare
 * transforms and recorded calls. The other points the sprite library at a temporary folder and
 * reads clip lists through the field codec, which reports failures as text. The clips of both come
 * from JSON, so the player tests lean on the parser too.
 */
#include "platform/anim/animation_player.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

// Receives the clips' events by name, as a game script would.
class EventProbe : public Script {
public:
    // Calls are kept in the order they arrive, with their argument as text, such as "Hit 7". Ping
    // adds the engine's frame number instead, so a test can tell in which frame it came.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping@" + std::to_string(Engine::current().frameCount())); }
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // Switches the state from inside an event, while the player is still working through the old
    // state's events. It needs a player on the same node.
    void GoOpen() { node().getComponent<AnimationPlayer>()->play("Open"); }
};
// The clips' events find the methods by these strings, so a name changed here must change in the
// JSON as well.
BOO_SCRIPT(EventProbe, s) {
    s.op("Ping", &EventProbe::Ping);
    s.op("Hit", &EventProbe::Hit);
    s.op("Say", &EventProbe::Say);
    s.op("GoOpen", &EventProbe::GoOpen);
}

namespace {

constexpr float kStep = 0.1f;

// A parse error fails the test but does not stop it: the clip comes back as far as it was filled.
AnimationClip clipFrom(const char* json) {
    AnimationClip c;
    std::string err;
    EXPECT_TRUE(parseAnimationClip(Json::parse(json), c, err)) << err;
    return c;
}

class PlayerTest : public ::testing::Test {
protected:
    Engine engine;
    // The engine is declared first because the nodes are made in its scene, and Sheet after its
    // parent.
    SceneNode& root = engine.activeScene().createNode("Bed");
    SceneNode& sheet = root.createChild("Sheet");
    AnimationPlayer* player = nullptr;
    EventProbe* probe = nullptr;

    void SetUp() override {
        probe = &root.addComponent<EventProbe>();
        player = &root.addComponent<AnimationPlayer>();
        // The order matters: the first clip is the state the player starts in, and tests below
        // change clips[0] and clips[2] by index. Idle's events are listed out of time order, with
        // 0.2 after 0.55.
        player->clips = {
            clipFrom(R"({"name": "Idle", "length": 1, "loop": true,
                         "tracks": [{"target": "Sheet", "property": "localPosition",
                                     "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [1, 0]}]}],
                         "events": [{"t": 0, "function": "Ping"}, {"t": 0.55, "function": "Hit", "arg": 7},
                                    {"t": 0.2, "function": "Say", "arg": "two"}]})"),
            clipFrom(R"({"name": "Walk", "length": 2, "loop": true,
                         "tracks": [{"target": "", "property": "rotation",
                                     "keys": [{"t": 0, "value": 0}, {"t": 2, "value": 90}]}]})"),
            clipFrom(R"({"name": "Open", "length": 0.45, "next": "Walk",
                         "tracks": [{"target": "Sheet", "property": "scale",
                                     "keys": [{"t": 0, "value": 1}, {"t": 0.45, "value": 2}]}],
                         "events": [{"t": 0.45, "function": "Say", "arg": "open"}]})"),
        };
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
    }
    // Counts the calls that begin with the prefix, so "Ping" finds "Ping@1" as well as "Ping@12".
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : probe->calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(PlayerTest, DefaultStatePlaysAndPosesItsTargets) {
    // The default state is in place before the first frame has run.
    EXPECT_EQ(player->currentState(), "Idle");
    run(3);
    EXPECT_NEAR(sheet.localPosition().x, 0.3f, 1e-4f);
    EXPECT_NEAR(player->time(), 0.3f, 1e-4f);
}

TEST_F(PlayerTest, PlayingTheCurrentStateDoesNotRestartIt) {
    player->play("Walk");
    run(5);
    // Playing the current state again leaves the playhead alone: 0.5 s and one more frame make 0.6
    // s, where Walk's turn is 90 * 0.6 / 2 = 27 degrees.
    player->play("Walk");
    run(1);
    EXPECT_NEAR(player->time(), 0.6f, 1e-4f);
    EXPECT_NEAR(root.localEulerAngles().z, 27, 0.01f);
    player->restart();
    run(1);
    EXPECT_NEAR(player->time(), 0.1f, 1e-4f);
}

// A turn about z alone sets only z: a card tilted about y (half flipped) keeps its
// tilt, and an upright prop gets exactly the rotation the angles name.
TEST_F(PlayerTest, ATurnAboutZKeepsTheOtherAngles) {
    for (float tilt : {0.0f, 35.0f}) {
        SCOPED_TRACE(tilt);
        root.setLocalEulerAngles({0, tilt, 0});
        player->play("Walk");
        // On the second pass Walk is already current and play() changes nothing, so restart() is
        // what brings the playhead back to 0. Five frames then give 90 * 0.5 / 2 = 22.5 degrees.
        player->restart();
        run(5);
        Vec3 e = root.localEulerAngles();
        EXPECT_NEAR(e.y, tilt, 1e-3f);
        EXPECT_NEAR(e.z, 22.5f, 1e-3f);
        Quat want = Quat::euler(0, tilt, 22.5f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::fabs(Quat::dotq(root.localRotation(), want)), 1.0f, 1e-6f);
    }
}

TEST_F(PlayerTest, UnknownStateIsIgnored) {
    player->play("Walk");
    run(2);
    player->play("Fly");
    EXPECT_EQ(player->currentState(), "Walk");
    EXPECT_NEAR(player->time(), 0.2f, 1e-4f);
}

TEST_F(PlayerTest, ReactivationGoesBackToTheDefaultStateFromTheStart) {
    player->play("Walk");
    run(4);
    root.setActive(false);
    run(2);
    root.setActive(true);
    EXPECT_EQ(player->currentState(), "Idle");
    EXPECT_EQ(player->time(), 0);
    // Counted after the reactivation and before the frame, so the one extra Ping belongs to the
    // frame that follows.
    int pings = count("Ping");
    run(1);
    EXPECT_EQ(count("Ping"), pings + 1);  // the default state's start events are due again
}

TEST_F(PlayerTest, AScriptMayPlayAStateWhileTheNodeComesBack) {
    root.setActive(false);
    player->play("Walk");  // as a character restoring its pose in its onEnable
    // A state chosen while the node is off survives the activation, whereas the Walk that ran
    // before the deactivation in the test above gives way to Idle.
    root.setActive(true);
    EXPECT_EQ(player->currentState(), "Walk");
}

TEST_F(PlayerTest, DisabledPlayerFreezesItsPoseAndResumes) {
    run(3);
    // Disabling the player, unlike deactivating its node, keeps state and time: the four frames in
    // between count for nothing, and the next goes from 0.3 to 0.4.
    player->setEnabled(false);
    run(4);
    EXPECT_NEAR(sheet.localPosition().x, 0.3f, 1e-4f);
    player->setEnabled(true);
    EXPECT_EQ(player->currentState(), "Idle");
    run(1);
    EXPECT_NEAR(sheet.localPosition().x, 0.4f, 1e-4f);
}

TEST_F(PlayerTest, EventsFireOnceEachTimeThePlayheadPassesThem) {
    run(24);  // 2.4 s of a 1 s loop: starts at 0, 1 and 2; the 0.55 mark at 0.55 and 1.55
    EXPECT_EQ(count("Ping"), 3);
    EXPECT_EQ(count("Hit 7"), 2);
    EXPECT_EQ(count("Say two"), 3);  // lands exactly on a frame's end: once, not again next frame
    // The event at time 0 belongs to the very first frame, not to the moment the state is entered.
    EXPECT_EQ(probe->calls.front(), "Ping@1");
}

TEST_F(PlayerTest, NonLoopingStateGoesOnToItsNextState) {
    player->play("Open");
    // Four frames reach 0.4 s, just short of the clip's end at 0.45 s.
    run(4);
    EXPECT_EQ(player->currentState(), "Open");
    EXPECT_EQ(count("Say open"), 0);
    run(1);  // passes 0.45: the last pose, the end event, then the next state
    EXPECT_FLOAT_EQ(sheet.localScale().x, 2);
    // A scale given as a single number leaves z at 1.
    EXPECT_EQ(sheet.localScale().z, 1);
    EXPECT_EQ(count("Say open"), 1);
    EXPECT_EQ(player->currentState(), "Walk");
    // Walk is running by now, so Open's end event must not come again.
    run(5);
    EXPECT_EQ(count("Say open"), 1);
}

TEST_F(PlayerTest, NonLoopingStateWithoutNextHoldsItsEnd) {
    // clips[2] is Open; without a next state it has nowhere to go and stays finished on its last
    // pose.
    player->clips[2].next.clear();
    player->play("Open");
    run(10);
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(player->currentState(), "Open");
    EXPECT_EQ(count("Say open"), 1);
    sheet.setLocalScale({3, 3, 1});  // a held pose is not written again
    run(1);
    EXPECT_EQ(sheet.localScale().x, 3);
}

TEST_F(PlayerTest, AnEventThatSwitchesStateEndsTheOldStatesEvents) {
    // Both events fall within the first 0.1 s frame. GoOpen at 0.05 changes the state before
    // Ping's turn at 0.06, so the rest of Idle's events are dropped although their time has been
    // passed.
    player->clips[0] = clipFrom(R"({"name": "Idle", "length": 1, "loop": true,
        "events": [{"t": 0.05, "function": "GoOpen"}, {"t": 0.06, "function": "Ping"}]})");
    player->restart();
    run(1);
    EXPECT_EQ(player->currentState(), "Open");
    EXPECT_EQ(count("Ping"), 0);
}

TEST_F(PlayerTest, TimeScaleZeroFreezesThePlayer) {
    run(2);
    // The frames still run, but each carries no game time, so the playhead stays at 0.2 s.
    engine.setTimeScale(0);
    run(5);
    EXPECT_NEAR(player->time(), 0.2f, 1e-4f);
    EXPECT_NEAR(sheet.localPosition().x, 0.2f, 1e-4f);
}

TEST_F(PlayerTest, StepTracksSwitchNodesAndSprites) {
    const Sprite* a = engine.system<SpriteLibrary>().fromPixels("a", 1, 1, {});
    auto& view = sheet.addComponent<SpriteView>();
    // Step values hold until the next key: at 0.2 s the node is still on, at 0.4 s it is off since
    // 0.25, and at 0.7 s it is on since 0.65.
    AnimationClip blink = clipFrom(R"({"name": "Blink", "length": 1,
        "tracks": [{"target": "Sheet", "property": "active",
                    "keys": [{"t": 0, "value": true}, {"t": 0.25, "value": false}, {"t": 0.65, "value": true}]},
                   {"target": "Sheet", "property": "sprite", "keys": [{"t": 0, "value": null}]}]})");
    player->clips.push_back(blink);
    // The view starts with a picture, so the null checked below can only have come from the sprite
    // track.
    view.sprite = a;
    player->play("Blink");
    run(2);
    EXPECT_TRUE(sheet.activeSelf());
    EXPECT_EQ(view.sprite, nullptr);
    run(2);
    EXPECT_FALSE(sheet.activeSelf());
    // The player sits on the parent, so it goes on running while Sheet is off and can switch it on
    // again.
    run(3);
    EXPECT_TRUE(sheet.activeSelf());
}

// ---- clips in scene data and files ---------------------------------------------------

class NoNodes : public LoadContext {
public:
    explicit NoNodes(SceneNode& n) : n_(n) {}
    // No lookup finds a node, so a clip read through this context succeeds only if reading it
    // needs none.
    SceneNode* resolveNode(std::string_view) override { return nullptr; }
    SceneNode& self() override { return n_; }

private:
    SceneNode& n_;
};

class ClipFiles : public ::testing::Test {
protected:
    Engine engine;
    // The test's name gives each test a folder of its own; it can be asked for here because the
    // fixture is built once its test is the current one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("boo_anim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SceneNode& node = engine.activeScene().createNode("N");
    // Declared after the node, as it keeps a reference to it.
    NoNodes ctx{node};

    void SetUp() override {
        std::filesystem::create_directories(dir / "anim");
        // Sprites and clip files are looked up under this root, so "anim/door_open" means
        // anim/door_open.json in the test's folder.
        engine.system<SpriteLibrary>().setRoots({dir});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    bool readClips(const char* json, std::vector<AnimationClip>& out, std::string& err) {
        return FieldCodec<std::vector<AnimationClip>>::read(out, Json::parse(json), ctx, err);
    }
};

TEST_F(ClipFiles, ClipsComeInlineOrFromFilesNamedAfterTheFile) {
    // The file holds no name of its own; the clip takes the last part of its path, door_open. Its
    // key names the sprite "door", which is why door.png is written before the clips are read.
    write("anim/door_open.json", R"({"length": 0.5, "tracks": [{"property": "sprite",
        "keys": [{"t": 0, "value": "door"}]}]})");
    // The smallest file the sprite library takes as a PNG: signature and header.
    write("door.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x02", 24));
    std::vector<AnimationClip> clips;
    std::string err;
    ASSERT_TRUE(readClips(R"([{"name": "Idle"}, "anim/door_open"])", clips, err)) << err;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "Idle");
    EXPECT_EQ(clips[1].name, "door_open");
    EXPECT_EQ(clips[1].source, "anim/door_open");
    ASSERT_EQ(clips[1].tracks.size(), 1u);
    ASSERT_NE(clips[1].tracks[0].keys[0].sprite, nullptr);
    // The width comes from the PNG header, where it is the big-endian 00 00 00 04 that follows
    // IHDR. The 24 bytes are the signature, the chunk's length and type, then width and height.
    EXPECT_EQ(clips[1].tracks[0].keys[0].sprite->width, 4);
    // A clip with a source is written back as that path and not as its contents.
    EXPECT_EQ(FieldCodec<AnimationClip>::write(clips[1]).json(), Json("anim/door_open"));
    // An inline clip writes back as itself.
    AnimationClip again;
    ASSERT_TRUE(FieldCodec<AnimationClip>::read(again, FieldCodec<AnimationClip>::write(clips[0]), ctx, err));
    EXPECT_EQ(again.name, "Idle");
}

TEST_F(ClipFiles, BadClipsGiveErrorsNamingWhatIsWrong) {
    write("anim/broken.json", "{ not json");
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is a part of the message, so a case may leave out what comes before.
    // Tracks, keys, events and items are counted from 0. The misspelt "lenght" is that case's
    // subject: spelt correctly, the clip would have no unknown field.
    const Case cases[] = {
        {R"(["anim/missing"])", "missing animation clip file 'anim/missing'"},
        {R"(["anim/broken"])", "'anim/broken' is not valid JSON"},
        {R"([{"name": "A", "tracks": [{"property": "wobble", "keys": [{"t": 0, "value": 1}]}]}])",
         "clip 'A': track 0: unknown property 'wobble'"},
        {R"([{"name": "A", "tracks": [{"property": "position", "keys": [{"t": 0, "value": 1}]}]}])",
         "track 0: key 0: expected a list of 2 or 3 numbers"},
        {R"([{"name": "A", "tracks": [{"property": "scale", "keys": [{"t": 0, "value": 1}, {"t": 1, "value": [1, 2, 3]}]}]}])",
         "key 1: every key of a track needs a value of the same shape"},
        {R"([{"name": "A", "tracks": [{"property": "active", "keys": [{"value": true}]}]}])", "key 0 needs a time"},
        {R"([{"name": "A", "events": [{"t": 1}]}])", "clip 'A': event 0: needs the name of the operation"},
        {R"([{"name": "A", "length": -1}])", "clip 'A': length"},
        {R"([{"name": "A", "lenght": 1}])", "unknown clip field 'lenght'"},
        {R"([{"length": 1}])", "a clip needs a name"},
        {R"([{"name": "A"}, 3])", "item 1: expected an animation clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<AnimationClip> clips;
        std::string err;
        EXPECT_FALSE(readClips(c.json, clips, err));
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST_F(ClipFiles, AMissingFramePictureShowsThePlaceholderAndIsReported) {
    std::vector<std::string> faults;
    engine.system<SpriteLibrary>().setFaultSink(&faults);
    std::vector<AnimationClip> clips;
    std::string err;
    ASSERT_TRUE(readClips(R"([{"name": "A", "tracks": [{"property": "sprite", "keys": [{"t": 0, "value": "nope"}]}]}])",
                          clips, err))
        << err;
    // The missing picture does not fail the read: the key gets the same placeholder the library
    // hands out for that name, and the fault goes to the sink.
    const Sprite* shown = clips[0].tracks[0].keys[0].sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, engine.system<SpriteLibrary>().getOrPlaceholder("nope"));
    EXPECT_FALSE(faults.empty()) << "the loader still hears of it";
    // The sink points at a local vector and the engine outlives this function, so it is taken away
    // before the vector is gone.
    engine.system<SpriteLibrary>().setFaultSink(nullptr);
}

TEST_F(ClipFiles, LengthDefaultsToTheLastKeyOrEvent) {
    // With no length given, the later of the last key at 0.8 and the event at 1.25 sets it. The
    // keys are listed backwards, so the first one must be 0.2 after sorting.
    AnimationClip c = clipFrom(R"({"name": "A", "tracks": [{"property": "rotation",
        "keys": [{"t": 0.8, "value": 10}, {"t": 0.2, "value": 0}]}], "events": [{"t": 1.25, "function": "X"}]})");
    EXPECT_FLOAT_EQ(c.length, 1.25f);
    EXPECT_FLOAT_EQ(c.tracks[0].keys[0].t, 0.2f);  // keys sorted by time
}

}  // namespace
}  // namespace boo
