/*
 * Sends the primary pointer's press to the scripts of one node. At pointer down, step() lets
 * pick() choose the front node among the shapes under the pointer and keeps it in receiver_; later
 * frames go to that node without picking again, until the lift clears it. The pointer flags come
 * from Input, whose stage must have run before this one in the frame.
 */
#include "platform/input/presses.hpp"

#include <functional>

#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
namespace {

// One active script that takes presses is enough to make the node a candidate.
bool wantsPresses(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<const Script*>(c.get()); s && s->receivesPress() && s->isActiveAndEnabled())
            return true;
    return false;
}

// Works in two passes because a handler may remove scripts or destroy the node: the references are
// gathered first, then looked up again just before the call. A script disabled by an earlier
// handler is skipped too.
void tell(SceneNode& n, void (Script::*moment)()) {
    std::vector<Ref<Script>> scripts;
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->receivesPress()) scripts.emplace_back(s);
    for (auto& r : scripts)
        if (Script* s = r.get(); s && s->isActiveAndEnabled())
            Engine::guarded("press", [s, moment] { (s->*moment)(); });
}

}  // namespace

Presses::Presses(Engine& e) {
    e.addStage(Stage::Presses, [this] { step(); });
}

SceneNode* Presses::pick() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Input& in = Engine::current().system<Input>();
    Vec3 w = cam->screenToWorld(in.pointerPosition());
    SceneNode* best = nullptr;
    float bestZ = 0;
    int bestLayer = 0, bestOrder = 0;
    for (CollisionShape* s : Engine::current().system<Physics>().overlapPoint({w.x, w.y})) {
        SceneNode& n = s->node();
        if (!wantsPresses(n)) continue;
        float z = n.position().z;
        auto* sv = n.getComponent<SpriteView>();
        // A node without a SpriteView competes as if on the Default layer with order 0.
        int layer = sv ? sv->sortingLayerIndex() : sorting::layerIndex("Default");
        int order = sv ? sv->sortingOrder : 0;
        // Equal layer and order draw in tree order, so the later node is the one in front.
        bool better = !best || z < bestZ ||
                      (z == bestZ && (layer > bestLayer || (layer == bestLayer && order > bestOrder) ||
                                      (layer == bestLayer && order == bestOrder && n.treeIndex() > best->treeIndex())));
        if (better) {
            best = &n;
            bestZ = z;
            bestLayer = layer;
            bestOrder = order;
        }
    }
    return best;
}

void Presses::step() {
    Input& in = Engine::current().system<Input>();
    if (in.pointerDown()) {
        // Replaces the old receiver even when nothing is hit, so the press then belongs to nobody.
        receiver_ = pick();
        if (SceneNode* n = receiver_.get()) tell(*n, &Script::onPressBegan);
    } else if (in.pointerHeld()) {
        if (SceneNode* n = receiver_.get()) tell(*n, &Script::onPressDrag);
    }
    if (in.pointerUp()) {
        if (SceneNode* n = receiver_.get()) tell(*n, &Script::onPressEnded);
        receiver_.reset();
    }
}

}  // namespace boo
