/*
 * Drags a target node with the finger while the handle turns toward a focus point. A press granted
 * by the press rule records the gap between handle and target and stops the camera; the drag steps
 * then place the target at the pointer less that gap. A refused press leaves pressed_ false, so
 * its drags do nothing.
 */
#include "props/hinge_machines_objects.hpp"

#include <cmath>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/press_rule.hpp"

namespace boo {

void HingeMachinesObjects::onPressBegan() {
    pressed_ = false;
    SceneNode* target = IK_CCD.get();
    if (!target || !PressRule::allowsAtPointer(node())) return;
    pressed_ = true;
    CameraController::stop() = true;
    // Measured from the target to the handle, not to the pointer: with the handle at x = 5 and the
    // target at x = 3 it is 2, and a pointer at x = 6 then puts the target at x = 4.
    offset = node().position() - target->position();
}

void HingeMachinesObjects::onPressDrag() {
    SceneNode* target = IK_CCD.get();
    Camera* cam = Camera::main();
    if (!pressed_ || !target || !cam || GameManager::Instance().ForUI) return;
    Vec3 px = Engine::current().system<Input>().pointerPosition();
    curScreenPoint = {px.x, px.y, 0};
    Vec3 w = cam->screenToWorld(curScreenPoint);
    curPosition = Vec3{w.x, w.y, target->position().z} - Vec3{offset.x, offset.y, 0};
    target->setPosition(curPosition);
    if (SceneNode* focus = focusPoint.get()) {
        Vec3 d = focus->position() - node().position();
        float a = std::atan2(d.y, d.x) * 57.29578f;
        // A slow frame must not turn it past the focus.
        float t = clamp01(kTurnRate * deltaTime());
        // At 60 frames a second t is about 0.17, so the turn eases in; from 0.1 s a frame on it is
        // 1 and lands on the angle.
        node().setRotation(Quat::slerp(node().rotation(), Quat::axisAngle({0, 0, 1}, a), t));
    }
}

void HingeMachinesObjects::onPressEnded() {
    pressed_ = false;
    if (!GameManager::Instance().ForUI) CameraController::stop() = false;
}

BOO_SCRIPT(HingeMachinesObjects, s) {
    s.state("offset", &HingeMachinesObjects::offset);
    s.state("curScreenPoint", &HingeMachinesObjects::curScreenPoint);
    s.state("curPosition", &HingeMachinesObjects::curPosition);
    s.state("IK_CCD", &HingeMachinesObjects::IK_CCD);
    s.state("focusPoint", &HingeMachinesObjects::focusPoint);
}

}  // namespace boo
