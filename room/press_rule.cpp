#include "room/press_rule.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"

namespace boo {
namespace {

bool isDescendantOrSelf(const SceneNode& n, const SceneNode& root) {
    for (const SceneNode* p = &n; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

template <class F>
void eachOwnSprite(const SceneNode& n, const SceneNode& root, const F& f) {
    if (!n.activeInHierarchy()) return;
    if (&n != &root && n.getComponent<Holdable>()) return;  // something lying on or in it
    for (auto& c : n.components())
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && sv->visible()) f(*sv);
    for (const auto& k : n.children()) eachOwnSprite(*k, root, f);
}

void collectFront(const SceneNode& n, const SceneNode& root, DrawKey& best, const Vec2* at) {
    if (!n.activeInHierarchy()) return;
    if (&n != &root && n.getComponent<Holdable>()) return;  // something lying on or in it
    for (auto& c : n.components())
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && sv->visible())
            if (!at || sv->bounds().contains2D({at->x, at->y, 0}))
                best = std::max(best, DrawKey{sv->sortingLayerIndex(), sv->sortingOrder});
    for (const auto& k : n.children()) collectFront(*k, root, best, at);
}

bool receivesPresses(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<const Script*>(c.get()); s && s->receivesPress() && s->isActiveAndEnabled())
            return true;
    return false;
}

bool hasScript(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<const Script*>(c.get()); s && s->isActiveAndEnabled()) return true;
    return false;
}

/// The prop a touch shape belongs to: its node when a script sits there, else the
/// parent that carries the script (a container's open and closed pictures). Floor
/// lines, trigger areas and bare pictures take no presses.
const SceneNode* pressTakerOf(const CollisionShape& s) {
    if (s.isTrigger) return nullptr;
    const SceneNode& n = s.node();
    if (n.compareTag("Ground")) return nullptr;
    if (hasScript(n)) return &n;
    if (const SceneNode* p = n.parent(); p && hasScript(*p)) return &n;
    return nullptr;
}

bool related(const SceneNode& a, const SceneNode& b) { return isDescendantOrSelf(a, b) || isDescendantOrSelf(b, a); }

/// What of a node a press meets: a picture drawn at the point ranks above a touch
/// shape that only reaches there (a knob's margin over the wall beside it).
struct Met {
    bool drawnHere = false;
    DrawKey key;
};

Met metAt(const SceneNode& n, Vec2 p) {
    DrawKey k;
    collectFront(n, n, k, &p);
    if (k.layer >= 0) return {true, k};
    return {false, PressRule::frontOf(n)};
}

/// `m` of node `n` is in front of `prop`'s; equal layer and order draw in tree order,
/// so the later node is in front.
bool inFront(Met m, const SceneNode& n, Met prop, const SceneNode& p) {
    if (m.drawnHere != prop.drawnHere) return m.drawnHere;
    return m.key > prop.key || (m.key == prop.key && n.treeIndex() > p.treeIndex());
}

/// `layerFirst`: a whole sorting layer draws over a lower one whatever holds the point
/// (a child in the bar over a door of the room behind the bar).
bool otherPropInFront(const SceneNode& prop, Met propKey, Vec2 worldPt, bool engineChose, bool layerFirst = false) {
    for (CollisionShape* s : Engine::current().system<Physics>().overlapPoint(worldPt)) {
        const SceneNode* n = pressTakerOf(*s);
        if (!n || related(*n, prop) || n->getComponent<Holdable>()) continue;
        if (engineChose && receivesPresses(*n)) continue;
        Met m = metAt(*n, worldPt);
        if (layerFirst && m.key.layer != propKey.key.layer) {
            if (m.key.layer > propKey.key.layer) return true;
            continue;
        }
        if (inFront(m, *n, propKey, prop)) return true;
    }
    return false;
}

}  // namespace

DrawKey PressRule::frontOf(const SceneNode& n) {
    DrawKey k;
    collectFront(n, n, k, nullptr);
    return k;
}

DrawKey PressRule::drawnAt(const SceneNode& n, Vec2 worldPt) {
    DrawKey k;
    collectFront(n, n, k, &worldPt);
    return k.layer < 0 ? frontOf(n) : k;
}

bool PressRule::worldInputOpen(Vec2 screenPx) {
    if (GameManager::Instance().worldInputSuspended()) return false;
    Ui& ui = Engine::current().system<Ui>();
    return !ui.isPointerOver(screenPx) && !ui.hasSelection();
}

bool PressRule::draggableInFront(const SceneNode& prop, Vec2 worldPt) {
    if (SceneNode* held = ItemMover::selectedItem().get(); held && !isDescendantOrSelf(prop, *held)) return true;
    LayerMask mask = LayerMask::of(layers::InteractableObject);
    if (ItemMover* m = ItemMover::instance().get()) mask = m->def().interactableLayer;
    Physics& physics = Engine::current().system<Physics>();
    Met propKey = metAt(prop, worldPt);
    for (CollisionShape* s : physics.overlapCircle(worldPt, ItemMover::kPickRadius, mask)) {
        const SceneNode& n = s->node();
        const Holdable* h = n.getComponent<Holdable>();
        if (!h || !h->isActiveAndEnabled() || !h->isAllowToDrag) continue;
        // The prop itself, or a draggable that carries the prop, is not "in front of" it.
        if (isDescendantOrSelf(prop, n)) continue;
        // A toy lying in the prop counts like any other: it is drawn in front when it shows.
        if (inFront(metAt(n, worldPt), n, propKey, prop)) return true;
    }
    // Another prop drawn over this one at the point takes the press instead: a switch
    // hung in front of a door, a door in front of the shelf behind it.
    // Between two props that hear presses on their own shapes the engine has already
    // given the press to one; the rule does not take it back (nobody would answer).
    return otherPropInFront(prop, propKey, worldPt, receivesPresses(prop));
}

bool PressRule::propInFront(const SceneNode& n, Vec2 worldPt) {
    return otherPropInFront(n, metAt(n, worldPt), worldPt, false, true);
}

bool PressRule::pictureHolds(const SceneNode& n, Vec2 worldPt) {
    bool held = false;
    eachOwnSprite(n, n, [&](const SpriteView& sv) {
        held = held || sv.bounds().contains2D({worldPt.x, worldPt.y, 0});
    });
    return held;
}

float PressRule::pictureDistance(const SceneNode& n, Vec2 worldPt) {
    float best = std::numeric_limits<float>::max();
    eachOwnSprite(n, n, [&](const SpriteView& sv) {
        Bounds b = sv.bounds();
        float dx = std::max({b.min().x - worldPt.x, 0.0f, worldPt.x - b.max().x});
        float dy = std::max({b.min().y - worldPt.y, 0.0f, worldPt.y - b.max().y});
        best = std::min(best, std::hypot(dx, dy));
    });
    return best;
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
