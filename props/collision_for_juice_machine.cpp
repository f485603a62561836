/*
 * Turns trigger contacts between the jug and a glass into pouring. Entering picks the juice
 * picture and starts the pour, each stay moves one step of juice, and leaving stops it. The
 * glass's isFilled and the jug's isEmpty decide when a pour may start and when it ends.
 */
#include "props/collision_for_juice_machine.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "props/filling_glass.hpp"
#include "props/jucier_machine.hpp"

namespace boo {
namespace {

// Null for a shape without the "Glass" tag, and for a tagged one that has no FillingGlass on its
// node.
FillingGlass* glassOf(CollisionShape& other) {
    if (!other.node().compareTag("Glass")) return nullptr;
    return other.node().getComponent<FillingGlass>();
}

}  // namespace

void CollisionForJuiceMachine::onTriggerEnter(CollisionShape& other) {
    JucierMachine* jm = def_.jm.get();
    FillingGlass* glass = glassOf(other);
    if (!jm || !glass || !node().activeInHierarchy() || jm->isEmpty || glass->isFilled) return;
    // The glass keeps its old picture if the jug has none for its kind; the pour starts either
    // way.
    if (SpriteView* layer = glass->def().myFillingLayer.get())
        if (const Sprite* s = jm->kindSprite(jm->def().glassLayerImages, "glass picture")) layer->sprite = s;
    jm->StartFilling();
}

void CollisionForJuiceMachine::onTriggerStay(CollisionShape& other) {
    JucierMachine* jm = def_.jm.get();
    FillingGlass* glass = glassOf(other);
    if (!jm || !glass) return;
    if (jm->isEmpty || glass->isFilled) {
        jm->StopFilling();
        return;
    }
    // An isFilled or isEmpty set by this step is noticed at the next stay, which then stops the
    // pour.
    glass->FillMe();
    jm->EmptyMe();
}

void CollisionForJuiceMachine::onTriggerExit(CollisionShape& other) {
    if (JucierMachine* jm = def_.jm.get(); jm && glassOf(other)) jm->StopFilling();
}

BOO_SCRIPT(CollisionForJuiceMachine, s) { s.field("JM", &CollisionForJuiceMachineDef::jm); }

}  // namespace boo
