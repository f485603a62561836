/*
 * Carries a washing game from stage to stage, with control passing back and forth between the
 * pieces, the buttons and timed animation. LaundryDrag calls in when a set of clothes is complete
 * or the detergent reaches the drawer; a slide or a coroutine then plays, and its end makes the
 * next pieces or button usable. The two button handlers continue the chain in the same way, up to
 * Won. Slides finish after the method that began them has returned, so their callbacks hold a Ref
 * and test it before touching the script.
 */
#include "minigames/laundry_working.hpp"

#include <algorithm>
#include <cmath>

#include "minigames/game_steps.hpp"
#include "minigames/laundry_drag.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/ads.hpp"
#include "room/game_manager.hpp"
#include "room/ui_sounds.hpp"

namespace boo {
namespace {

// The pink bucket, the detergent box and the yellow basket use these two spots in turn, so each
// has to leave before the next slides in. Both have the same height, and the way out is 11 units
// to the right (2.92 to 13.92).
constexpr Vec3 kBasketIn{2.92f, -2.55f, 0};
constexpr Vec3 kBasketOut{13.92f, -2.55f, 0};
constexpr Vec3 kOverDrawer{-2.75f, 1.83f, 0};
constexpr float kSlideSeconds = 0.5f;
/// Slides a node (local position) in the game's plain linear way.
Tween slide(SceneNode& n, Vec3 to) { return tween::moveLocal(n, to, kSlideSeconds).setEase(Ease::Linear); }

// The shape itself is the armed state, so there is no separate flag that could disagree with what
// can be pressed.
bool armed(const Ref<SceneNode>& button) { return button && button->getComponent<CollisionShape>(); }

/// World units: the least a child's finger can be sure to hit.
constexpr float kSmallestTap = 1.2f;

/// Arms a button with a finger-wide touch shape. The two buttons sit closer than a
/// finger, so each shape reaches away from the other and stops halfway between them:
/// a press always means the button it is nearer to.
void arm(const Ref<SceneNode>& button, const Ref<SceneNode>& neighbour) {
    SceneNode* b = button.get();
    // A button that is already armed keeps its shape, so a repeated call adds no second one.
    if (!b || b->getComponent<CollisionShape>()) return;
    auto& shape = b->addComponent<CollisionShape>();
    Vec3 s = b->lossyScale();
    // A mirrored node has a negative scale, hence the absolute value; the floor of 0.001 keeps the
    // divisions below away from zero.
    float sx = std::max(std::abs(s.x), 1e-3f), sy = std::max(std::abs(s.y), 1e-3f);
    // The size is in the button's local units, so the scale is divided out: at scale 0.5 the side
    // is 1.2 / 0.5 = 2.4 local, which is 1.2 in the world.
    shape.size = {kSmallestTap / sx, kSmallestTap / sy};
    if (SceneNode* o = neighbour.get()) {
        float gap = o->position().x - b->position().x;  // world units, signed towards the neighbour
        float reach = std::abs(gap) / 2;                // the shape's edge on the neighbour's side
        // Moves the shape away from the neighbour until its near edge lies at the midpoint. With
        // the neighbour 0.8 to the right and scale 0.5, reach is 0.4, so the offset is (0.4 - 0.6)
        // / 0.5 = -0.4 local, or -0.2 in the world, and the shape spans -0.8 to 0.4. From a reach
        // of 0.6 upwards the shape stays centred.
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
        SceneNode* bucket = self->def_.clothPinkBucket.get();
        // With no bucket there is no slide to wait for, so the clothes become draggable at once
        // instead of never.
        if (!bucket) return self->armDrags(self->def_.allClothesDrag);
        slide(*bucket, kBasketIn).onComplete([self] {
            if (self) self->armDrags(self->def_.allClothesDrag);
        });
    };
    if (SceneNode* pop = def_.pop.get())
        games::playIntro(*pop, 1.0f, 0.0f, bucketIn);
    else
        bucketIn();
}

// washing_ holds only from the green press to the red one, so outside a wash no other loop is cut
// off here.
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
    std::erase_if(shadows_, games::filled);
    auto* sv = piece.getComponent<SpriteView>();
    // The detergent box has no picture of its own: it lights no shadow.
    if (const Sprite* picture = sv ? sv->sprite : nullptr)
        for (const Ref<SceneNode>& shadow : shadows_)
            if (auto* ssv = shadow->getComponent<SpriteView>(); ssv && ssv->sprite == picture) shadow->setActive(true);
    // The name search runs whatever the picture search found, since clean clothes are matched to
    // their places by name.
    std::erase_if(cleanPlaces_, games::filled);
    for (const Ref<SceneNode>& place : cleanPlaces_)
        if (place->name() == piece.name()) place->setActive(true);
}

void LaundryWorking::hideHints() {
    for (const Ref<SceneNode>& shadow : shadows_) games::show(shadow.get(), false);
    for (const Ref<SceneNode>& place : cleanPlaces_) games::show(place.get(), false);
}

void LaundryWorking::dirtyClothesIn() {
    debugLog("CheckBtn");
    Ref<LaundryWorking> self(this);
    auto detergentIn = [self] {
        if (!self) return;
        SceneNode* box = self->def_.detergent.get();
        if (!box) return;
        slide(*box, kBasketIn).onComplete([self] {
            if (!self) return;
            // Armed only when the slide is over, so a finger and the tween never pull at the box
            // together.
            self->armDrags({self->def_.detergent});
            games::show(self->hand1.get(), true);
        });
    };
    if (SceneNode* bucket = def_.clothPinkBucket.get())
        slide(*bucket, kBasketOut).onComplete(detergentIn);
    else
        detergentIn();
}

void LaundryWorking::DetergentWork() {
    // Both LaundryDrag and the bound name lead here, and the flag is never cleared, so the pouring
    // starts at most once.
    if (!def_.detergent || detergentStarted_) return;
    detergentStarted_ = true;
    debugLog("Work");
    startTask(pourDetergent());
}

// With powder present the steps add up to about 4.3 seconds: 0.5 for the slide, 0.5 for the turn,
// 0.8 for scaling the powder, a pause of 1, then a delay of 0.5 and a move of 1. The box is tested
// again after the waits because its node may have gone in the meantime.
DelayedTask LaundryWorking::pourDetergent() {
    co_await games::finished(slide(*def_.detergent, kOverDrawer));
    if (!def_.detergent) co_return;
    co_await games::finished(tween::rotate(*def_.detergent, {0, 0, 0}, 0.5f).setEase(Ease::Linear));
    games::show(BoxClose.get(), false);
    games::show(BoxOPen.get(), true);
    if (def_.powder) co_await games::finished(tween::scale(*def_.powder, Vec3{1, 1, 1}, 0.8f).setEase(Ease::Linear));
    co_await wait(1.0f);
    // Taking the sprite away empties the drawer to the eye while the powder's node stays in the
    // scene.
    if (def_.powder)
        if (auto* sv = def_.powder->getComponent<SpriteView>()) sv->sprite = nullptr;
    if (!def_.detergent) co_return;
    // Not awaited: this turn takes 0.2 seconds and is over before the move below begins, as that
    // one first sits out a delay of 0.5.
    tween::rotate(*def_.detergent, {0, 0, -67.22f}, 0.2f).setEase(Ease::Linear);
    // The green button is armed once the box has left: the end of the longer tween.
    co_await games::finished(
        tween::moveLocal(*def_.detergent, kBasketOut, 1.0f).setDelay(0.5f).setEase(Ease::InBounce, 0.5f, 0.5f));
    games::show(hand1.get(), false);
    games::show(hand2.get(), true);
    games::show(BoxClose.get(), true);
    games::show(BoxOPen.get(), false);
    arm(GreenBtn, RedBtn);
}

void LaundryWorking::GreenBtnWork() {
    // The handler can be called by its bound name at any stage, so it checks the button's turn
    // itself. Disarming below makes a second press end here, and only one wash is started.
    if (!armed(GreenBtn)) return;
    games::show(hand2.get(), false);
    playShellSound(&SoundManagerDef::NormalButtonSound);
    if (SoundManager* sm = SoundManager::instance().get()) sm->CreepyHandOtherLoop(sm->def().WashingmachineSound);
    washing_ = true;
    disarm(GreenBtn);
    games::show(DoorClose.get(), true);
    games::show(DoorOpen.get(), false);
    games::show(def_.shadowParent.get(), false);
    games::show(def_.bubbleObj.get(), true);
    startTask(wash());
}

DelayedTask LaundryWorking::wash() {
    co_await wait(kWashSeconds);
    // The green button has lost its shape by now but still serves as the neighbour, so the red
    // shape keeps to its own half.
    arm(RedBtn, GreenBtn);
    // Only the animation stops: the bubbles stay in view, standing still, until the red button
    // hides them.
    if (SceneNode* bubbles = def_.bubbleObj.get())
        if (auto* anim = bubbles->getComponent<AnimationPlayer>()) anim->setEnabled(false);
    games::show(hand3.get(), true);
}

void LaundryWorking::REdBtnWork() {
    if (!armed(RedBtn)) return;
    games::show(hand3.get(), false);
    if (SoundManager* sm = SoundManager::instance().get()) sm->CreepyHandStopOtherLoop();
    // Cleared along with the sound, so a later onDisable does not stop the loop a second time.
    washing_ = false;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    games::show(DoorClose.get(), false);
    games::show(DoorOpen.get(), true);
    games::show(def_.cleanClothParent.get(), true);
    games::show(def_.bubbleObj.get(), false);
    disarm(RedBtn);
    Ref<LaundryWorking> self(this);
    // The clean clothes are already in view, but they cannot be dragged until the basket that
    // takes them has arrived.
    if (SceneNode* basket = def_.yellowBucket.get())
        slide(*basket, kBasketIn).onComplete([self] {
            if (self) self->armDrags(self->def_.cleanCloth);
        });
    else
        armDrags(def_.cleanCloth);
}

void LaundryWorking::cleanClothesIn() {
    Ref<LaundryWorking> self(this);
    if (SceneNode* basket = def_.yellowBucket.get())
        slide(*basket, kBasketOut).onComplete([self] {
            if (self) self->Won();
        });
    else
        Won();
}

void LaundryWorking::Won() {
    // Keeps the reward to a single run: the win is counted once towards the rate prompt, and the
    // sound and particles do not start over.
    if (won_) return;
    won_ = true;
    debugLog("CheckMAte");
    games::show(BackBtn.get(), true);
    games::show(ReplayBtn.get(), true);
    playShellSound(&SoundManagerDef::winSound);
    if (ParticleEffect* p = def_.win.get()) p->play();
    GameManager::Instance().ClothMachine = 1;
    if (SceneNode* red = RedBtn.get())
        if (auto* shape = red->getComponent<CollisionShape>()) shape->setEnabled(false);
    games::vibrateForWin();
    games::countWinForRatePrompt("LaundryMachineGame");
}

void LaundryWorking::WashroomFunction() {
    // Shared with ReplayBtn1 and never cleared here, so one press on either exit shuts out the
    // other.
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    startTask(games::leaveThroughLoading("WashroomScene"));
}

void LaundryWorking::ReplayBtn1() {
    if (leaving_) return;
    leaving_ = true;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    SceneLoader::load("LaundryMachineGame");
}

// Some names are easy to mix up: "CleanCloth" is the list of pieces to drag, while
// "CleanClothesPIece" is the list of places waiting for them.
BOO_SCRIPT(LaundryWorking, s) {
    s.field("ClothPinkBucket", &LaundryWorkingDef::clothPinkBucket);
    s.state("ShadowsClothesPIece", &LaundryWorking::shadows_);
    s.field("AllClothesDrag", &LaundryWorkingDef::allClothesDrag);
    s.state("DoorClose", &LaundryWorking::DoorClose);
    s.state("DoorOpen", &LaundryWorking::DoorOpen);
    s.field("BubbleObj", &LaundryWorkingDef::bubbleObj);
    s.state("GreenBtn", &LaundryWorking::GreenBtn);
    s.state("RedBtn", &LaundryWorking::RedBtn);
    s.field("Detergent", &LaundryWorkingDef::detergent);
    s.field("Powder", &LaundryWorkingDef::powder);
    s.state("BoxClose", &LaundryWorking::BoxClose);
    s.state("BoxOPen", &LaundryWorking::BoxOPen);
    s.field("ShadowParent", &LaundryWorkingDef::shadowParent);
    s.field("CleanClothParent", &LaundryWorkingDef::cleanClothParent);
    s.state("CleanClothesPIece", &LaundryWorking::cleanPlaces_);
    s.field("YellowBucket", &LaundryWorkingDef::yellowBucket);
    s.field("CleanCloth", &LaundryWorkingDef::cleanCloth);
    s.state("BackBtn", &LaundryWorking::BackBtn);
    s.state("ReplayBtn", &LaundryWorking::ReplayBtn);
    s.field("POP", &LaundryWorkingDef::pop);
    s.field("Win", &LaundryWorkingDef::win);
    s.state("hand1", &LaundryWorking::hand1);
    s.state("hand2", &LaundryWorking::hand2);
    s.state("hand3", &LaundryWorking::hand3);
    s.op("GreenBtnWork", &LaundryWorking::GreenBtnWork);
    s.op("REdBtnWork", &LaundryWorking::REdBtnWork);
    s.op("WashroomFunction", &LaundryWorking::WashroomFunction);
    s.op("ReplayBtn1", &LaundryWorking::ReplayBtn1);
    s.op("DetergentWork", &LaundryWorking::DetergentWork);
}

}  // namespace boo
