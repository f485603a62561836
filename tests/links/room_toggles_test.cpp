// The room props that switch on a press: the washroom's shower, tap and tub each on
// their own loop that follows the sound-effects setting, the ticking clocks, the
// street lamps, the washed laundry, and a picture that cycles its looks.

#include <gtest/gtest.h>

#include "links/links_world.hpp"
#include "objects/rooms.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/render/sprite_view.hpp"
#include "rooms/clock_work.hpp"
#include "rooms/frame_work.hpp"
#include "rooms/street_light.hpp"

namespace boo::test {
namespace {

// Returns a reference to the live component, so later reads of volume or isPlaying() see the
// current state. The pointer is dereferenced unchecked: the path must name a node that carries a
// SoundChannel.
SoundChannel& channelOf(RoomWorld& r, const char* path) { return *r.at(path).getComponent<SoundChannel>(); }

TEST(WashroomWater, TapTubAndShowerRunOnTheirOwnLoops) {
    RoomWorld r("WashroomScene");
    const char* props[] = {"Room/Shelf", "Room/BathTub", "Room/Vanity/WaterTap"};
    const char* waters[] = {"Room/Shelf/ShowerWater2", "Room/BathTub/TubWater", "Room/Vanity/WaterTap/TapWater"};
    // All three are pressed before the two seconds run, so the loops have to sound side by side.
    // If starting one stopped another, an isPlaying() check below would fail.
    for (const char* p : props) r.pressOn(p);
    r.seconds(2);
    // The two arrays run in parallel: index 1 pairs the channel on Room/BathTub with the picture
    // Room/BathTub/TubWater. A prop added to one needs its partner at the same index in the other,
    // and the bound of 3 raised.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(channelOf(r, props[i]).isPlaying()) << props[i];
        EXPECT_GT(r.at(waters[i]).localScale().x, 0.8f) << waters[i];
        EXPECT_EQ(r.at(waters[i]).localScale().z, 1) << "never a flat z scale";
    }
    // The tub drives two more nodes with nearly the same name: WaterBubbles is a picture that is
    // scaled, WaterBubble carries the particle effect. Both have to follow the tub's switch.
    EXPECT_GT(r.at("Room/BathTub/WaterBubbles").localScale().x, 0.8f);
    EXPECT_TRUE(r.at("Room/BathTub/WaterBubble").getComponent<ParticleEffect>()->isPlaying());

    // Turning the tap off leaves the shower and the tub running, and heard.
    r.pressOn("Room/Vanity/WaterTap");
    r.seconds(1);
    EXPECT_FALSE(channelOf(r, "Room/Vanity/WaterTap").isPlaying());
    // Compared with exactly 0, so the shrinking must be finished, not merely under way, within the
    // second that was run.
    EXPECT_EQ(r.at("Room/Vanity/WaterTap/TapWater").localScale().x, 0);
    EXPECT_TRUE(channelOf(r, "Room/Shelf").isPlaying());
    EXPECT_TRUE(channelOf(r, "Room/BathTub").isPlaying());

