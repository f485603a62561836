#include "shell/scene_fallback.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"

namespace boo {

DelayedTask homeIfStillHere(std::string here) {
    co_await nextFrame();
    // A scene switch would have ended this task with its owner.
    if (SceneLoader::activeSceneName() != here || Engine::current().loadPending()) co_return;
    logWarn("{} could not leave; going to the main menu", here);
    SceneLoader::load("MainMenu");
}

}  // namespace boo
