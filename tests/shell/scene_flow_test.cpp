// The two loading screens, doors, the back key, scene buttons, the curtain and the
// banner-hiding rooms, on the fixture build list (the game's order).

#include <gtest/gtest.h>

#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "shell/back_button_script.hpp"
#include "shell/door_scripts.hpp"
#include "shell/door_unlock.hpp"
#include "shell/load_next_scene.hpp"
#include "shell_world.hpp"
#include "support/tune.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

// Looked up again on each call through the active scene, so no pointer outlives a scene change.
// The result is used unchecked, so these two helpers are for the time when LoadingMenu is on
// screen.
UiText* label(ShellWorld& w) { return w.node("Screen/Label")->getComponent<UiText>(); }
UiImage* fill(ShellWorld& w) { return w.node("Screen/Fill")->getComponent<UiImage>(); }

// The four visits share one world, so the visit counter runs on from 1 to 4 and the even ones are
// the advert visits. The bar takes 6 s of game time, and the interstitial is due when it is half
// full.
TEST(LoadingMenu, EverySecondVisitShowsTheAdvertLabelAndAnInterstitialAtHalfTime) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    struct Visit {
        bool advert;
        const char* label;
    };
    const Visit visits[] = {{false, "Loading..."}, {true, "LOADING AD"}, {false, "Loading..."}, {true, "LOADING AD"}};
    int n = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE("visit " + std::to_string(++n));
        LoadingMenuScene::GoTo("HallScene");
        w.frames(2);
        ASSERT_EQ(w.sceneName(), "LoadingMenu");
        EXPECT_EQ(LoadingMenuScene::AdsCounter(), n);
        EXPECT_EQ(label(w)->text, v.label);
        // Two frames after the load the banner may still be starting, so either state counts as
        // asked for. By the half-way point it has to be visible.
        EXPECT_TRUE(ads().bannerVisible() || ads().starting()) << "the banner is asked for";
        w.seconds(2.9f);
        // The two frames above already used about 0.03 s, so the bar stands at 2.93 / 6, or about
        // 0.49. The next 0.15 s carries it over the 3 s mark, where the advert is decided.
        EXPECT_NEAR(fill(w)->fillAmount(), 0.49f, 0.02f) << "the first half fills in 3 s";
        EXPECT_FALSE(ads().interstitialVisible());
        w.seconds(0.15f);
        EXPECT_TRUE(ads().bannerVisible());
        ASSERT_EQ(ads().interstitialVisible(), v.advert);
        // The advert sets the time scale to 0, so the second spent here must not move the bar. If
        // it did, the scene would change before the 2.9 s below had passed. Closing the advert
        // sets the scale back to 1 and the second half goes on.
        if (v.advert) {
            EXPECT_EQ(w.engine.timeScale(), 0) << "the advert covers the game";
            w.seconds(1);
            EXPECT_EQ(w.sceneName(), "LoadingMenu");
            ASSERT_NE(ads().standIn()->closeButton(), nullptr);
            w.tap(*ads().standIn()->closeButton());
            EXPECT_FALSE(ads().interstitialVisible());
            EXPECT_EQ(w.engine.timeScale(), 1);
        }
        w.seconds(2.9f);
        EXPECT_EQ(w.sceneName(), "LoadingMenu");
        w.seconds(0.2f);
        EXPECT_EQ(w.sceneName(), "HallScene") << "6 s of game time in all";
    }
    // Visits 2 and 4 asked, visits 1 and 3 did not.
    EXPECT_EQ(ads().count(AdCall::ShowInterstitial), 2u);
}

// The count is of requests, not of adverts seen. Of the three visits only the second is even, so
// one request is recorded although nothing was shown and the advert service was not initialised.
TEST(LoadingMenu, OfflineKeepsItsLabelButStillAsksForTheInterstitialOnEvenVisits) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir(), /*offline=*/true);
    for (int n = 1; n <= 3; ++n) {
        LoadingMenuScene::GoTo("WashroomScene");
        w.frames(2);
        EXPECT_EQ(label(w)->text, "Loading...");
        w.seconds(6.1f);
        EXPECT_FALSE(ads().interstitialVisible());
        EXPECT_EQ(w.sceneName(), "WashroomScene");
    }
    EXPECT_EQ(ads().count(AdCall::ShowInterstitial), 1u);
    EXPECT_FALSE(ads().initialized());
}

