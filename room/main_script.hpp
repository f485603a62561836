#pragma once
// The touch input hub of a room: turns the first finger into press-began, moved
// and ended events that the room's scripts subscribe to while they are active.

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct MainScriptDef {
    bool multiTouch = false;
    Ref<SceneNode> bgTransform;
    int minimumSortingOrderForScene = 0;
};

class MainScript : public Script {
public:
    using TouchBegin = Callback<Vec3>;
    using TouchMoved = Callback<>;
    using TouchEnded = Callback<>;

    static Ref<MainScript>& instance() { return gameState().slot<Ref<MainScript>>(); }
    /// A press began outside the on-screen controls, with its screen position (x, y, 0).
    static Event<Vec3>& OnMouseDown() { return gameState().onMouseDown; }
    /// The first finger moved this frame; read the pointer for where it is.
    static Event<>& OnMouseMoved() { return gameState().onMouseMoved; }
    /// The first finger was lifted.
    static Event<>& OnMouseEnded() { return gameState().onMouseEnded; }
    /// The system took the first finger away (a call, an alarm, the app sent to the
    /// background). Whoever took something for the press (a lock, a toy in the
    /// finger) listens to it as to a lift; nobody else hears of the press again.
    static Event<>& OnMouseCanceled() { return gameState().onMouseCanceled; }
    /// Half the background's height in world units.
    static float& maxHeightFromCenter() { return gameState().maxHeightFromCenter; }

    const MainScriptDef& def() const { return def_; }

    MainScript() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;

private:
    friend struct DefAccess;
    MainScriptDef def_;
};

}  // namespace boo
