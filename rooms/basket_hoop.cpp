/*
 * A trigger contact hands the ball to take(), which filters it and starts Sequence(), a task that
 * carries the ball along a fixed path and gives it back ready to drag. ball_ marks the hoop as
 * taken from that contact to the task's last line, so contacts arriving meanwhile are turned away.
 * The task spans many frames, so it holds the ball and its components through Ref and looks again
 * after each wait.
 */
#include "rooms/basket_hoop.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/item_mover.hpp"
#include "rooms/tween_wait.hpp"

namespace boo {

namespace {

// Gives a target in the plane z = 0; a null node gives the origin.
Vec3 flat(const SceneNode* n) {
    Vec3 p = n ? n->position() : Vec3{};
    return {p.x, p.y, 0};
}

void play(SceneNode* look, const char* state) {
    if (auto* player = look ? look->getComponent<AnimationPlayer>() : nullptr) player->play(state);
}

}  // namespace

// Runs on enter and on stay, so a ball that was still in the finger when it entered is taken by a
// later contact, once let go.
void BasketBallObj::take(CollisionShape& other) {
    SceneNode& ball = other.node();
    if (busy() || !ball.compareTag(kBallTag)) return;
    // Still in the finger: the child is only carrying it through the ring.
    if (ItemMover::selectedItem().get() == &ball) return;
    // A ball without an Interactable is taken too; one whose dragging is switched off, as
    // Sequence() does for the ride, is not.
    auto* it = ball.getComponent<Interactable>();
    if (it && !it->isAllowToDrag) return;
    ball_ = &ball;
    startTask(Sequence());
}

DelayedTask BasketBallObj::Sequence() {
    Ref<SceneNode> ballRef = ball_;
    SceneNode* ball = ballRef.get();
    auto* it = ball->getComponent<Interactable>();
    Ref<Interactable> held = it;
    auto* shape = ball->getComponent<CollisionShape>();
    Ref<CollisionShape> shapeRef = shape;

    // The ball's own drop (its slide to the floor) gives way to the hoop's path, and
    // the press lock that drop held is let go with it.
    if (it) {
        // Read before leavePlace() and used after it, so the release does not depend on the state
        // that call leaves behind.
        bool locked = it->holdsPressLock();
        it->leavePlace();
        if (locked) ItemMover::pressLock().release(it->node());
        it->isAllowToDrag = false;  // nobody snatches it from its path
    }
    tween::kill(*ball);
    for (SpriteView* sv : ball->getComponentsInChildren<SpriteView>(true))
        sv->sortingLayer = std::string(Interactable::kRestLayer);
    if (shape) shape->setEnabled(false);
    if (auto* swish = node().getComponent<SoundChannel>()) swish->play();
    if (auto* swish = node().parent() ? node().parent()->getComponent<SoundChannel>() : nullptr) swish->play();

    co_await untilDone(tween::move(*ball, flat(def_.empty1.get()), kDrop));
    // If the ball is gone after a wait, ball_ reads as null as well, so busy() turns false without
    // a reset here.
    if (!ballRef) co_return;
    SceneNode* look = ballRef->child(0);
    play(look, "ball");
    if (auto* bounce = ballRef->getComponent<SoundChannel>()) bounce->play();
    co_await wait(kBounce);
    if (!ballRef) co_return;
    co_await untilDone(tween::move(*ballRef, flat(def_.empty2.get()), kRoll));
    if (!ballRef) co_return;
    look = ballRef->child(0);
    play(look, "ball_1");
    co_await wait(kSpin);
    if (!ballRef) co_return;

    ball = ballRef.get();
    look = ball->child(0);
    play(look, "idel");
    // The order matters: the picture is first brought to where the ball stands, then travels as
    // its child when the ball moves to empty1.
    if (look) look->setPosition(ball->position());
    ball->setPosition(def_.empty1 ? def_.empty1->position() : ball->position());
    if (Interactable* i = held.get()) {
        if (SceneNode* home = i->initialParent()) ball->setParent(home, true);
        // Set after the reparenting, so the original scale holds whatever setParent() did to the
        // local one.
        ball->setLocalScale(i->originalScale);  // its own size, not the one it had in the air
        i->isAllowToDrag = true;
    }
    if (CollisionShape* s = shapeRef.get()) s->setEnabled(true);
    ball_.reset();
}

BOO_SCRIPT(BasketBallObj, s) {
    s.field("Empty1", &BasketBallObjDef::empty1);
    s.field("Empty2", &BasketBallObjDef::empty2);
}

}  // namespace boo
