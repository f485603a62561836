#pragma once
// A real room scene on a screen wide enough to show all of it, driven by a finger
// at world points, with the questions container tests ask.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "input/camera_controller.hpp"
#include "input/game_manager.hpp"
#include "input/item_mover.hpp"
#include "objects/cell_door_handler.hpp"
#include "objects/curtain_handler.hpp"
#include "objects/interactable.hpp"
#include "objects/locker_object.hpp"
#include "objects/room_taps.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

struct RealRoom : World {
    static constexpr float kFrame = 1.0f / 60;

    explicit RealRoom(const std::string& scene) : World(wide()) {
        GameManager::Instance() = GameManager{};
        CameraController::stop = false;
        ItemMover::stop = false;
        ItemMover::selectedItem.reset();
        BgSoundController::instance.reset();
        std::string err;
        EXPECT_TRUE(engine.loadNow(scene, &err)) << err;
        frames(2);
    }
    static RuntimeOptions wide() {
        RuntimeOptions o = defaultOptions();
        o.width = 4000;  // the widest room, 57.6 units at 66.7 px a unit, fits
        o.height = 720;
        return o;
    }

    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        if (!n) ADD_FAILURE() << "no node " << path;
        return *n;
    }
    template <class T>
    T& script(std::string_view path) {
        T* t = at(path).getComponent<T>();
        if (!t) ADD_FAILURE() << path << " has no such script";
        return *t;
    }

    Vec2 px(Vec3 w) {
        Vec3 s = Camera::main()->worldToScreen(w);
        return {s.x, s.y};
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame) + 1); }
    void pressAt(Vec3 w) { press(px(w)); }
    void liftAt(Vec3 w) { release(px(w)); }
    /// A tap: down, up, and the frames a child's tap lasts.
    void tap(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
    /// Picks up what is at `from`, drags it in steps to `to`, lets go and waits for it
    /// to come to rest. Returns what was picked up (null: nothing).
    SceneNode* carry(Vec3 from, Vec3 to) {
        pressAt(from);
        SceneNode* held = ItemMover::selectedItem.get();
        for (int i = 1; i <= 6; ++i) drag(px(lerp(from, to, static_cast<float>(i) / 6)));
        liftAt(to);
        seconds(0.8f);
        return held;
    }

    /// The middle of what the child sees of a node: its visible sprites.
    static Vec3 middleOf(const SceneNode& n) {
        Vec3 c = roomtaps::spriteBounds(n).center;
        return {c.x, c.y, 0};
    }
    /// A point of `b` where no draggable object lies, so a tap there goes to the prop.
    std::optional<Vec3> freePointIn(Bounds b) {
        Physics& ph = engine.system<Physics>();
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                Vec3 p{b.min().x + b.size().x * fx, b.min().y + b.size().y * fy, 0};
                bool taken = false;
                for (CollisionShape* s : ph.overlapCircle({p.x, p.y}, 0.25f, LayerMask::of(layers::InteractableObject)))
                    if (auto* h = s->node().getComponent<Holdable>(); h && h->isAllowToDrag && h->isActiveAndEnabled())
                        taken = true;
                if (!taken) return p;
            }
        return std::nullopt;
    }
    static bool onDragLayer(SceneNode& n) {
        for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(true))
            if (sv->sortingLayer == "Drag_Layer") return true;
        return false;
    }
    static bool draggable(SceneNode& n) {
        auto* h = n.getComponent<Holdable>();
        return h && h->isAllowToDrag && n.activeInHierarchy();
    }
    /// A press at the toy's visible middle picks it up (and lets it go again where it was).
    bool canTake(SceneNode& toy) {
        Vec3 m = middleOf(toy);
        pressAt(m);
        bool took = ItemMover::selectedItem.get() == &toy;
        liftAt(m);
        seconds(0.8f);
        return took;
    }
};

/// Where a tap opens or closes a container, as a child would aim: the middle of
/// the picture shown, away from any toy lying in front of it.
inline std::optional<Vec3> aimAt(RealRoom& r, SceneNode& c) {
    Bounds b{};
    if (auto* l = c.getComponent<LockerObject>()) {
        if (l->isAngleBased) {
            b = c.getComponent<CollisionShape>()->worldBounds();
        } else {
            SceneNode* pic = (l->CurrentState() == lockerState::close ? l->CloseStateImage : l->OpenStateImage).get();
            auto* shape = pic->getComponent<CollisionShape>();
            b = l->def().isColliderBased && shape ? shape->worldBounds() : roomtaps::spriteBounds(*pic);
        }
    } else if (auto* cu = c.getComponent<CurtainHandler>()) {
        b = roomtaps::spriteBounds(*cu->CurtainObject->child(0));
    } else if (auto* cd = c.getComponent<CellDoorHandler>()) {
        CollisionShape* s = (cd->contentsLocked() ? cd->CloseState : cd->OpenState).get();
        b = s->worldBounds();
    }
    return r.freePointIn(b);
}

inline bool isShut(SceneNode& c) {
    if (auto* l = c.getComponent<LockerObject>()) return l->CurrentState() == lockerState::close;
    if (auto* cu = c.getComponent<CurtainHandler>()) return cu->CurrentState() == curtainState::close;
    if (auto* cd = c.getComponent<CellDoorHandler>()) return cd->contentsLocked();
    return false;
}

}  // namespace boo::test
