/*
 * Follows one press from pointer down to up. update picks a node on the down frame, select keeps
 * it in SelectedItem and calls Down on its ActionHandler, held frames call Drag where the handler
 * allows it, and release calls Up and then letGo. While a handler is pressed the camera is stopped
 * through a flag shared with CameraController, and holdsCamera_ records whether this controller
 * set it.
 */
#include "characters/touch_controller.hpp"

#include "objects/action_handler.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/item_mover.hpp"
#include "room/press_rule.hpp"

namespace boo {
namespace {

// The front-most visible sprite of a subtree; sprites at order 0 or below count
// as scenery and make nothing pickable.
bool frontMost(const SceneNode& n, DrawKey& best) {
    if (!n.activeInHierarchy()) return false;
    bool found = false;
    for (auto& c : n.components()) {
        auto* sv = dynamic_cast<const SpriteView*>(c.get());
        // A skipped sprite does not rule out its node: with order 0 here and a visible child
        // sprite at order 5, the child's key counts.
        if (!sv || !sv->visible() || sv->sortingOrder <= 0) continue;
        DrawKey k{sv->sortingLayerIndex(), sv->sortingOrder};
        if (!found || k > best) best = k;
        found = true;
    }
    for (const auto& child : n.children()) {
        DrawKey k;
        if (frontMost(*child, k)) {
            if (!found || k > best) best = k;
            found = true;
        }
    }
    return found;
}

}  // namespace

void TouchController::awake() { instance() = this; }

void TouchController::start() {
    myCamera = Camera::main();
    SelectedItem.reset();
    IsStop() = false;
}

void TouchController::onDisable() { letGo(); }

SceneNode* TouchController::pick(Vec2 w) {
    SceneNode* result = nullptr;
    DrawKey best;
    for (CollisionShape* s : Engine::current().system<Physics>().overlapCircle(w, kPickRadius)) {
        DrawKey k;
        if (!frontMost(s->node(), k)) continue;
        if (!result || k > best) {
            best = k;
            result = &s->node();
        }
    }
    return result;
}

void TouchController::update() {
    if (IsStop()) return;
    Input& in = Engine::current().system<Input>();
    if (in.pointerDown()) {
        Vec3 px = in.pointerPosition();
        if (!PressRule::worldInputOpen({px.x, px.y})) return;
        if (!myCamera) myCamera = Camera::main();
        Camera* cam = myCamera.get();
        if (!cam) return;
        Vec3 w = cam->screenToWorld(px);
        SceneNode* n = pick({w.x, w.y});
        if (!n) {
            debugLog("Nothing Selected ");
            return;
        }
        select(n);
        return;
    }
    if (in.pointerHeld()) {
        SceneNode* n = SelectedItem.get();
        if (!n) return;
        // The down frame has already returned above, so Drag first runs on a frame after Down.
        if (auto* h = n->getComponent<ActionHandler>(); h && h->isDragable) h->Drag();
        return;
    }
    if (in.pointerUp()) {
        // Up runs before letGo, while the item is still selected and the camera still held.
        SceneNode* n = SelectedItem.get();
        if (n)
            if (auto* h = n->getComponent<ActionHandler>()) h->Up();
        letGo();
    }
}

void TouchController::select(SceneNode* n) {
    SelectedItem = n;
    debugLog("Object Selected " + n->name());
    auto* h = n->getComponent<ActionHandler>();
    // A node without a handler stays selected but does not stop the camera.
    if (!h) return;
    // The room does not pan under a finger that is pressing a control.
    if (!CameraController::stop()) {
        CameraController::stop() = true;
        // Set only when the stop is new: a stop made elsewhere is not this controller's to lift.
        holdsCamera_ = true;
    }
    h->Down();
}

void TouchController::letGo() {
    SelectedItem.reset();
    // An item still carried by ItemMover keeps the camera stopped after this press ends.
    if (holdsCamera_ && !ItemMover::selectedItem()) CameraController::stop() = false;
    holdsCamera_ = false;
}

BOO_SCRIPT(TouchController, s) {}

}  // namespace boo
