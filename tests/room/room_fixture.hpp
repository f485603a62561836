#pragma once
// A small room built in code: a background 40 units wide and 10 high (a 4000×1000
// run-time picture at 100 px per unit), a hub, an orthographic camera of size 5 on
// a 1000×500 screen (view 20×10 units) and a settings-style button top-right.

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"
#include "support/tune.hpp"
#include "support/world.hpp"

namespace boo::test {

struct Room : World {
    SceneNode* bg = nullptr;
    SceneNode* cam = nullptr;
    std::vector<std::string> events;

    explicit Room(float bgWidthUnits = 40) {
        engine.setScreenSize(1000, 500);
        auto scene = std::make_unique<Scene>("Room");
        bg = &scene->createNode("Background");
        auto& sv = bg->addComponent<SpriteView>();
        sv.sprite = engine.system<SpriteLibrary>().fromPixels("bg", static_cast<int>(bgWidthUnits * 100), 1000, {});
        SceneNode& hub = scene->createNode("MainScript");
        test::tune(hub.addComponent<MainScript>()).bgTransform = bg;
        cam = &scene->createNode("Main Camera");
        cam->setPosition({0, 0, -10});
        cam->addComponent<Camera>().orthographicSize = 5;
        cam->addComponent<CameraController>();
        SceneNode& canvas = scene->createNode("Canvas");
        canvas.addComponent<UiCanvas>().referenceResolution = {1000, 500};
        SceneNode& button = canvas.createChild("Settings");
        auto& r = button.addComponent<UiRect>();
        r.size = {100, 100};
        r.anchor = r.pivot = {1, 1};
        button.addComponent<UiImage>();
        button.addComponent<UiButton>();
        engine.replaceScene(std::move(scene));
        frames();
    }
};

}  // namespace boo::test
