#include "shell/back_button_script.hpp"

#include "input/game_manager.hpp"
#include "platform/core/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_loader.hpp"

namespace boo {

void BackButtonScript::update() {
    Engine& e = Engine::current();
    if (!e.system<Input>().backDown() || stop) return;
    stop = true;
    // Pressed with the settings panel open, the panel's pause and its hold on the
    // world's input would carry into the next scene: it would arrive frozen, with
    // its own gear refusing to open. The next scene starts with neither.
    GameManager::Instance().ForUI = false;
    e.setTimeScale(1);
    SceneLoader::loadAsync(goToSceneName);
}

BOO_COMPONENT(BackButtonScript, (goToSceneName, stop), ())

}  // namespace boo
