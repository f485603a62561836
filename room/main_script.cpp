#include "room/main_script.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/camera_controller.hpp"

namespace boo {

void MainScript::awake() {
    instance() = this;
    if (SceneNode* bg = def_.bgTransform.get())
        if (auto* sv = bg->getComponent<SpriteView>()) maxHeightFromCenter() = sv->bounds().extents.y;
}

void MainScript::start() { Engine::current().system<Input>().setMultiTouchEnabled(def_.multiTouch); }

void MainScript::update() {
    Engine& e = Engine::current();
    Input& in = e.system<Input>();
    if (in.touchCount() == 0) return;
    Touch t = in.touch(0);
    switch (t.phase) {
        case TouchPhase::Began: {
            // Only the start of a press is tested against the controls.
            Ui& ui = e.system<Ui>();
            if (ui.isPointerOver(t.position) || ui.hasSelection()) return;
            OnMouseDown().raise(Vec3{t.position.x, t.position.y, 0});
            break;
        }
        case TouchPhase::Moved:
            OnMouseMoved().raise();
            break;
        case TouchPhase::Ended:
            OnMouseEnded().raise();
            break;
        case TouchPhase::Canceled:
            // The app lost the finger (a call, the app sent away mid-drag). The press
            // ends for everyone who took something for it, as a lift would end it: a
            // toy in the finger lands by the drop rules, a curtain or a door frees
            // its locks. Left on, they would keep the room from taking any toy.
            OnMouseCanceled().raise();
            CameraController::stop() = false;
            break;
        case TouchPhase::Stationary:
            break;
    }
}

BOO_SCRIPT(MainScript, s) {
    s.field("multiTouch", &MainScriptDef::multiTouch);
    s.field("bgTransform", &MainScriptDef::bgTransform);
    s.field("minimumSortingOrderForScene", &MainScriptDef::minimumSortingOrderForScene);
}

}  // namespace boo
