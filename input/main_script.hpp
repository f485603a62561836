#pragma once
// The touch input hub of a room: turns the first finger into press-began, moved
// and ended events that the room's scripts subscribe to while they are active.

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class MainScript : public Script {
public:
    using TouchBegin = Callback<Vec3>;
    using TouchMoved = Callback<>;
    using TouchEnded = Callback<>;

    static inline Ref<MainScript> instance;
    /// A press began outside the on-screen controls, with its screen position (x, y, 0).
    static inline Event<Vec3> OnMouseDown;
    /// The first finger moved this frame; read the pointer for where it is.
    static inline Event<> OnMouseMoved;
    /// The first finger was lifted.
    static inline Event<> OnMouseEnded;
    /// The system took the first finger away (a call, an alarm, the app sent to the
    /// background). Whoever took something for the press (a lock, a toy in the
    /// finger) listens to it as to a lift; nobody else hears of the press again.
    static inline Event<> OnMouseCanceled;
    /// Half the background's height in world units.
    static inline float maxHeightFromCenter = 0;

    bool multiTouch = false;
    Ref<SceneNode> bgTransform;
    int minimumSortingOrderForScene = 0;

    MainScript() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace boo
