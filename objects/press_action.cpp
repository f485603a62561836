/*
 * Turns a permitted press on a prop into its sound and then its bound calls, in list order. Press
 * itself skips the `interactable` and press rule checks.
 */
#include "objects/press_action.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void PressAction::onPressBegan() {
    if (!interactable || !PressRule::allowsAtPointer(node())) return;
    Press();
}

void PressAction::Press() {
    if (pressSound)
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(pressSound);
    Ref<PressAction> self = this;
    // Runs over a copy, so a call that changes onPress or destroys this object does not upset the
    // loop.
    for (const BoundCall& c : std::vector<BoundCall>(onPress)) {
        c.invoke();
        if (!self) return;  // a call may have ended the scene
    }
}

BOO_SCRIPT(PressAction, s) {
    s.state("onPress", &PressAction::onPress);
    s.state("pressSound", &PressAction::pressSound);
    s.state("interactable", &PressAction::interactable);
    s.op("Press", &PressAction::Press);
}

}  // namespace boo
