#include "shell/back_button_script.hpp"

#include "platform/core/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_loader.hpp"

namespace boo {

void BackButtonScript::update() {
    if (!Engine::current().system<Input>().backDown() || stop) return;
    stop = true;
    SceneLoader::loadAsync(goToSceneName);
}

BOO_COMPONENT(BackButtonScript, (goToSceneName, stop), ())

}  // namespace boo
