#include "rooms/basket_lift.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "rooms/tween_wait.hpp"

namespace boo {

void BasketDone::update() {
    if (moving_) return;
    SceneNode* point = node().child(0);
    SceneNode* item = point ? point->child(0) : nullptr;
    if (!item) return;
    // The ride starts once the toy has landed in the basket: started sooner, the
    // basket would leave the toy hanging above it and let it go in mid-air.
    if (auto* toy = item->getComponent<Interactable>(); toy && toy->holdsPressLock()) return;
    moving_ = true;
    startTask(Carry(item));
}

DelayedTask BasketDone::Carry(Ref<SceneNode> item) {
    Ref<CollisionShape> shape = item->getComponent<CollisionShape>();
    if (CollisionShape* s = shape.get()) s->setEnabled(false);
    if (auto* creak = node().getComponent<SoundChannel>()) creak->play();
    co_await untilDone(tween::moveLocal(node(), kBottom, kDown).setEase(Ease::Linear));
    if (CollisionShape* s = shape.get()) s->setEnabled(true);
    // The basket takes nothing until it is back at the top: the toy let go in it
    // would land in it again.
    Ref<CollisionShape> own = node().getComponent<CollisionShape>();
    if (CollisionShape* s = own.get()) s->setEnabled(false);
    if (SceneNode* n = item.get()) {
        n->setParent(nullptr, true);
        // Let go at the bottom, it drops to the floor below like any toy let go.
        if (auto* it = n->getComponent<Interactable>()) {
            it->ChildOfPAO = false;
            it->InteractedWith();
        }
    }
    co_await untilDone(tween::moveLocal(node(), kTop, kUp).setEase(Ease::Linear));
    if (CollisionShape* s = own.get()) s->setEnabled(true);
    moving_ = false;
}

BOO_SCRIPT(BasketDone, s) {}

}  // namespace boo
