/*
 * Moves a piece with the finger and tweens it back to startPosition on release. held_ links the
 * press callbacks: onPressBegan() sets it, dragging and lifting need it, and a hook that clears it
 * through dropIn() or handOver() cancels the glide home. Each step runs its hook before raising
 * its event.
 */
#include "minigames/drag_piece.hpp"

#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/game_manager.hpp"

namespace boo {
namespace {

Vec3 fingerWorldPoint() {
    Camera* cam = Camera::main();
    Vec3 px = Engine::current().system<Input>().pointerPosition();
    // With no main camera the raw pixel position stands in for the world point.
    return cam ? cam->screenToWorld(px) : px;
}

}  // namespace

void DragPiece::start() {
    startPosition = node().position();
    firstFrame();
}

void DragPiece::onPressBegan() {
    if (GameManager::Instance().ForUI) return;
    // Pressed again while gliding home: the glide must not pull it out of the finger.
    tween::kill(node());
    held_ = true;
    offset = node().position() - fingerWorldPoint();
    pickedUp();
    ActionDownEvent.raise();
}

void DragPiece::onPressDrag() {
    if (!held_ || GameManager::Instance().ForUI) return;
    Vec3 p = fingerWorldPoint() + offset;
    p.z = 0;
    node().setPosition(p);
    dragged();
    ActionMoveEvent.raise();
}

void DragPiece::onPressEnded() {
    if (!held_) return;
    // With ForUI set, lifted() is skipped, so the piece cannot drop in, yet it still glides home.
    if (!GameManager::Instance().ForUI) {
        lifted();
        if (!held_) return;  // it dropped in
    }
    release();
}

void DragPiece::onDisable() {
    // Its node is going (or going dark) with the scene: nothing left to move or show.
    held_ = false;
}

void DragPiece::stopDragging() {
    // Releases before disabling, because onDisable() clears held_ and the glide would then not
    // start.
    if (held_) release();
    setEnabled(false);
}

void DragPiece::release() {
    // Cleared first, so letGo() and the ActionUpEvent listeners already see the piece as not held.
    held_ = false;
    letGo();
    tween::move(node(), startPosition, kGlideSeconds);
    ActionUpEvent.raise();
}

SpriteView* DragPiece::view() const { return node().getComponent<SpriteView>(); }

void DragPiece::setLook(int sortingOrder, bool animating) {
    if (SpriteView* sv = view()) sv->sortingOrder = sortingOrder;
    if (auto* anim = node().getComponent<AnimationPlayer>()) anim->setEnabled(animating);
}

void DragPiece::dropIn() {
    held_ = false;
    node().destroy();
}

void DragPiece::touchTriggersUnder(const std::function<void(CollisionShape&)>& touch) {
    auto* own = node().getComponent<CollisionShape>();
    if (!own) return;
    for (CollisionShape* s : Engine::current().system<Physics>().overlapShape(*own)) {
        // Checked before each shape: once touch has dropped the piece in, a second overlapping
        // place must not take it too.
        if (!held_) return;
        if (s->isTrigger) touch(*s);
    }
}

}  // namespace boo
