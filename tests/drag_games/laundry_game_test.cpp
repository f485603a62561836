// A child doing the real laundry: dirty clothes into the machine, detergent into the
// drawer, green, the wash, red, clean clothes into the yellow basket — and every
// button pressed too early or twice doing nothing.

#include <gtest/gtest.h>

#include <vector>

#include "game_world.hpp"
#include "minigames/laundry_drag.hpp"
#include "minigames/laundry_working.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/audio/sound_channel.hpp"

using namespace boo;

namespace {

// In the order a finger can reach them: front ones first.
const char* const kDirty[] = {"DirtyShirt", "DirtyPants", "DirtySocks", "DirtyDress", "DirtyTowel"};
const char* const kShadows[] = {"ShirtShadow", "PantsShadow", "SocksShadow", "DressShadow", "TowelShadow"};
const char* const kClean[] = {"CleanShirt", "CleanDress", "CleanPants", "CleanSocks"};

// The towel lies behind the shirt and the trousers: a finger takes it by its top.
const Vec3 kTopOfTowel{0, 0.55f, 0};

struct Laundry : test::GameWorld {
    Laundry() : GameWorld("LaundryMachineGame") {}
    LaundryWorking& game() { return *LaundryWorking::instance(); }
    SceneNode* detergent() { return at("DETERGENT"); }
    bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
    bool armed(const std::string& button) { return at(button)->getComponent<CollisionShape>() != nullptr; }
    std::vector<std::string> lit(const std::string& parent) {
        std::vector<std::string> out;
        for (auto& n : at(parent)->children())
            if (n->activeSelf() && alpha(n.get()) <= 0.8f) out.push_back(n->name());  // a translucent hint
        return out;
    }
    bool washingSounds() { return at("SoundManager/CreepyHandLoop")->getComponent<SoundChannel>()->isPlaying(); }
    /// The machine's hum still sounds anywhere (in whatever scene runs now).
    bool humAnywhere() {
        for (auto& c : audio().calls())
            if (c.what == "play" && c.clip == "sounds/washing_machine" && audio().playing(c.voice)) return true;
        return false;
    }