    r.pressOn("Room/BathTub");
    r.seconds(1.5f);
    EXPECT_FALSE(channelOf(r, "Room/BathTub").isPlaying());
    EXPECT_EQ(r.at("Room/BathTub/WaterBubbles").localScale().x, 0);
    EXPECT_FALSE(r.at("Room/BathTub/WaterBubble").getComponent<ParticleEffect>()->isPlaying());
    // Two other props have been switched off by now, and the shower, pressed once at the start,
    // must still be heard.
    EXPECT_TRUE(channelOf(r, "Room/Shelf").isPlaying());
}

TEST(WashroomWater, FollowsTheSoundEffectsSetting) {
    RoomWorld r("WashroomScene");
    // Read before the first press, so the later comparisons use the scene's own volume and keep
    // working when that value is changed in the scene.
    float authored = channelOf(r, "Room/Shelf").volume;
    r.pressOn("Room/Shelf");
    r.seconds(1);
    ASSERT_TRUE(channelOf(r, "Room/Shelf").isPlaying());
    EXPECT_FLOAT_EQ(channelOf(r, "Room/Shelf").volume, authored);
    r.tap("SettingsPopup/SettingButton");
    r.tap("SettingsPopup/Panel/Card/SoundRow/Switch");
    r.tap("SettingsPopup/Panel/Card/Close");
    // The panel is closed again and two frames run before the volume is read, so the setting has
    // frames in which to reach a loop that is already playing.
    r.frames(2);
    EXPECT_EQ(channelOf(r, "Room/Shelf").volume, 0) << "sound off silences the shower";
    // The same switch is tapped a second time to turn sound back on. The shower is not pressed
    // again, so its running loop must regain the authored volume without a restart.
    r.tap("SettingsPopup/SettingButton");
    r.tap("SettingsPopup/Panel/Card/SoundRow/Switch");
    r.tap("SettingsPopup/Panel/Card/Close");
    r.frames(2);
    EXPECT_FLOAT_EQ(channelOf(r, "Room/Shelf").volume, authored);
}

TEST(WashroomWater, NothingRunsWhenTheTapIsPressedUnderTheOpenPanel) {
    RoomWorld r("WashroomScene");
    // The point is worked out while the panel is still closed and then used for both press and
    // release, so the two land on one spot with the panel open over the room.
    Vec2 p = r.bring(r.at("Room/Vanity/WaterTap"));
    r.tap("SettingsPopup/SettingButton");
    r.press(p);
    r.release(p);
    r.tap("SettingsPopup/Panel/Card/Close");
    r.seconds(1);
    EXPECT_FALSE(channelOf(r, "Room/Vanity/WaterTap").isPlaying());
    EXPECT_EQ(r.at("Room/Vanity/WaterTap/TapWater").localScale().x, 0);
}

TEST(Clocks, APressStartsAndFreezesTheTickingWithTheWindLoop) {
    RoomWorld r("WashroomScene");
    SceneNode& clock = r.at("Room/Clock");
    auto* anim = clock.getComponent<AnimationPlayer>();
    // The wind loop belongs to the SoundManager and not to the clock, so the clock's press has to
    // start and stop a channel outside its own node.
    SoundChannel* wind = SoundManager::instance()->windOtherloopSource.get();
    ASSERT_TRUE(wind);
    EXPECT_FALSE(anim->enabled()) << "a room opens with its clock still";
    r.pressOn(clock);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(wind->isPlaying());
    EXPECT_EQ(clock.getComponent<ClockWork>()->count, 1);
    r.seconds(0.5f);
    r.pressOn(clock);
    // The angle is taken after the freezing press and compared half a second later. An animation
    // that only slowed down, or went back to its rest pose, would give another angle.
    float pose = r.at("Room/Clock/Pendulum").localEulerAngles().z;
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(wind->isPlaying());
    r.seconds(0.5f);
    EXPECT_FLOAT_EQ(r.at("Room/Clock/Pendulum").localEulerAngles().z, pose) << "frozen in its pose";
}

TEST(StreetLamps, EachPressSwitchesItsOwnLight) {
    RoomWorld r("HouseOutDoor");
    SceneNode& left = r.at("Room/LampPostLeft");
    SceneNode& right = r.at("Room/LampPostRight");
    // Clicks are counted as a difference, so any heard before this point do not matter: three
    // presses follow, hence clicks + 3 at the end.
    long clicks = r.count("sounds/select_click");
    // The left lamp starts dark, the right one lit: each first press changes it.
    r.pressOn(left);
    EXPECT_TRUE(left.child(0)->activeSelf());
    // Still lit after the left lamp's press, which shows that the switch reaches only the pressed
    // lamp's first child.
    EXPECT_TRUE(right.child(0)->activeSelf());
    r.pressOn(right);
    EXPECT_FALSE(right.child(0)->activeSelf());
    r.pressOn(left);
    EXPECT_FALSE(left.child(0)->activeSelf());
    EXPECT_TRUE(left.getComponent<StreetLight>());
    EXPECT_EQ(r.count("sounds/select_click"), clicks + 3);
}

TEST(Washroom, ShowsTheWashedLaundryOnlyAfterTheLaundryGameWasWon) {
    for (int won : {0, 1}) {
        RoomWorld r("WashroomScene");
        // The room has been loaded once by the time the flag is set, so it is loaded again to be
        // built with ClothMachine at 1. The two frames let the new scene settle.
        if (won) {
            GameManager::Instance().ClothMachine = 1;
            std::string error;
            ASSERT_TRUE(r.engine.loadNow("WashroomScene", &error)) << error;
            r.frames(2);
        }
        auto* machine = r.at("Room/WashingMachine").getComponent<SpriteView>();
        EXPECT_EQ(machine->sprite->name, won ? "washing_machine_washed" : "washing_machine");
        // The pink basket is the opposite of the other three: with won 0 it alone shows, with won
        // 1 it is hidden and red, yellow and green show.
        EXPECT_EQ(r.at("Room/PinkBasket").activeSelf(), !won);
        for (const char* b : {"Room/RedBasket", "Room/YellowBasket", "Room/GreenBasket"})
            EXPECT_EQ(r.at(b).activeSelf(), won == 1) << b;
    }
}

TEST(Banner, IsHiddenOnArrivalInTheGardenHallWashroomAndTheGames) {
    for (const char* scene : {"HouseOutDoor", "HallScene", "WashroomScene", "MiniGame2FlipCard", "PuzzleGame"}) {
        SCOPED_TRACE(scene);
        RoomWorld r("LoadingMenu");
        ads().showBanner();
        r.seconds(1);
        // Without this the final check could pass for a banner that had never come up at all.
        ASSERT_TRUE(ads().bannerVisible());
        SceneLoader::load(scene);
        r.frames(2);
        EXPECT_FALSE(ads().bannerVisible());
    }
}

TEST(FramePicture, CyclesItsThreeLooksWithAClick) {
    Sandbox r;
    SceneNode& frame = r.room->createChild("Picture");
    frame.addComponent<CollisionShape>().size = {2, 2};
    SceneNode& piece = frame.createChild("Piece");
    piece.addComponent<SpriteView>();
    auto& fw = frame.addComponent<FrameWork>();
    fw.Piece1 = &piece;
    SpriteLibrary& sprites = r.engine.system<SpriteLibrary>();
    // Single pixels are enough, since the looks are told apart by sprite pointer and never by
    // their contents.
    fw.t = sprites.fromPixels("t", 1, 1, {255, 0, 0, 255});
    fw.r = sprites.fromPixels("r", 1, 1, {0, 255, 0, 255});
    fw.e = sprites.fromPixels("e", 1, 1, {0, 0, 255, 255});
    test::tune(*r.soundManager).NormalButtonSound = r.clip("sounds/normal_button");
    r.begin();
    std::vector<const Sprite*> seen;
    // Four presses for three looks: they show t, r, e and then t again, so the step past the last
    // look is covered too.
    for (int i = 0; i < 4; ++i) {
        r.pressAt({0, 0, 0});
        r.liftAt({0, 0, 0});
        seen.push_back(piece.getComponent<SpriteView>()->sprite);
    }
    EXPECT_EQ(seen, (std::vector<const Sprite*>{fw.t, fw.r, fw.e, fw.t}));
    EXPECT_EQ(fw.count, 1);
    GameManager::Instance().ForUI = true;
    r.pressAt({0, 0, 0});
    EXPECT_EQ(fw.count, 1) << "not under an open panel";
    // GameManager is a singleton, so the flag is put back instead of being left on for whatever
    // uses it next.
    GameManager::Instance().ForUI = false;
}

}  // namespace
}  // namespace boo::test
