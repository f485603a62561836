/*
 * Lets one script at a time lead out of the scene, by keeping a reference to it in the shared game
 * state. Both guarded exits claim first and touch sound or loader only if that succeeds.
 */
#include "room/scene_leave.hpp"

#include "platform/core/scene_node.hpp"
#include "platform/core/task.hpp"
#include "platform/io/scene_loader.hpp"
#include "room/game_state.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

namespace {
Ref<Script>& holder() { return gameState().sceneLeaveHolder; }

// The target is taken by value so the suspended task owns its string through the wait.
DelayedTask leaveAfterWait(std::string target) {
    co_await wait(SceneLeave::kWaitSeconds);
    SceneLeave::goTo(target);
}
}  // namespace

void SceneLeave::goTo(const std::string& name) {
    gameState().loadingTarget = name;
    SceneLoader::load(kLoadingMenu);
}

bool SceneLeave::pending() {
    Script* s = holder().get();
    return s && s->isActiveAndEnabled();
}

bool SceneLeave::claim(Script& owner) {
    // A disabled owner is refused because its claim would not read as pending and so would block
    // nobody.
    if (pending() || !owner.isActiveAndEnabled()) return false;
    holder() = &owner;
    return true;
}

bool SceneLeave::throughLoadingMenu(Script& owner, std::string target) {
    if (!claim(owner)) return false;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    owner.startTask(leaveAfterWait(std::move(target)));
    return true;
}

bool SceneLeave::reload(Script& owner, const std::string& scene) {
    if (!claim(owner)) return false;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    SceneLoader::load(scene);
    return true;
}

}  // namespace boo