    // The stages, each from where the one before left off.
    void sortDirtyClothes() {
        for (int i = 0; i < 5; ++i)
            carry(at(std::string("ClothPinkBucket/") + kDirty[i]),
                  at(std::string("ShadowParent/") + kShadows[i])->position());
        seconds(1.2f);  // the pink bucket out, the detergent in
    }
    void pourDetergent() {
        carry(detergent(), at("Drawer")->position());
        seconds(4.5f);  // over the drawer, upright, open, pour, off
    }
    void wash() {
        tap(at("GreenBtn"));
        seconds(4.1f);
    }
    void stopMachine() {
        tap(at("RedBtn"));
        seconds(0.6f);  // the yellow basket comes
    }
    void hangCleanClothes() {
        for (const char* c : kClean)
            carry(at(std::string("CleanClothParent/") + c), at(std::string("YellowBucket/") + c)->position());
        seconds(0.6f);  // the basket leaves, then the win
    }
};

TEST(LaundryGame, EveryStageInTurnWithWhatShowsAndWhatCannotBeTouchedYet) {
    Laundry l;
    // The intro: nothing to press, the green button does nothing.
    l.tap(l.at("GreenBtn"));
    l.game().GreenBtnWork();
    EXPECT_FALSE(l.shown("DoorClose"));
    EXPECT_EQ(l.starts("sounds/normal_button"), 0);
    l.seconds(3.2f);
    EXPECT_NEAR(l.at("ClothPinkBucket")->position().x, 2.92f, 1e-3);

    // Dirty clothes: a press lights only that cloth's shadow.
    SceneNode* shirt = l.at("ClothPinkBucket/DirtyShirt");
    Vec2 p = l.centreOf(shirt);
    l.press(p);
    EXPECT_EQ(l.lit("ShadowParent"), std::vector<std::string>{"ShirtShadow"});
    l.release(p);
    EXPECT_TRUE(l.lit("ShadowParent").empty());
    // Over another cloth's shadow (clear of its own) it is not taken.
    SceneNode* towel = l.at("ClothPinkBucket/DirtyTowel");
    Vec3 home = towel->position();
    l.carry(towel, l.at("ShadowParent/ShirtShadow")->position() + Vec3{-0.55f, 0.7f, 0}, kTopOfTowel);
    EXPECT_LT(Vec3::distance(towel->position(), home), 1e-3f);
    EXPECT_EQ(LaundryDrag::count(), 0);
    EXPECT_LT(l.alpha(l.at("ShadowParent/ShirtShadow")), 0.8f);
    // Into the machine, one by one; filled shadows stay in view.
    for (int i = 0; i < 4; ++i) {
        l.carry(l.at(std::string("ClothPinkBucket/") + kDirty[i]),
                l.at(std::string("ShadowParent/") + kShadows[i])->position());
        EXPECT_EQ(LaundryDrag::count(), i + 1) << "the counter keeps counting until the fifth";
    }
    Vec2 towelTop = l.centreOf(l.at("ClothPinkBucket/DirtyTowel")) + (l.screenOf(kTopOfTowel) - l.screenOf({}));
    l.press(towelTop);
    EXPECT_EQ(l.lit("ShadowParent"), std::vector<std::string>{"TowelShadow"});
    EXPECT_TRUE(l.shown("ShadowParent/ShirtShadow")) << "a filled shadow stays";
    EXPECT_EQ(l.alpha(l.at("ShadowParent/ShirtShadow")), 1.0f);
    l.release(towelTop);
    EXPECT_TRUE(l.shown("ShadowParent/ShirtShadow")) << "and is never hidden again";
    EXPECT_FALSE(l.detergent()->getComponent<LaundryDrag>());
    l.carry(l.at("ClothPinkBucket/DirtyTowel"), l.at("ShadowParent/TowelShadow")->position(), kTopOfTowel);
    EXPECT_EQ(LaundryDrag::count(), 0) << "the stage's target reached";
    l.seconds(1.2f);
    EXPECT_NEAR(l.at("ClothPinkBucket")->position().x, 13.92f, 1e-3) << "the pink bucket left";
    EXPECT_NEAR(l.detergent()->position().x, 2.92f, 1e-3) << "the detergent came";
    EXPECT_TRUE(l.detergent()->getComponent<LaundryDrag>());
    EXPECT_TRUE(l.shown("hand1"));

    // Detergent: let go elsewhere it glides back and the hint hand returns.
    home = l.detergent()->position();
    Vec2 at = l.grabAndMove(l.detergent(), {0, 3, 0});
    EXPECT_FALSE(l.shown("hand1"));
    EXPECT_TRUE(l.lit("ShadowParent").empty()) << "the box has no picture: it lights no shadow";
    l.release(at);
    l.seconds(0.6f);
    EXPECT_LT(Vec3::distance(l.detergent()->position(), home), 1e-3f);
    EXPECT_TRUE(l.shown("hand1"));
    // On the drawer it pours by itself.
    l.carry(l.detergent(), l.at("Drawer")->position());
    EXPECT_FALSE(l.detergent()->getComponent<LaundryDrag>());
    EXPECT_FALSE(l.detergent()->getComponent<CollisionShape>());
    EXPECT_FALSE(l.shown("hand1"));
    l.seconds(0.5f);  // over the drawer, upright
    EXPECT_TRUE(l.shown("DETERGENT/BoxOPen"));
    EXPECT_FALSE(l.shown("DETERGENT/BoxClose"));
    l.seconds(1.0f);  // the powder poured
    EXPECT_NEAR(l.at("Powder")->localScale().x, 1.0f, 1e-3);
    l.seconds(1.0f);
    EXPECT_EQ(l.at("Powder")->getComponent<SpriteView>()->sprite, nullptr);
    EXPECT_FALSE(l.armed("GreenBtn")) << "not while the box is still on its way out";
    l.seconds(1.0f);
    EXPECT_FALSE(l.armed("GreenBtn")) << "the box tipped, but has not yet left";
    l.seconds(0.7f);
    EXPECT_NEAR(l.detergent()->position().x, 13.92f, 1e-3);
    EXPECT_TRUE(l.armed("GreenBtn"));
    EXPECT_TRUE(l.shown("hand2"));
    EXPECT_TRUE(l.shown("DETERGENT/BoxClose"));

    // The wash: green once; green again and red meanwhile do nothing.
    l.tap(l.at("GreenBtn"));
    EXPECT_TRUE(l.shown("DoorClose"));
    EXPECT_FALSE(l.shown("DoorOpen"));
    EXPECT_FALSE(l.shown("ShadowParent"));
    EXPECT_TRUE(l.shown("BubbleObj"));
    EXPECT_FALSE(l.shown("hand2"));
    EXPECT_TRUE(l.washingSounds());
    EXPECT_EQ(l.starts("sounds/normal_button"), 1);
    l.tap(l.at("GreenBtn"));
    l.game().GreenBtnWork();
    l.tap(l.at("RedBtn"));
    l.game().REdBtnWork();
    EXPECT_EQ(l.starts("sounds/normal_button"), 1);
    EXPECT_EQ(l.starts("sounds/washing_machine"), 1);
    EXPECT_TRUE(l.shown("DoorClose")) << "the red button waits for the wash";
    l.seconds(3.7f);
    EXPECT_FALSE(l.armed("RedBtn"));
    l.seconds(0.4f);
    EXPECT_TRUE(l.armed("RedBtn"));
    EXPECT_TRUE(l.shown("hand3"));
    EXPECT_FALSE(l.at("BubbleObj")->getComponent<AnimationPlayer>()->enabled());

    // Red stops it: the door opens on the clean clothes, the yellow basket comes.
    l.tap(l.at("RedBtn"));
    EXPECT_FALSE(l.washingSounds());
    EXPECT_TRUE(l.shown("DoorOpen"));
    EXPECT_FALSE(l.shown("DoorClose"));
    EXPECT_TRUE(l.shown("CleanClothParent"));
    EXPECT_FALSE(l.shown("BubbleObj"));
    EXPECT_FALSE(l.shown("hand3"));
    EXPECT_FALSE(l.armed("RedBtn"));
    l.tap(l.at("RedBtn"));
    l.game().REdBtnWork();
    EXPECT_EQ(l.starts("sounds/normal_button"), 2);
    l.seconds(0.6f);
    EXPECT_NEAR(l.at("YellowBucket")->position().x, 2.92f, 1e-3);

    // Clean clothes into their places, found by name.
    Vec2 q = l.centreOf(l.at("CleanClothParent/CleanDress"));
    l.press(q);
    EXPECT_EQ(l.lit("YellowBucket"), std::vector<std::string>{"CleanDress"});
    l.release(q);
    l.seconds(0.6f);
    for (int i = 0; i < 3; ++i) {
        l.carry(l.at(std::string("CleanClothParent/") + kClean[i]),
                l.at(std::string("YellowBucket/") + kClean[i])->position());
        EXPECT_EQ(LaundryDrag::countCloth(), i + 1);
    }
    EXPECT_FALSE(l.game().won());
    EXPECT_EQ(GameManager::Instance().ClothMachine, 0);
    l.carry(l.at("CleanClothParent/CleanSocks"), l.at("YellowBucket/CleanSocks")->position());
    EXPECT_EQ(LaundryDrag::countCloth(), 0);
    l.seconds(0.1f);
    EXPECT_TRUE(l.game().won());
    EXPECT_TRUE(l.shown("Canvas/BackBtn"));
    EXPECT_TRUE(l.shown("Canvas/ReplayBtn"));
    EXPECT_EQ(l.starts("sounds/win"), 1);
    EXPECT_TRUE(l.at("Win")->getComponent<ParticleEffect>()->isAlive());
    EXPECT_EQ(GameManager::Instance().ClothMachine, 1);
    EXPECT_EQ(l.settings().getInt("NrOfEvents"), 1);
}

TEST(LaundryGame, WonTheWashroomKnowsAfterTheRoundTrip) {
    Laundry l;
    l.seconds(3.2f);
    l.sortDirtyClothes();
    l.pourDetergent();
    l.wash();
    l.stopMachine();
    l.hangCleanClothes();
    ASSERT_TRUE(l.game().won());
    l.tapControl("Canvas/BackBtn");
    l.seconds(0.6f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "LoadingMenu");
    EXPECT_EQ(LoadingMenuScene::sceneName(), "WashroomScene");
    EXPECT_TRUE(l.waitForScene("WashroomScene", 20));
    EXPECT_EQ(GameManager::Instance().ClothMachine, 1) << "the washing stays done";
}

TEST(LaundryGame, GoingHomeMidWashTakesTheMachinesHumAlong) {
    Laundry l;
    l.seconds(3.2f);
    l.sortDirtyClothes();
    l.pourDetergent();
    l.tap(l.at("GreenBtn"));
    l.seconds(1);
    ASSERT_TRUE(l.humAnywhere());
    l.tapControl("SettingsPopup/SettingButton");
    l.tapControl("SettingsPopup/Panel/Card/Home");
    l.seconds(0.5f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "LoadingMenu");
    EXPECT_FALSE(l.humAnywhere());
    EXPECT_TRUE(l.waitForScene("MainMenu", 20));
    EXPECT_FALSE(l.humAnywhere());
    EXPECT_EQ(GameManager::Instance().ClothMachine, 0);
}

TEST(LaundryGame, ReplayMidWashStartsAFreshQuietGame) {
    Laundry l;
    l.seconds(3.2f);
    l.sortDirtyClothes();
    l.pourDetergent();
    l.tap(l.at("GreenBtn"));
    l.game().ReplayBtn1();
    l.frames(2);
    EXPECT_FALSE(l.humAnywhere());
    EXPECT_FALSE(l.shown("DoorClose"));
    EXPECT_EQ(LaundryDrag::count(), 0);
}

TEST(LaundryGame, AShapeWithoutAPictureDoesNotSwallowTheDetergent) {
    Laundry l;
    l.seconds(3.2f);
    l.sortDirtyClothes();
    // A trigger whose sprite view shows nothing, where the box will pass.
    SceneNode& blank = l.engine.activeScene().createNode("Blank");
    blank.setPosition({0, 1, 0});
    blank.addComponent<SpriteView>();
    auto& shape = blank.addComponent<CollisionShape>();
    shape.size = {2, 2};
    shape.isTrigger = true;
    l.frames(1);
    Vec2 at = l.grabAndMove(l.detergent(), blank.position());
    EXPECT_TRUE(l.detergent()->getComponent<LaundryDrag>()) << "still held, not placed";
    EXPECT_EQ(LaundryDrag::count(), 0);
    l.release(at);
    l.seconds(0.6f);
    EXPECT_NEAR(l.detergent()->position().x, 2.92f, 1e-3);
    l.pourDetergent();
    EXPECT_TRUE(l.armed("GreenBtn")) << "the game goes on";
}

TEST(LaundryGame, PiecesWithoutTheGameOnlyDragAndGlideHome) {
    Laundry l;
    l.seconds(3.2f);
    l.at("Game")->destroy();
    l.frames(1);
    ASSERT_FALSE(LaundryWorking::instance());
    SceneNode* shirt = l.at("ClothPinkBucket/DirtyShirt");
    Vec3 home = shirt->position();
    l.carry(shirt, l.at("ShadowParent/ShirtShadow")->position());
    EXPECT_TRUE(shirt->alive());
    EXPECT_LT(Vec3::distance(shirt->position(), home), 1e-3f);
}

}  // namespace
