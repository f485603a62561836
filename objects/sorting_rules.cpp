// Depth by drawing order: an object's SpriteViews move up or down the order scale
// together, keeping their distances; objects on the floor are drawn back to front
// by where they stand (the bottom of what they show: a child's feet, a toy's base),
// and never behind a fixed prop that stands further back.

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "objects/interactable.hpp"
#include "objects/room_taps.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/main_script.hpp"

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

/// Where an object stands on the floor: the bottom of the pictures it shows. A
/// child's node sits at its middle, a pumpkin's at its base; their feet agree.
float standingY(const SceneNode& n) {
    Bounds b = roomtaps::spriteBounds(n);
    return b.size().x > 0 || b.size().y > 0 ? b.min().y : n.position().y;
}

bool overlaps2D(const Bounds& a, const Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

/// A picture at rest that is not one of the objects being laid out: furniture, walls,
/// a pumpkin, a toy on a table. The room's background is behind everything anyway.
struct Backdrop {
    Bounds box;
    int order;
};

std::vector<Backdrop> backdropsAround(const std::unordered_set<const SceneNode*>& members, const SceneNode* held) {
    const SceneNode* bg = nullptr;
    if (MainScript* hub = MainScript::instance().get()) bg = hub->def().bgTransform.get();
    std::vector<Backdrop> out;
    for (SpriteView* sv : Engine::current().findObjectsOfType<SpriteView>()) {
        if (!sv->visible() || sv->sortingLayer != Interactable::kRestLayer) continue;
        const SceneNode& n = sv->node();
        if (&n == bg) continue;
        bool mine = false;
        for (const SceneNode* p = &n; p && !mine; p = p->parent()) mine = members.count(p) || p == held;
        if (!mine) out.push_back({sv->bounds(), sv->sortingOrder});
    }
    return out;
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
    if (ItemMover::selectedItem().get() == &node()) return;
    ChangeMySortingOrderAccordingToGround(l, sortingOrderLayer);
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
    debugLog("here");
    Physics& physics = Engine::current().system<Physics>();
    SceneNode* held = ItemMover::selectedItem().get();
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

    // Back (highest) to front by where each stands; equal heights keep the order they
    // joined in.
    std::vector<std::pair<float, Interactable*>> byHeight;
    byHeight.reserve(group.size());
    for (Interactable* it : group) byHeight.emplace_back(standingY(it->node()), it);
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    int order = 0;
    if (MainScript* hub = MainScript::instance().get()) order = hub->def().minimumSortingOrderForScene;
    std::vector<Backdrop> behind = backdropsAround(member, held);
    for (auto& [y, it] : byHeight) {
        if (&it->node() == held || it->ChildOfPAO) continue;  // objects lying in areas keep their places
        bool plain = !it->node().compareTag("Character");
        bool standingCharacter = it->isCharacter() && !it->inCharacterBar();
        if (!plain && !standingCharacter) continue;
        // A fixed picture that stands further back and overlaps this object is drawn
        // behind it: a toy let go at the foot of the easel stays in sight.
        Bounds mine = roomtaps::spriteBounds(it->node());
        for (const Backdrop& b : behind)
            if (b.box.min().y > y && overlaps2D(b.box, mine)) order = std::max(order, b.order + 1);
        order = it->shiftOrders(order, kRestLayer) + 1;  // one above its new highest
    }
    if (&self != held && !ChildOfPAO && !stayPut_ && stepOutOfHiding()) {
        stayPut_ = true;  // one step out; the new spot was chosen for showing
        ChangeMySortingOrderAccordingToWorld();
        stayPut_ = false;
    }
}

bool Interactable::stepOutOfHiding() {
    SceneNode& self = node();
    Bounds mine = roomtaps::spriteBounds(self);
    if (mine.size().x <= 0) return false;
    std::unordered_set<const SceneNode*> me{&self};
    int top = GetHighestSortingOrder();
    const std::vector<Backdrop> covers = backdropsAround(me, ItemMover::selectedItem().get());
    // Hidden when (nearly) every spot of it is under some picture drawn in front: the
    // sandpit's rim, the castle and the bucket together can hide a ball none of them
    // hides alone, and a sliver showing past a dress is no toy a child can find.
    auto hidden = [&](const Bounds& at, Bounds* under) {
        constexpr int kSteps = 5, kShowingEnough = kSteps * kSteps / 5;
        int showing = 0;
        bool any = false;
        Vec3 lo, hi;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                Vec3 p{at.min().x + at.size().x * (i + 0.5f) / kSteps, at.min().y + at.size().y * (j + 0.5f) / kSteps,
                       0};
                const Backdrop* over = nullptr;
                for (const Backdrop& c : covers)
                    if (c.order > top && c.box.contains2D(p)) {
                        over = &c;
                        break;
                    }
                if (!over) {
                    if (++showing > kShowingEnough) return false;
                    continue;
                }
                lo = any ? Vec3{std::min(lo.x, over->box.min().x), 0, 0} : over->box.min();
                hi = any ? Vec3{std::max(hi.x, over->box.max().x), 0, 0} : over->box.max();
                any = true;
            }
        if (under) *under = Bounds::fromMinMax({lo.x, at.min().y, 0}, {hi.x, at.max().y, 0});
        return any;
    };
    Bounds cover;
    if (!hidden(mine, &cover)) return false;
    // Beside the cover, the nearer side first, inside the room's drag limits.
    float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
    if (ItemMover* m = ItemMover::instance().get()) {
        if (SceneNode* l = m->def().leftStop.get()) lo = l->position().x;
        if (SceneNode* r = m->def().rightStop.get()) hi = r->position().x;
    }
    constexpr float kGap = 0.1f;
    float half = mine.size().x / 2, fromCentre = self.position().x - mine.center.x;
    float left = cover.min().x - half - kGap, right = cover.max().x + half + kGap;
    float candidates[2] = {left, right};
    if (std::abs(right - mine.center.x) < std::abs(left - mine.center.x)) std::swap(candidates[0], candidates[1]);
    for (float cx : candidates) {
        float x = cx + fromCentre;
        if (x < lo || x > hi) continue;
        Vec3 p = self.position();
        self.setPosition({x, p.y, p.z});
        if (!hidden(roomtaps::spriteBounds(self), nullptr)) return true;
        self.setPosition(p);
    }
    return false;
}

}  // namespace boo
