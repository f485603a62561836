#include "minigames/laundry_working.hpp"

#include <algorithm>
#include <cmath>

#include "minigames/game_steps.hpp"
#include "minigames/laundry_drag.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "room/game_manager.hpp"
#include "room/ui_sounds.hpp"

namespace boo {
namespace {

constexpr Vec3 kBasketIn{2.92f, -2.55f, 0};
constexpr Vec3 kBasketOut{13.92f, -2.55f, 0};
constexpr Vec3 kOverDrawer{-2.75f, 1.83f, 0};
constexpr float kSlideSeconds = 0.5f;
/// Slides a node (local position) in the game's plain linear way.
Tween slide(SceneNode& n, Vec3 to) { return tween::moveLocal(n, to, kSlideSeconds).setEase(Ease::Linear); }

bool armed(const Ref<SceneNode>& button) { return button && button->getComponent<CollisionShape>(); }

/// World units: the least a child's finger can be sure to hit.
constexpr float kSmallestTap = 1.2f;

/// Arms a button with a finger-wide touch shape. The two buttons sit closer than a
/// finger, so each shape reaches away from the other and stops halfway between them:
/// a press always means the button it is nearer to.
void arm(const Ref<SceneNode>& button, const Ref<SceneNode>& neighbour) {
    SceneNode* b = button.get();
    if (!b || b->getComponent<CollisionShape>()) return;
    auto& shape = b->addComponent<CollisionShape>();
    Vec3 s = b->lossyScale();
    float sx = std::max(std::abs(s.x), 1e-3f), sy = std::max(std::abs(s.y), 1e-3f);
    shape.size = {kSmallestTap / sx, kSmallestTap / sy};
    if (SceneNode* o = neighbour.get()) {
        float gap = o->position().x - b->position().x;  // world units, signed towards the neighbour
        float reach = std::abs(gap) / 2;                // the shape's edge on the neighbour's side
        if (reach < kSmallestTap / 2) shape.offset.x = (reach - kSmallestTap / 2) * (gap < 0 ? -1.0f : 1.0f) / sx;
    }
}

void disarm(const Ref<SceneNode>& button) {
    if (SceneNode* b = button.get())
        if (auto* shape = b->getComponent<CollisionShape>()) b->removeComponent(*shape);
}

}  // namespace

// Set before any piece can ask for it.
void LaundryWorking::awake() { instance() = this; }

void LaundryWorking::start() {
    ads().hideBanner();
    Ref<LaundryWorking> self(this);
    auto bucketIn = [self] {
        if (!self) return;
        SceneNode* bucket = self->ClothPinkBucket.get();
        if (!bucket) return self->armDrags(self->AllClothesDrag);
        slide(*bucket, kBasketIn).onComplete([self] {
            if (self) self->armDrags(self->AllClothesDrag);
        });
    };
    if (SceneNode* pop = POP.get())
        games::playIntro(*pop, 1.0f, 0.0f, bucketIn);
    else
        bucketIn();
}

void LaundryWorking::onDisable() {
    // Leaving mid-wash (home, back, a replay) takes the machine's hum along.
    if (!washing_) return;
    washing_ = false;
    if (SoundManager* sm = SoundManager::instance().get()) sm->CreepyHandStopOtherLoop();
}

void LaundryWorking::armDrags(const std::vector<Ref<SceneNode>>& pieces) {
    for (const Ref<SceneNode>& piece : pieces)
        if (SceneNode* n = piece.get(); n && !n->getComponent<LaundryDrag>()) n->addComponent<LaundryDrag>();
}

void LaundryWorking::showHintsFor(const SceneNode& piece) {
    std::erase_if(ShadowsClothesPIece, games::filled);
    auto* sv = piece.getComponent<SpriteView>();
    // The detergent box has no picture of its own: it lights no shadow.
    if (const Sprite* picture = sv ? sv->sprite : nullptr)
        for (const Ref<SceneNode>& shadow : ShadowsClothesPIece)
            if (auto* ssv = shadow->getComponent<SpriteView>(); ssv && ssv->sprite == picture) shadow->setActive(true);
    std::erase_if(CleanClothesPIece, games::filled);
    for (const Ref<SceneNode>& place : CleanClothesPIece)
        if (place->name() == piece.name()) place->setActive(true);
}

void LaundryWorking::hideHints() {
    for (const Ref<SceneNode>& shadow : ShadowsClothesPIece) games::show(shadow.get(), false);
    for (const Ref<SceneNode>& place : CleanClothesPIece) games::show(place.get(), false);
}

void LaundryWorking::dirtyClothesIn() {
    debugLog("CheckBtn");
    Ref<LaundryWorking> self(this);
    auto detergentIn = [self] {
        if (!self) return;
        SceneNode* box = self->Detergent.get();
        if (!box) return;
        slide(*box, kBasketIn).onComplete([self] {
            if (!self) return;
            self->armDrags({self->Detergent});
            games::show(self->hand1.get(), true);
        });
    };
    if (SceneNode* bucket = ClothPinkBucket.get())
        slide(*bucket, kBasketOut).onComplete(detergentIn);
    else
        detergentIn();
}

void LaundryWorking::DetergentWork() {
    if (!Detergent || detergentStarted_) return;
    detergentStarted_ = true;
    debugLog("Work");
    startTask(pourDetergent());
}

DelayedTask LaundryWorking::pourDetergent() {
    co_await games::finished(slide(*Detergent, kOverDrawer));
    if (!Detergent) co_return;
    co_await games::finished(tween::rotate(*Detergent, {0, 0, 0}, 0.5f).setEase(Ease::Linear));
    games::show(BoxClose.get(), false);
    games::show(BoxOPen.get(), true);
    if (Powder) co_await games::finished(tween::scale(*Powder, Vec3{1, 1, 1}, 0.8f).setEase(Ease::Linear));
    co_await wait(1.0f);
    if (Powder)
        if (auto* sv = Powder->getComponent<SpriteView>()) sv->sprite = nullptr;
    if (!Detergent) co_return;
    tween::rotate(*Detergent, {0, 0, -67.22f}, 0.2f).setEase(Ease::Linear);
    // The green button is armed once the box has left: the end of the longer tween.
    co_await games::finished(
        tween::moveLocal(*Detergent, kBasketOut, 1.0f).setDelay(0.5f).setEase(Ease::InBounce, 0.5f, 0.5f));
    games::show(hand1.get(), false);
    games::show(hand2.get(), true);
    games::show(BoxClose.get(), true);
    games::show(BoxOPen.get(), false);
    arm(GreenBtn, RedBtn);
}

void LaundryWorking::GreenBtnWork() {
    if (!armed(GreenBtn)) return;
    games::show(hand2.get(), false);
    playShellSound(&SoundManager::NormalButtonSound);
    if (SoundManager* sm = SoundManager::instance().get()) sm->CreepyHandOtherLoop(sm->WashingmachineSound);
    washing_ = true;
    disarm(GreenBtn);
    games::show(DoorClose.get(), true);
    games::show(DoorOpen.get(), false);
    games::show(ShadowParent.get(), false);
    games::show(BubbleObj.get(), true);
    startTask(wash());
}

DelayedTask LaundryWorking::wash() {
    co_await wait(kWashSeconds);
    arm(RedBtn, GreenBtn);
    if (SceneNode* bubbles = BubbleObj.get())
        if (auto* anim = bubbles->getComponent<AnimationPlayer>()) anim->setEnabled(false);
    games::show(hand3.get(), true);
}

void LaundryWorking::REdBtnWork() {
    if (!armed(RedBtn)) return;
    games::show(hand3.get(), false);
    if (SoundManager* sm = SoundManager::instance().get()) sm->CreepyHandStopOtherLoop();
    washing_ = false;
    playShellSound(&SoundManager::NormalButtonSound);
    games::show(DoorClose.get(), false);
    games::show(DoorOpen.get(), true);
    games::show(CleanClothParent.get(), true);
    games::show(BubbleObj.get(), false);
    disarm(RedBtn);
    Ref<LaundryWorking> self(this);
    if (SceneNode* basket = YellowBucket.get())
        slide(*basket, kBasketIn).onComplete([self] {
            if (self) self->armDrags(self->CleanCloth);
        });
    else
        armDrags(CleanCloth);
}

void LaundryWorking::cleanClothesIn() {
    Ref<LaundryWorking> self(this);
    if (SceneNode* basket = YellowBucket.get())
        slide(*basket, kBasketOut).onComplete([self] {
            if (self) self->Won();
        });
    else
        Won();
}

void LaundryWorking::Won() {
    if (won_) return;
    won_ = true;
    debugLog("CheckMAte");
    games::show(BackBtn.get(), true);
    games::show(ReplayBtn.get(), true);
    playShellSound(&SoundManager::winSound);
    if (ParticleEffect* p = Win.get()) p->play();
    GameManager::Instance().ClothMachine = 1;
    if (SceneNode* red = RedBtn.get())
        if (auto* shape = red->getComponent<CollisionShape>()) shape->setEnabled(false);
    games::vibrateForWin();
    games::countWinForRatePrompt("LaundryMachineGame");
}

void LaundryWorking::WashroomFunction() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    startTask(games::leaveThroughLoading("WashroomScene"));
}

void LaundryWorking::ReplayBtn1() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManager::NormalButtonSound);
    SceneLoader::load("LaundryMachineGame");
}

BOO_COMPONENT(LaundryWorking,
              (ClothPinkBucket, ShadowsClothesPIece, AllClothesDrag, DoorClose, DoorOpen, BubbleObj, GreenBtn, RedBtn,
               Detergent, Powder, BoxClose, BoxOPen, ShadowParent, CleanClothParent, CleanClothesPIece, YellowBucket,
               CleanCloth, BackBtn, ReplayBtn, POP, Win, hand1, hand2, hand3),
              (GreenBtnWork, REdBtnWork, WashroomFunction, ReplayBtn1, DetergentWork))

}  // namespace boo
