#include "room/item_mover.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"
#include "room/press_rule.hpp"

namespace boo {

void PressLocks::take(const SceneNode& holder, bool mover) {
    if (!CameraController::stop()) {
        CameraController::stop() = true;
        camera_ = true;
    }
    if (mover && !ItemMover::pressLock().held()) {
        ItemMover::pressLock().take(holder);
        holder_ = const_cast<SceneNode*>(&holder);
        mover_ = true;
    }
}

void PressLocks::free() {
    if (camera_) CameraController::stop() = false;
    if (mover_) {
        // The lock's holder may be gone with its node; what it took is freed all the same.
        if (SceneNode* h = holder_.get())
            ItemMover::pressLock().release(*h);
        else
            ItemMover::pressLock().releaseOrphaned();
    }
    camera_ = mover_ = false;
    holder_.reset();
}

void ItemMover::awake() {
    instance() = this;
    // A new room starts with nothing in the finger and no drop under way, whatever
    // the last room was doing when it was left.
    selectedItem().reset();
    pressLock() = PressLock{};
}

void ItemMover::start() {
    myCamera_ = Camera::main();
    screenMaxHeight_ = MainScript::maxHeightFromCenter();
}

void ItemMover::update() { pressLockHolder_ = pressLock().describe(); }

void ItemMover::onEnable() {
    // The mover hears every press first, whatever the scene order and however often
    // other scripts re-subscribe: a prop behind a toy then sees that the toy was taken.
    MainScript::OnMouseDown().subscribeFirst(this, &ItemMover::OnTouchBegin);
    MainScript::OnMouseMoved().subscribeFirst(this, &ItemMover::OnTouchMoved);
    MainScript::OnMouseEnded().subscribeFirst(this, &ItemMover::OnTouchEnded);
    MainScript::OnMouseCanceled().subscribeFirst(this, &ItemMover::OnTouchEnded);
}

void ItemMover::onDisable() {
    MainScript::OnMouseDown().unsubscribe(this, &ItemMover::OnTouchBegin);
    MainScript::OnMouseMoved().unsubscribe(this, &ItemMover::OnTouchMoved);
    MainScript::OnMouseEnded().unsubscribe(this, &ItemMover::OnTouchEnded);
    MainScript::OnMouseCanceled().unsubscribe(this, &ItemMover::OnTouchEnded);
}

Camera* ItemMover::camera() {
    if (!myCamera_) myCamera_ = Camera::main();
    return myCamera_.get();
}

Vec3 ItemMover::pointerWorld() {
    Vec3 p = camera()->screenToWorld(Engine::current().system<Input>().pointerPosition());
    return {p.x, p.y, 0};
}

void ItemMover::OnTouchBegin(Vec3 mosPos) {
    if (GameManager::Instance().worldInputSuspended() || selectedItem()) return;
    Camera* cam = camera();
    if (!cam) return;
    Vec3 w = cam->screenToWorld({mosPos.x, mosPos.y, 0});
    location_ = {w.x, w.y, 0};
    if (pressLock().held()) return;

    Engine& e = Engine::current();
    auto shapes = e.system<Physics>().overlapCircle(location_.xy(), kPickRadius, def_.interactableLayer);
    Holdable* best = nullptr;
    int bestOrder = -100;
    for (CollisionShape* s : shapes) {
        auto* h = s->node().getComponent<Holdable>();
        if (!h || !h->alive() || !h->isAllowToDrag) continue;
        int order = h->GetHighestSortingOrderTapping();
        if (order > bestOrder) {
            bestOrder = order;
            best = h;
        }
    }
    if (!best) best = nearMiss(location_.xy());
    if (!best) return;
    pickUp(*best);
}

Bounds ItemMover::reachOf(const CollisionShape& shape) {
    Bounds b = shape.worldBounds();
    b.extents.x = std::max(b.extents.x, kFingerWidth / 2);
    b.extents.y = std::max(b.extents.y, kFingerWidth / 2);
    return b;
}

Holdable* ItemMover::nearMiss(Vec2 at) {
    struct Rank {
        int layer;
        bool drawnHere;
        int order;
        float distance;
    };
    // A whole sorting layer draws over a lower one (a child in the bar over the room).
    auto better = [](const Rank& a, const Rank& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.drawnHere != b.drawnHere) return a.drawnHere;
        if (a.order != b.order) return a.order > b.order;
        return a.distance < b.distance;
    };
    Holdable* best = nullptr;
    Rank bestRank{};
    for (CollisionShape* s :
         Engine::current().system<Physics>().overlapCircle(at, kFingerWidth / 2, def_.interactableLayer)) {
        auto* h = s->node().getComponent<Holdable>();
        if (!h || !h->alive() || !h->isAllowToDrag || h == best) continue;
        const SceneNode& n = h->node();
        // Its picture is met off its shape (a child's arm), or its reach holds the point.
        bool drawnHere = PressRule::pictureHolds(n, at);
        if (!drawnHere && !reachOf(*s).contains2D({at.x, at.y, 0})) continue;
        int order = h->GetHighestSortingOrderTapping();
        if (order <= -100) continue;
        if (PressRule::propInFront(n, at)) continue;
        Rank r{PressRule::frontOf(n).layer, drawnHere, order, PressRule::pictureDistance(n, at)};
        if (!best || better(r, bestRank)) {
            best = h;
            bestRank = r;
        }
    }
    return best;
}

