#pragma once
// Components live on scene nodes. Engine parts (sprites, shapes, sound channels…)
// and the game's scripts are all components and share one lifecycle:
//
//   awake      once, the first time the node is active in the hierarchy
//              (a node that starts inactive is awoken when first activated)
//   onEnable   every time the component becomes active-and-enabled
//   start      once, before the first update (scripts only), in the frame's
//              start stage, so every awake/onEnable of a loaded scene runs first
//   update     every frame while active and enabled (scripts that opt in)
//   onDisable  every time it stops being active-and-enabled, on destroy, on unload
//   onDestroy  once, when the node or the component goes away
//
// Press and trigger moments are delivered to scripts only (see Script).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/object.hpp"

namespace boo {

class SceneNode;
class CollisionShape;
class DelayedTask;

class Component : public Object {
public:
    ~Component() override;

    SceneNode& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, on a node that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    /// The registered type name ("SpriteView", "MainScript"), or "" if unregistered.
    std::string_view typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Called when this node's world transform changed (only if listensToTransform).
    virtual void onTransformChanged() {}

    /// The kinds the engine keeps lists of, so that a frame never has to ask every
    /// component what it is. Set once by the base class's constructor.
    enum Kind : std::uint8_t { kScript = 1, kDrawable = 2 };
    bool isKind(Kind k) const { return (kinds_ & k) != 0; }

protected:
    Component() = default;
    void addKind(Kind k) { kinds_ = static_cast<std::uint8_t>(kinds_ | k); }
    /// Engine components that cache world-space data ask to hear about moves.
    bool listensToTransform = false;

private:
    friend class SceneNode;
    friend class Engine;
    friend class Lifecycle;
    SceneNode* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // onEnable sent without a matching onDisable
    bool destroyDelivered_ = false;
    std::uint8_t kinds_ = 0;
};

/// A game script. Scripts opt in to the per-frame update and to presses on their
/// node's own collision shapes by setting the flags in their constructor.
class Script : public Component {
public:
    Script() { addKind(kScript); }
    virtual void start() {}
    virtual void update() {}
    /// A press began on this node's shape (this node is the press's receiver).
    virtual void onPressBegan() {}
    /// Every frame while that press is held, moved or not.
    virtual void onPressDrag() {}
    /// The press ended, wherever the finger was lifted.
    virtual void onPressEnded() {}
    virtual void onTriggerEnter(CollisionShape& /*other*/) {}
    virtual void onTriggerStay(CollisionShape& /*other*/) {}
    virtual void onTriggerExit(CollisionShape& /*other*/) {}

    /// Runs a routine until its first wait; it then lives until it ends or this
    /// script's node is deactivated or destroyed. Ignored (and logged) on an inactive node.
    void startTask(DelayedTask task);
    /// Calls one of this script's registered operations by name after `delay` seconds.
    void invoke(std::string_view operation, float delay);

    bool started() const { return started_; }
    bool receivesUpdate() const { return receivesUpdate_; }
    bool receivesPress() const { return receivesPress_; }

protected:
    void wantsUpdate() { receivesUpdate_ = true; }
    void wantsPress() { receivesPress_ = true; }

private:
    friend class Lifecycle;
    friend class Engine;
    bool started_ = false;
    bool receivesUpdate_ = false;
    bool receivesPress_ = false;
};

}  // namespace boo