TEST(LoadingMenu, TheBarStandsStillWhileGameTimeDoesAndAnEmptyTargetGoesHome) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    // The stored target is emptied through the reference and the scene is loaded directly, since
    // GoTo would write a target of its own.
    LoadingMenuScene::sceneName() = {};
    SceneLoader::load(LoadingMenuScene::kSceneName);
    w.frames(2);
    // Two frames fill about 0.033 / 6 = 0.006, which is within the tolerance. A fill level left
    // over from the scene data would show here.
    EXPECT_NEAR(fill(w)->fillAmount(), 0, 0.01f) << "the scene's own fill is reset";
    w.seconds(1);
    float at = fill(w)->fillAmount();
    w.engine.setTimeScale(0);
    // Ten seconds of frames is more than the whole 6 s bar, so a bar that ran on real time would
    // have left the scene by now.
    w.seconds(10);
    EXPECT_FLOAT_EQ(fill(w)->fillAmount(), at);
    EXPECT_EQ(w.sceneName(), "LoadingMenu");
    w.engine.setTimeScale(1);
    // With the second before the stop this makes about 6.13 s of game time, just past the end of
    // the bar. The frozen ten seconds add nothing.
    w.seconds(5.1f);
    EXPECT_EQ(w.sceneName(), "MainMenu");
}

TEST(LoadingMenu, ATargetThatCannotLoadLeadsToTheMenuInsteadOfAFullBarForEver) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    // The name is accepted here and the load is tried only when the bar is full. The failure then
    // has to lead to MainMenu, or the player would be stuck on this screen.
    LoadingMenuScene::GoTo("NoSuchRoom");
    w.seconds(6.1f);
    EXPECT_EQ(w.sceneName(), "MainMenu");
}

// This screen keeps its own counter, apart from the one of LoadingMenu. It reads 1 after a plain
// use and is back at 0 after an advert use, so the two kinds alternate.
TEST(LoadingScreen, EverySecondUseIsAnAdvertUseAndTheBarTakesFiveSeconds) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    struct Use {
        int index;
        const char* lands;
        bool advert;
        int counter;
    };
    // The index is a place in the build list and lands is the scene found there, so reordering the
    // fixture list breaks these rows. The order of the rows matters too, because the counter
    // carries over from one to the next.
    const Use uses[] = {{1, "HouseOutDoor", false, 1},
                        {7, "PlayGroundScene", true, 0},
                        {4, "HallScene", false, 1},
                        {12, "LaundryMachineGame", true, 0}};
    // The node lives in the persistent scene and outlasts each load. A tween on it that ends has
    // therefore been stopped by the load, and not because its target was destroyed with the old
    // scene.
    SceneNode& keeper = w.engine.persistentScene().createNode("Keeper");
    for (const Use& u : uses) {
        SCOPED_TRACE(u.lands);
        // Set by hand to show when it is cleared: it must still be true while the bar fills and
        // false once the next scene is there.
        GameManager::Instance().ForUI = true;
        Loading::LoadingScene(u.index);
        // The kind of use, the counter and the target are settled inside the LoadingScene call,
        // before any frame runs. The labels checked further down only follow that choice.
        EXPECT_EQ(Loading::LoadingAd(), u.advert);
        EXPECT_EQ(Loading::CounterforDisplayAds(), u.counter);
        EXPECT_EQ(Loading::SceneToLoad(), u.index);
        w.frames(2);
        ASSERT_EQ(w.sceneName(), "Loading");
        EXPECT_EQ(w.node("Screen/LoadingAdText")->activeSelf(), u.advert);
        EXPECT_EQ(w.node("Screen/LoadingText")->activeSelf(), !u.advert);
        // Whatever else is animating is stopped when the next scene loads.
        Tween other = tween::scale(keeper, 2.0f, 30);
        // With the two frames above this is about 4.93 s, just short of the 5 s bar, and the next
        // 0.15 s brings it to 5.08 s. The 30 s tween would still be running if nothing stopped it.
        w.seconds(4.9f);
        EXPECT_EQ(w.sceneName(), "Loading");
        EXPECT_TRUE(GameManager::Instance().ForUI);
        w.seconds(0.15f);
        EXPECT_EQ(w.sceneName(), u.lands);
        EXPECT_FALSE(other.isActive());
        EXPECT_FALSE(GameManager::Instance().ForUI);
    }
}