bool ItemMover::putInFinger(Holdable& item) {
    if (GameManager::Instance().worldInputSuspended() || selectedItem() || pressLock().held() || !item.alive())
        return false;
    if (!camera()) return false;
    SceneNode& n = item.node();
    n.setParent(nullptr, true);
    n.setPosition(pointerWorld());
    location_ = n.position();
    pickUp(item);
    return selectedItem().get() == &n;
}

void ItemMover::pickUp(Holdable& item) {
    Holdable* best = &item;
    Ref<Holdable> held = best;  // the hooks below run scripts that might remove it
    SceneNode& n = best->node();
    auto* player = n.getComponent<AnimationPlayer>();

    if (best->isCharacter() && player && !player->clips.empty()) best->SetMyAnimationName(player->clips.front());
    best->playPickUpSound();
    if (!held) return;

    CameraController::stop() = true;
    pressLock().take(n);
    selectedItem() = &n;
    holding_ = true;
    n.setParent(nullptr, true);
    n.setLocalScale(best->originalScale);
    n.setLocalRotation(best->originalRotation);
    if (SceneNode* tap = best->ObjectToTurnOnTap.get()) tap->setActive(true);
    previousPosition() = n.position();
    best->OnTouchDown.raise();
    if (!held) return;
    best->ChildOfPAO = false;
    best->leavePlace();
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false)) sv->sortingLayer = std::string(kDragLayer);
    offset_ = n.position() - pointerWorld();
    best->closeOwnAreas();
    player = n.getComponent<AnimationPlayer>();
    if (best->isAllowToChangeAnimation && player && !player->clips.empty()) player->play(player->clips.front().name);
    best->StopLoopSound();
}

void ItemMover::OnTouchMoved() {
    SceneNode* n = selectedItem().get();
    Camera* cam = camera();
    if (!n || !cam) return;
    Vec3 px = Engine::current().system<Input>().pointerPosition();
    curScreenPoint_ = {px.x, px.y, 0};
    Vec3 w = cam->screenToWorld(curScreenPoint_);
    curPosition_ = Vec3{w.x, w.y, 0} + offset_;

    float camY = cam->node().position().y;
    curPosition_.y = std::min(std::max(curPosition_.y, camY - screenMaxHeight_), camY + screenMaxHeight_);
    // Each stop bounds its own side, so a missing one leaves that side open.
    if (SceneNode* l = def_.leftStop.get()) curPosition_.x = std::max(curPosition_.x, l->position().x);
    if (SceneNode* r = def_.rightStop.get()) curPosition_.x = std::min(curPosition_.x, r->position().x);
    n->setPosition(curPosition_);
    if (def_.isScalingEffectUse) ChangeMyScaleAccordingToWorld(n);
}

void ItemMover::OnTouchEnded() { startTask(x(selectedItem())); }

DelayedTask ItemMover::x(Ref<SceneNode> liftedWith) {
    co_await wait(kReleaseDelay);
    // A quick new press has put something else into the finger since this lift:
    // that one is let go by its own lift.
    if (selectedItem() && selectedItem().get() != liftedWith.get()) co_return;
    if (SceneNode* n = selectedItem().get()) {
        Holdable* h = n->getComponent<Holdable>();
        selectedItem().reset();
        holding_ = false;
        if (h) {
            Ref<Holdable> alive = h;
            h->OnTouchEnded.raise();
            if (alive) h->InteractedWith();
            if (alive)
                if (SceneNode* tap = h->ObjectToTurnOnTap.get()) tap->setActive(false);
        } else {
            pressLock().release(*n);
        }
    } else if (holding_) {
        // The held object was destroyed in the finger: nothing will come to rest.
        holding_ = false;
        pressLock().releaseOrphaned();
    }
    CameraController::stop() = false;
}

float ItemMover::depthScaleAt(float y) const {
    // (TopYLimit + y - TopYLimit) / BottomYLimit: the top limit cancels out.
    float t =
        def_.BottomYLimit != 0 ? (def_.TopYLimit + y - def_.TopYLimit) / def_.BottomYLimit : (y < 0 ? 1.0f : 0.0f);
    if (!std::isfinite(t)) t = 0;
    t = clamp01(t);
    return def_.minScaling + (def_.maxScaling - def_.minScaling) * t;
}

void ItemMover::ChangeMyScaleAccordingToWorld(SceneNode* objectToScale) {
    if (!objectToScale) return;
    float s = depthScaleAt(objectToScale->position().y);
    // Depth scales the object's own size: a small bucket stays smaller than a chair,
    // and a child never grows taller than the fridge.
    Vec3 own{1, 1, 1};
    if (auto* h = objectToScale->getComponent<Holdable>()) own = h->originalScale;
    objectToScale->setLocalScale({own.x * s, own.y * s, own.z * s});
}

BOO_SCRIPT(ItemMover, s) {
    s.field("leftStop", &ItemMoverDef::leftStop);
    s.field("rightStop", &ItemMoverDef::rightStop);
    s.field("interactableLayer", &ItemMoverDef::interactableLayer);
    s.field("isScalingEffectUse", &ItemMoverDef::isScalingEffectUse);
    s.field("TopYLimit", &ItemMoverDef::TopYLimit);
    s.field("BottomYLimit", &ItemMoverDef::BottomYLimit);
    s.field("minScaling", &ItemMoverDef::minScaling);
    s.field("maxScaling", &ItemMoverDef::maxScaling);
    s.state("pressLockHolder", &ItemMover::pressLockHolder_);
}

}  // namespace boo
