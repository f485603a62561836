/*
 * Hooks the button on the same node so that a click plays a sound and hands the configured build
 * index to the loading screen.
 */
#include "shell/load_next_scene.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "room/ui_sounds.hpp"
#include "shell/loading.hpp"

namespace boo {

void LoadNextScene::start() {
    myButton = node().getComponent<UiButton>();
    // Without a button here nothing is hooked up, and the warning is the only sign.
    if (UiButton* b = myButton.get())
        b->addListener([this] { Clicked(); });
    else
        logWarn("LoadNextScene on {} has no button", node().path());
}

void LoadNextScene::Clicked() {
    playShellSound(&SoundManagerDef::SelectClick);
    Loading::LoadingScene(def_.SceneToLoad);
}

BOO_SCRIPT(LoadNextScene, s) { s.field("SceneToLoad", &LoadNextSceneDef::SceneToLoad); }

}  // namespace boo
