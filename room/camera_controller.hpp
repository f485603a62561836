#pragma once
// Slides the room sideways under the finger, never past the background's edges.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

class Camera;
class SceneNode;

class CameraController : public Script {
public:
    static Ref<CameraController>& instance() { return gameState().slot<Ref<CameraController>>(); }
    /// Held by whatever is handling a press, so the room does not slide under it.
    static bool& stop() { return gameState().cameraStopped; }

    /// How far the camera may slide: its x between these, the background's edges.
    float minX() const { return minimum_CameraX; }
    float maxX() const { return maximum_CameraX; }

    CameraController() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    /// Takes the background again from the current hub and recomputes the limits.
    void OnSceneChange();

private:
    friend struct DefAccess;
    Ref<Camera> myCamera;
    float minimum_CameraX = 0;
    float maximum_CameraX = 0;
    Ref<SceneNode> bgTransform;
    bool onTouchMove = false;
    Vec3 TouchStartingPosition;
    Vec3 currentTouchPosition;
    Vec3 CameraStartingPostion;

    void computeLimits();
    int limitsForW_ = 0, limitsForH_ = 0;
};

}  // namespace boo
