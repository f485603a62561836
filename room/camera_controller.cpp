/*
 * Drags the camera sideways against the finger while keeping its view inside the background. The
 * background comes from the current hub, and the limits derived from it are worked out again when
 * the screen size changes. A press records where finger and camera were, later frames place the
 * camera relative to that pair, and the lift ends the drag.
 */
#include "room/camera_controller.hpp"

#include <algorithm>

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"

namespace boo {

void CameraController::awake() { instance() = this; }

void CameraController::start() {
    myCamera = node().getComponent<Camera>();
    OnSceneChange();
}

void CameraController::OnSceneChange() {
    if (MainScript* hub = MainScript::instance().get()) bgTransform = hub->def().bgTransform;
    computeLimits();
}

void CameraController::computeLimits() {
    Camera* cam = myCamera.get();
    SceneNode* bg = bgTransform.get();
    Engine& e = Engine::current();
    // Stored before the early return, so a missing camera or background does not cause a retry
    // every frame.
    limitsForW_ = e.screenWidth();
    limitsForH_ = e.screenHeight();
    if (!cam || !bg) return;
    auto* sv = bg->getComponent<SpriteView>();
    // Half the view's width: size 5 on a 1600x800 screen gives 10, so a background 30 wide centred
    // on 0 allows x from -5 to 5.
    float h =
        cam->orthographicSize * static_cast<float>(e.screenWidth()) / static_cast<float>(std::max(1, e.screenHeight()));
    float bx = bg->position().x;
    float bw = sv ? sv->bounds().size().x : 0.0f;
    minimum_CameraX = bx - bw * 0.5f + h;
    maximum_CameraX = bx + bw * 0.5f - h;
    if (minimum_CameraX > maximum_CameraX) {
        // A background narrower than the view: hold the camera on its centre.
        float centre = sv ? sv->bounds().center.x : bx;
        minimum_CameraX = maximum_CameraX = centre;
    }
}

void CameraController::update() {
    Engine& e = Engine::current();
    // A resized window (or a turned phone) changes the view's half width.
    if (e.screenWidth() != limitsForW_ || e.screenHeight() != limitsForH_) computeLimits();
    if (GameManager::Instance().worldInputSuspended()) return;
    Input& in = e.system<Input>();
    Camera* cam = myCamera.get();
    if (!cam) return;
    if (in.pointerDown()) {
        Ui& ui = e.system<Ui>();
        if (ui.isPointerOverControl() || ui.hasSelection() || stop()) return;
        TouchStartingPosition = in.pointerPosition();
        CameraStartingPostion = node().position();
        onTouchMove = true;
    } else if (in.pointerUp()) {
        onTouchMove = false;
    } else if (onTouchMove) {
        // The drag stays armed here, so it resumes from its original start once the stop is freed.
        if (stop()) return;
        currentTouchPosition = in.pointerPosition();
        // Both points go through the camera as it stands now, so its own movement since the press
        // cancels out.
        Vec3 delta = cam->screenToWorld(currentTouchPosition) - cam->screenToWorld(TouchStartingPosition);
        Vec3 target = CameraStartingPostion - delta;
        float x = std::clamp(target.x, minimum_CameraX, maximum_CameraX);
        node().setPosition({x, node().position().y, -10});
    }
}

BOO_SCRIPT(CameraController, s) {
    s.state("myCamera", &CameraController::myCamera);
    s.state("minimum_CameraX", &CameraController::minimum_CameraX);
    s.state("maximum_CameraX", &CameraController::maximum_CameraX);
    s.state("bgTransform", &CameraController::bgTransform);
    s.state("onTouchMove", &CameraController::onTouchMove);
    s.op("OnSceneChange", &CameraController::OnSceneChange);
}

}  // namespace boo