TEST(LoadingScreen, OfflineShowsThePlainLabelAndAnIndexOutsideTheListGoesHome) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir(), /*offline=*/true);
    // No frame runs between the two calls, yet both count as uses and the later index is the one
    // kept. Being offline changes the label shown but not the counting, so LoadingAd still answers
    // true.
    Loading::LoadingScene(2);
    Loading::LoadingScene(99);  // the second use: an advert use, but offline
    EXPECT_TRUE(Loading::LoadingAd());
    w.frames(2);
    EXPECT_TRUE(w.node("Screen/LoadingText")->activeSelf());
    EXPECT_FALSE(w.node("Screen/LoadingAdText")->activeSelf());
    w.seconds(5.1f);
    EXPECT_EQ(w.sceneName(), "MainMenu");
}

// ---- a room with a door ------------------------------------------------------------------

struct DoorRoom : ShellWorld {
    DoorScripts* door = nullptr;
    SceneNode* closed = nullptr;
    SceneNode* open = nullptr;
    SceneNode* next = nullptr;
    AnimationPlayer* curtain = nullptr;
    // The base world is built before these initialisers run, so clip() can already reach the
    // engine.
    const SoundClip* opening = clip("sounds/ui_door_open");
    const SoundClip* closing = clip("sounds/ui_door_close");
    // Counts builds through the scene factory, failed ones included. The room itself is handed
    // over ready made, so the count starts at 0.
    int loads = 0;

