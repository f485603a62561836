// Depth by drawing order: an object's SpriteViews move up or down the order scale
// together, keeping their distances; objects on the floor are drawn back to front
// by their height on the screen.

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "input/main_script.hpp"
#include "objects/interactable.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
namespace {

/// The shape that stands for an object on the floor: its box, else its first shape.
CollisionShape* standingShape(const SceneNode& n) {
    CollisionShape* first = nullptr;
    for (CollisionShape* s : n.getComponents<CollisionShape>()) {
        if (s->shape == ShapeKind::Box) return s;
        if (!first) first = s;
    }
    return first;
}

/// The object a node belongs to: the nearest Interactable at or above it.
const Interactable* ownerOf(const SceneNode* n) {
    for (; n; n = n->parent())
        if (auto* i = n->getComponent<Interactable>()) return i;
    return nullptr;
}

}  // namespace

std::vector<SpriteView*> Interactable::spriteViews() const { return node().getComponentsInChildren<SpriteView>(true); }

int Interactable::GetLowesetSortingOrder() {
    auto views = spriteViews();
    if (views.empty()) return 0;
    int low = views.front()->sortingOrder;
    for (SpriteView* v : views) low = std::min(low, v->sortingOrder);
    return low;
}

int Interactable::GetHighestSortingOrder() {
    auto views = spriteViews();
    if (views.empty()) return 0;
    int high = views.front()->sortingOrder;
    for (SpriteView* v : views) high = std::max(high, v->sortingOrder);
    return high;
}

int Interactable::GetHighestSortingOrderTapping() {
    auto views = spriteViews();
    // Nothing drawn, nothing to tap.
    if (views.empty()) return std::numeric_limits<int>::min();
    int high = views.front()->sortingOrder;
    for (SpriteView* v : views) {
        // Things lying on or in this object, and hidden decorations, do not count.
        if (v->color.a <= 0 || ownerOf(&v->node()) != this) continue;
        high = std::max(high, v->sortingOrder);
    }
    return high;
}

int Interactable::shiftOrders(int l, std::string_view sortingOrderLayer) {
    auto views = spriteViews();
    if (views.empty()) return l;
    int low = views.front()->sortingOrder;
    for (SpriteView* v : views) low = std::min(low, v->sortingOrder);
    int high = l;
    for (SpriteView* v : views) {
        if (v->sortingLayer != sortingOrderLayer) v->sortingLayer = std::string(sortingOrderLayer);
        v->sortingOrder = l + (v->sortingOrder - low);
        high = std::max(high, v->sortingOrder);
    }
    return high;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, std::string_view sortingOrderLayer) {
    shiftOrders(l, sortingOrderLayer);
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, std::string_view sortingOrderLayer) {
    if (ItemMover::selectedItem.get() == &node()) return;
    ChangeMySortingOrderAccordingToGround(l, sortingOrderLayer);
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
    debugLog("here");
    Physics& physics = Engine::current().system<Physics>();
    SceneNode* held = ItemMover::selectedItem.get();
    SceneNode& self = node();

    // Everything free-standing that touches this object, directly or through others.
    // Nodes already looked at (members or not) are not looked at again.
    std::vector<Interactable*> group{this};
    std::unordered_set<const SceneNode*> member{&self};
    std::unordered_set<const SceneNode*> seen{&self};
    for (std::size_t i = 0; i < group.size(); ++i) {
        CollisionShape* shape = standingShape(group[i]->node());
        if (!shape) continue;
        for (CollisionShape* s : physics.overlapShape(*shape)) {
            SceneNode& other = s->node();
            if (&other == held || !seen.insert(&other).second) continue;
            auto* it = other.getComponent<Interactable>();
            if (it && !it->ChildOfPAO) {
                member.insert(&other);
                group.push_back(it);
            }
        }
    }
    // And whatever stands straight above it, wherever it lies.
    for (const RayHit& h : physics.raycastAll(self.position().xy(), {0, 1})) {
        SceneNode& other = h.shape->node();
        if (&other == held || member.count(&other)) continue;
        if (auto* it = other.getComponent<Interactable>()) {
            member.insert(&other);
            group.push_back(it);
        }
    }

    // Back (highest) to front; equal heights keep the order they joined in.
    std::vector<std::pair<float, Interactable*>> byHeight;
    byHeight.reserve(group.size());
    for (Interactable* it : group) byHeight.emplace_back(it->node().position().y, it);
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    int order = 0;
    if (MainScript* hub = MainScript::instance.get()) order = hub->minimumSortingOrderForScene;
    for (auto& [y, it] : byHeight) {
        if (&it->node() == held || it->ChildOfPAO) continue;  // objects lying in areas keep their places
        bool plain = !it->node().compareTag("Character");
        bool standingCharacter = it->isCharacter() && !it->inCharacterBar();
        if (!plain && !standingCharacter) continue;
        order = it->shiftOrders(order, kRestLayer) + 1;  // one above its new highest
    }
}

}  // namespace boo
