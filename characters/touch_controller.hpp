#pragma once
// Turns the finger into press, drag and release calls on objects that carry an
// ActionHandler instead of being picked up (the wardrobe's arrows). It reads the
// pointer itself, picks the object drawn in front under the finger and moves
// nothing: what a press does is up to the object's callbacks.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

class Camera;
class SceneNode;

struct TouchLocation {
    int touchId = 0;
    Ref<SceneNode> intertableObject;
    TouchLocation(int id, SceneNode* obj) : touchId(id), intertableObject(obj) {}
};

class TouchController : public Script {
public:
    static constexpr float kPickRadius = 0.1f;

    static Ref<TouchController>& instance() { return gameState().slot<Ref<TouchController>>(); }
    /// While true the controller does nothing.
    static bool& IsStop() { return gameState().touchesStopped; }

    Ref<SceneNode> SelectedItem;

    TouchController() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    /// The node under world point `w` drawn in front (sorting layer, then order) among
    /// those with a visible sprite of order above 0; the first of equals wins.
    static SceneNode* pick(Vec2 w);

private:
    friend struct DefAccess;
    Ref<Camera> myCamera;
    void select(SceneNode* n);
    void letGo();
    bool holdsCamera_ = false;
};

}  // namespace boo