    // Builds the room by hand: camera, sound, door, button and curtain are created and wired
    // first, then the finished scene is handed to the engine.
    DoorRoom() : ShellWorld(test::fixtureScenes(), test::testDataDir()) {
        // Count the scene builds, so a second trip can be seen.
        SceneLoader* l = &loader();
        // The count goes up before the build is tried, which is how a load of an unknown scene can
        // still be seen in BackKey. The lambda holds this, so the room has to stay where it was
        // constructed.
        engine.setSceneFactory([this, l](const std::string& name) {
            ++loads;
            return l->build(name);
        });
        auto scene = std::make_unique<Scene>("DoorRoom");
        SceneNode& cam = scene->createNode("Main Camera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>().orthographicSize = 5.4f;  // 100 px a unit on 1920×1080
        scene->createNode("MainScript").addComponent<MainScript>();
        SceneNode& sm = scene->createNode("SoundManager");
        auto& effects = sm.createChild("Effect").addComponent<SoundChannel>();
        auto& mgr = sm.addComponent<SoundManager>();
        mgr.effectSource = &effects;
        test::tune(mgr).buttonClick = clip("sounds/button_click");

        SceneNode& d = scene->createNode("Door");
        // On screen the door covers x from 1060 to 1260 and y from 340 to 740. Touches in the
        // tests are chosen against that area.
        d.setPosition({2, 0, 0});  // 2 × 4 units, centred 200 px right of the middle
        const Sprite* pic = engine.system<SpriteLibrary>().fromPixels("door", 200, 400, {});
        closed = &d.createChild("Closed");
        closed->addComponent<SpriteView>().sprite = pic;
        open = &d.createChild("Open");
        open->addComponent<SpriteView>().sprite = pic;

        SceneNode& canvas = scene->createNode("Canvas");
        canvas.addComponent<UiCanvas>();
        // The button is pinned to the right-hand edge, away from the door, so that a tap on it and
        // a touch on the door can be told apart.
        next = &canvas.createChild("Next");
        auto& r = next->addComponent<UiRect>();
        r.size = {150, 150};
        r.anchor = r.pivot = {1, 0};
        next->addComponent<UiImage>();
        auto& button = next->addComponent<UiButton>();

        SceneNode& splash = scene->createNode("Splash");
        curtain = &splash.addComponent<AnimationPlayer>();
        AnimationClip opened, closedClip;
        opened.name = "CurtainOpen";
        opened.length = 1;
        closedClip.name = "CurtainClose";
        closedClip.length = 1;
        curtain->clips = {closedClip, opened};  // the opening is not the default state
        auto& sc = splash.addComponent<SplashController>();
        test::tune(sc).openingAnimation = opened;
        test::tune(sc).closingAnimation = closedClip;

        door = &d.addComponent<DoorScripts>();
        test::tune(*door).openDoor = open;
        test::tune(*door).closeDoor = closed;
        test::tune(*door).nextButton = &button;
        test::tune(*door).nextSceneName = "HallScene";
        test::tune(*door).openingSound = opening;
        test::tune(*door).closingSound = closing;
        // All references are set by now. The one frame that follows lets the scripts start, so
        // each test begins with the door closed, its first sound played and the curtain opening.
        engine.replaceScene(std::move(scene));
        frames();
    }
    // The middle of the door in pixels: 960 + 2 × 100 = 1160 across, and half of 1080 down.
    Vec2 onDoor() const { return {1160, 540}; }
    // Takes raw screen pixels, because the door is a world sprite and has no layout rectangle for
    // tap() to work from.
    void touch(Vec2 px) {
        press(px);
        release(px);
    }
};

TEST(Door, StartsClosedAndATouchOnItOpensOrClosesIt) {
    DoorRoom r;
    EXPECT_TRUE(r.closed->activeSelf());
    EXPECT_FALSE(r.open->activeSelf());
    EXPECT_FALSE(r.next->activeSelf());
    EXPECT_EQ(r.audio().started(), (std::vector<std::string>{"sounds/ui_door_close"})) << "the first close sounds too";
    // CurtainClose stands first in the clip list, so this state shows that the splash controller
    // started the opening itself.
    EXPECT_EQ(r.curtain->currentState(), "CurtainOpen");

    r.touch(r.onDoor());
    EXPECT_TRUE(r.open->activeSelf());
    EXPECT_FALSE(r.closed->activeSelf());
    EXPECT_TRUE(r.next->activeSelf());
    EXPECT_EQ(r.audio().started().back(), "sounds/ui_door_open");

    r.touch({200, 200});  // beside the door
    EXPECT_TRUE(r.open->activeSelf());

    r.touch(r.onDoor());
    EXPECT_TRUE(r.closed->activeSelf());
    EXPECT_FALSE(r.next->activeSelf());

    // Without the flag this third touch on the door would open it, as the first one did.
    GameManager::Instance().ForUI = true;
    r.touch(r.onDoor());
    EXPECT_TRUE(r.closed->activeSelf()) << "a popup in front holds the door";
}

TEST(Door, TheNextButtonLeavesOnceTwoSecondsAfterTheCurtainCloses) {
    DoorRoom r;
    r.touch(r.onDoor());
    ASSERT_TRUE(r.next->activeSelf());
    // Drops the sounds of the closing and opening door, so the lists below hold only what the
    // button causes.
    r.audio().clearCalls();
    r.tap(*r.next);
    EXPECT_TRUE(r.open->activeSelf()) << "a press on the button is not a press on the door";
    // The door is spent from the press on, not from the scene change. That is what makes the
    // second tap below silent and keeps it from starting another trip.
    EXPECT_TRUE(r.door->spent());
    EXPECT_EQ(r.curtain->currentState(), "CurtainClose");
    EXPECT_EQ(r.audio().started(), (std::vector<std::string>{"sounds/button_click"}));
    r.tap(*r.next);  // the second press while the first is on its way
    EXPECT_EQ(r.audio().started().size(), 1u);
    // The two waits sit on either side of the 2 s delay: the room is still there after 1.8 s and
    // gone after 2.05 s.
    r.seconds(1.8f);
    EXPECT_EQ(r.sceneName(), "DoorRoom");
    r.seconds(0.25f);
    EXPECT_EQ(r.sceneName(), "HallScene");
    // Time for a second load to turn up, if one had been queued behind the first.
    r.frames(10);
    EXPECT_EQ(r.loads, 1) << "one trip only";
}

TEST(BackKey, LeadsStraightAwayOnceWithoutASound) {
    {
        // The inner scope ends this room before the second one is made, so two engines do not run
        // side by side.
        DoorRoom r;
        auto& back = r.engine.activeScene().createNode("Back").addComponent<BackButtonScript>();
        test::tune(back).goToSceneName = "NoSuchRoom";  // the load fails, so the scene stays to be pressed again
        r.frames();
        r.audio().clearCalls();
        r.backKey();
        EXPECT_TRUE(back.spent());
        // The failed load still counts as one, since the factory counts before it builds. Any
        // further load would make it 2.
        EXPECT_EQ(r.loads, 1);
        r.backKey();
        r.backKey();
        EXPECT_EQ(r.loads, 1) << "the key is ignored once it was used";
        EXPECT_TRUE(r.audio().started().empty());
    }
    DoorRoom r2;
    auto& home = r2.engine.activeScene().createNode("Back").addComponent<BackButtonScript>();
    test::tune(home).goToSceneName = "MainMenu";
    r2.frames();
    // Only the press is sent, followed by one frame, so the scene has to change on key down. The
    // backKey() helper would also run the frame of the release.
    r2.input().backKey(true);
    r2.frames();
    EXPECT_EQ(r2.sceneName(), "MainMenu") << "no loading screen";
}

TEST(DoorUnLock, TheCorridorExitFollowsTheDoorsPicture) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    auto& lib = w.engine.system<SpriteLibrary>();
    // Any two different pictures will do. The script is given one of them as the unlocked picture,
    // and the exit is active while the door shows exactly that one.
    const Sprite* locked = lib.get("sprites/ui/close");
    const Sprite* unlocked = lib.get("sprites/ui/yes");
    ASSERT_TRUE(locked && unlocked);
    SceneNode& exit = w.engine.activeScene().createNode("Corridor");
    SceneNode& d = w.engine.activeScene().createNode("Door");
    auto& sv = d.addComponent<SpriteView>();
    sv.sprite = locked;
    auto& u = d.addComponent<DoorUnLock>();
    test::tune(u).unLOckDoor = unlocked;
    test::tune(u).nextForCooridoor = &exit;
    w.frames(2);
    EXPECT_FALSE(exit.activeSelf());
    sv.sprite = unlocked;
    w.frames();
    EXPECT_TRUE(exit.activeSelf());
    // Going back to the locked picture hides the exit again, so the state is followed each frame
    // and not latched at the first unlock.
    sv.sprite = locked;
    w.frames();
    EXPECT_FALSE(exit.activeSelf());
}

