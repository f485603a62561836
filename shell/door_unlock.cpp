/*
 * Each frame, compares this node's sprite with the unlocked one and sets the corridor exit's
 * active state to match.
 */
#include "shell/door_unlock.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void DoorUnLock::update() {
    SceneNode* exit = def_.nextForCooridoor.get();
    if (!exit) return;
    auto* sv = node().getComponent<SpriteView>();
    const Sprite* shown = sv ? sv->sprite : nullptr;
    // Compared by pointer or by path, so another Sprite object with the same path matches too; no
    // sprite counts as locked.
    bool unlocked = shown && def_.unLOckDoor && (shown == def_.unLOckDoor || shown->path == def_.unLOckDoor->path);
    if (exit->activeSelf() != unlocked) exit->setActive(unlocked);
}

BOO_SCRIPT(DoorUnLock, s) {
    s.field("unLOckDoor", &DoorUnLockDef::unLOckDoor);
    s.field("nextForCooridoor", &DoorUnLockDef::nextForCooridoor);
}

}  // namespace boo
