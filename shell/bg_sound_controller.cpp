/*
 * Keeps one music node across scenes: the first to awake claims the shared slot, and a later one
 * destroys its own node.
 */
#include "shell/bg_sound_controller.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void BgSoundController::awake() {
    if (BgSoundController* other = instance().get(); other && other != this) {
        node().destroy();
        return;
    }
    instance() = this;
    // Survival is marked on the root, which may be an ancestor.
    SceneNode& keep = node().root();
    if (&keep != &node()) logWarn("the music node {} is not a root; its root survives instead", node().path());
    keep.markSurvive();
}

BOO_SCRIPT(BgSoundController, s) {}

}  // namespace boo
