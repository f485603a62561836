#pragma once
// The handle of a jointed arm (a desk lamp's head): dragging it moves the arm's end
// target, the joint chain follows, and the handle turns toward a focus point.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class HingeMachinesObjects : public Script {
public:
    /// How fast the handle turns toward its focus: this many times the frame time.
    static constexpr float kTurnRate = 10;

    Vec3 offset, curScreenPoint, curPosition;
    Ref<SceneNode> IK_CCD;
    Ref<SceneNode> focusPoint;

    HingeMachinesObjects() { wantsPress(); }
    void onPressBegan() override;
    void onPressDrag() override;
    void onPressEnded() override;

private:
    bool pressed_ = false;
};

}  // namespace boo
