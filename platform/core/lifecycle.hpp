#pragma once
// Internal: delivers activation moments to a node's components. Every delivery is
// idempotent (flags on the component say what it has already been told), so a
// callback that flips activation again in the middle of a walk cannot cause a
// double onEnable or a missing onDisable.

namespace boo {

class SceneNode;
class Component;

class Lifecycle {
public:
    /// The node is active in the hierarchy of a live scene: awake + onEnable as due.
    static void activate(SceneNode& n);
    /// The node stopped being active (or is going): onDisable as due.
    /// With endTasks its scripts' delayed tasks end too.
    static void deactivate(SceneNode& n, bool endTasks);
    static void enableComponent(Component& c);
    static void disableComponent(Component& c);
    /// onDisable + onDestroy for the whole subtree, pre-order.
    static void retire(SceneNode& n);
    static bool live(const SceneNode& n);
};

}  // namespace boo
