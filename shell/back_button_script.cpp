#include "shell/back_button_script.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"
#include "room/game_manager.hpp"
#include "room/scene_leave.hpp"
#include "shell/back_key.hpp"

namespace boo {

void BackButtonScript::start() { BackKey::watch(); }

void BackButtonScript::update() {
    if (BackKey::take()) GoBack();
}

void BackButtonScript::GoBack() {
    if (stop || !SceneLeave::claim(*this)) return;
    stop = true;
    // Pressed with the settings panel open, the panel's pause and its hold on the
    // world's input would carry into the next scene: it would arrive frozen, with
    // its own gear refusing to open. The next scene starts with neither.
    GameManager::Instance().ForUI = false;
    Engine::current().setTimeScale(1);
    SceneLoader::loadAsync(def_.goToSceneName);
}

BOO_SCRIPT(BackButtonScript, s) {
    s.field("goToSceneName", &BackButtonScriptDef::goToSceneName);
    s.state("stop", &BackButtonScript::stop);
    s.op("GoBack", &BackButtonScript::GoBack);
}

}  // namespace boo
