#include "input/press_rule.hpp"

#include "input/game_manager.hpp"
#include "input/item_mover.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"

namespace boo {
namespace {

bool isDescendantOrSelf(const SceneNode& n, const SceneNode& root) {
    for (const SceneNode* p = &n; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

void collectFront(const SceneNode& n, const SceneNode& root, DrawKey& best) {
    if (!n.activeInHierarchy()) return;
    if (&n != &root && n.getComponent<Holdable>()) return;  // something lying on or in it
    for (auto& c : n.components())
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && sv->visible())
            best = std::max(best, DrawKey{sv->sortingLayerIndex(), sv->sortingOrder});
    for (const auto& k : n.children()) collectFront(*k, root, best);
}

}  // namespace

DrawKey PressRule::frontOf(const SceneNode& n) {
    DrawKey k;
    collectFront(n, n, k);
    return k;
}

bool PressRule::worldInputOpen(Vec2 screenPx) {
    if (GameManager::Instance().worldInputSuspended()) return false;
    Ui& ui = Engine::current().system<Ui>();
    return !ui.isPointerOver(screenPx) && !ui.hasSelection();
}

bool PressRule::draggableInFront(const SceneNode& prop, Vec2 worldPt) {
    if (SceneNode* held = ItemMover::selectedItem.get(); held && !isDescendantOrSelf(prop, *held)) return true;
    LayerMask mask = LayerMask::of(layers::InteractableObject);
    if (ItemMover* m = ItemMover::instance.get()) mask = m->interactableLayer;
    DrawKey propKey = frontOf(prop);
    for (CollisionShape* s : Engine::current().system<Physics>().overlapCircle(worldPt, ItemMover::kPickRadius, mask)) {
        const SceneNode& n = s->node();
        const Holdable* h = n.getComponent<Holdable>();
        if (!h || !h->isActiveAndEnabled() || !h->isAllowToDrag) continue;
        // The prop itself, or a draggable that carries the prop, is not "in front of" it.
        if (isDescendantOrSelf(prop, n)) continue;
        // A toy lying in the prop counts like any other: it is drawn in front when it shows.
        // Equal layer and order draw in tree order: the later node is in front.
        if (DrawKey k = frontOf(n); k > propKey || (k == propKey && n.treeIndex() > prop.treeIndex())) return true;
    }
    return false;
}

bool PressRule::allows(const SceneNode& prop, Vec2 screenPx) {
    if (!worldInputOpen(screenPx)) return false;
    Camera* cam = Camera::main();
    if (!cam) return true;
    Vec3 w = cam->screenToWorld({screenPx.x, screenPx.y, 0});
    return !draggableInFront(prop, {w.x, w.y});
}

bool PressRule::allowsAtPointer(const SceneNode& prop) {
    Vec3 p = Engine::current().system<Input>().pointerPosition();
    return allows(prop, {p.x, p.y});
}

}  // namespace boo