TEST(SceneButton, GoesToItsBuildIndexThroughTheLoadingScreen) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    SceneNode& canvas = w.engine.activeScene().createNode("Canvas");
    canvas.addComponent<UiCanvas>();
    SceneNode& sm = w.engine.activeScene().createNode("SoundManager");
    auto& mgr = sm.addComponent<SoundManager>();
    mgr.effectSource = &sm.createChild("Effect").addComponent<SoundChannel>();
    // The only clip tuned on this manager, and the list of started sounds below must hold just
    // this one.
    test::tune(mgr).SelectClick = w.clip("sounds/select_click");
    SceneNode& b = canvas.createChild("ToHall");
    b.addComponent<UiRect>().size = {200, 200};
    b.addComponent<UiImage>();
    b.addComponent<UiButton>();
    // Index 4 is HallScene in the build list, the same pairing as in the LoadingScreen table.
    test::tune(b.addComponent<LoadNextScene>()).SceneToLoad = 4;
    w.frames();
    w.tap(b);
    EXPECT_EQ(w.audio().started(), (std::vector<std::string>{"sounds/select_click"}));
    EXPECT_EQ(Loading::SceneToLoad(), 4);
    // No wait is needed after the tap: this button has no delay like the one of the door's next
    // button. The target is reached once the 5 s bar has run.
    EXPECT_EQ(w.sceneName(), "Loading");
    w.seconds(5.2f);
    EXPECT_EQ(w.sceneName(), "HallScene");
}

TEST(BannerHiders, TheToyRoomAndThePlaygroundHideTheBanner) {
    for (const char* room : {"ToyandKitchenScene", "PlayGroundScene"}) {
        SCOPED_TRACE(room);
        // A new world for each room, so the banner hidden by the first room cannot make the second
        // one pass.
        ShellWorld w(test::fixtureScenes(), test::testDataDir());
        ads().showBanner();
        // The banner needs time to start. Without the wait and the check after it, a banner that
        // had not come up yet would look like a hidden one.
        w.seconds(1);
        ASSERT_TRUE(ads().bannerVisible());
        SceneLoader::load(room);
        w.frames(2);
        EXPECT_FALSE(ads().bannerVisible());
    }
}

}  // namespace
