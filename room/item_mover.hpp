#pragma once
// Lets the child pick up the topmost draggable object under the finger, drag it
// inside the room's limits (smaller near the back, bigger near the front) and let
// it go; where it lands is the object's own business.
//
// The mover knows the objects only through Holdable, so this library does not
// depend on the objects library that builds on it.

#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "platform/render/bounds.hpp"
#include "room/game_state.hpp"

namespace boo {

class Camera;
class CollisionShape;
class SceneNode;
struct AnimationClip;

/// What the item mover needs of a thing a finger can hold. The room's
/// `Interactable` is the one implementation; scene data sets these fields there.
class Holdable : public Script {
public:
    using OnTocuhStart = Callback<>;
    using OnTocuhEnded = Callback<>;

    bool isAllowToDrag = true;
    bool isAllowToChangeAnimation = true;
    Vec3 originalScale{1, 1, 1};
    Quat originalRotation;
    /// Sits in a placing area (child of a point or of an area).
    bool ChildOfPAO = false;
    /// Shown while the object is held.
    Ref<SceneNode> ObjectToTurnOnTap;
    /// Raised when the object is picked up, and when it is let go just before the drop.
    Event<> OnTouchDown;
    Event<> OnTouchEnded;

    /// The order that decides which of several objects under a finger is on top.
    virtual int GetHighestSortingOrderTapping() = 0;
    /// Resolves a drop: finds where the object lands and moves it there.
    virtual void InteractedWith() = 0;
    virtual void StopLoopSound() = 0;

    // Pick-up steps that depend on what kind of object this is.
    virtual bool isCharacter() const { return false; }
    /// Characters remember the state to show again when they are switched on.
    virtual void SetMyAnimationName(const AnimationClip& /*clip*/) {}
    /// The tapping sound, or a character's voice.
    virtual void playPickUpSound() = 0;
    /// The object has just left its place for the finger (unfinished slides end here).
    virtual void leavePlace() {}
    /// Nothing may be dropped onto an object that is being carried.
    virtual void closeOwnAreas() = 0;
};

/// The press locks one handler took for the press under way: the mover's
/// (`ItemMover::pressLock()`, held in the handler node's name) and the camera's. Each is taken only when nobody holds
/// it, so a drop still sliding keeps its own, and only what was taken is freed.
class PressLocks {
public:
    void take(const SceneNode& holder, bool mover);
    void free();

private:
    Ref<SceneNode> holder_;
    bool camera_ = false;
    bool mover_ = false;
};

struct ItemMoverDef {
    Ref<SceneNode> leftStop;
    Ref<SceneNode> rightStop;
    LayerMask interactableLayer = LayerMask::of(layers::InteractableObject);
    bool isScalingEffectUse = true;
    float TopYLimit = 0;
    float BottomYLimit = -2;
    float minScaling = 0.4f;
    float maxScaling = 1;
};

class ItemMover : public Script {
public:
    static Ref<ItemMover>& instance() { return gameState().slot<Ref<ItemMover>>(); }
    /// The object in the finger; empty when nothing is held.
    static Ref<SceneNode>& selectedItem() { return gameState().selectedItem; }
    /// World position of the held object when it was picked up.
    static Vec3& previousPosition() { return gameState().previousPosition; }
    /// Press lock: while held a press picks nothing up. Taken for the object in the
    /// finger, freed by it once it has come to rest.
    static PressLock& pressLock() { return gameState().pressLock; }

    /// The sorting layer of the object in the finger.
    static constexpr std::string_view kDragLayer = "Drag_Layer";
    static constexpr float kPickRadius = 0.1f;
    /// A press that misses every toy still takes one whose shape, grown to a finger's
    /// width about its middle, holds the point: toys' boxes are their pictures (they
    /// also decide what a toy touches), and a finger is wider than a small toy.
    static constexpr float kFingerWidth = 1.2f;
    static constexpr float kReleaseDelay = 0.05f;

    const ItemMoverDef& def() const { return def_; }

    /// Where the last press landed, in world units.
    Vec3 pressPoint() const { return location_; }
    /// From the finger to the held object's position, kept while it is dragged.
    Vec3 grabOffset() const { return offset_; }

    ItemMover() { wantsUpdate(); }

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void OnTouchBegin(Vec3 mosPos);
    void OnTouchMoved();
    void OnTouchEnded();
    /// Puts `item` into the finger as if the press had picked it up where the finger
    /// is (a dispenser handing something out). Refused, returning false, while world
    /// input is suspended, something is held or the press lock is on.
    bool putInFinger(Holdable& item);
    /// Gives the node the depth scale of its current world y.
    void ChangeMyScaleAccordingToWorld(SceneNode* objectToScale);

    /// Where a finger reaches a toy by its shape: the shape's bounds, each side at
    /// least a finger wide.
    static Bounds reachOf(const CollisionShape& shape);

    /// The depth scale at world y.
    float depthScaleAt(float y) const;

private:
    /// The release step: a moment after the finger lifts, the object is dropped.
    DelayedTask x(Ref<SceneNode> liftedWith);
    /// The toy a press beside every toy's shape means: within its reach, not
    /// behind a prop drawn at the point; drawn at the point first, then drawn in
    /// front, then nearest.
    Holdable* nearMiss(Vec2 at);
    /// The pick-up itself, once the object under the finger is chosen.
    void pickUp(Holdable& item);
    Camera* camera();
    Vec3 pointerWorld();

    friend struct DefAccess;
    ItemMoverDef def_;
    Ref<Camera> myCamera_;
    Vec3 location_;
    Vec3 offset_;
    Vec3 curScreenPoint_;
    Vec3 curPosition_;
    float screenMaxHeight_ = 0;
    /// Who holds the press lock, as the scene dump shows it: the holder's path,
    /// "(gone) path" when the holder was destroyed, empty when the lock is free.
    std::string pressLockHolder_;
    // A pick-up whose object vanished while held must still free the press lock.
    bool holding_ = false;
};

}  // namespace boo
