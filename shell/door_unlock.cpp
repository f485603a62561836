/*
 * Compares this node's sprite with unLOckDoor on each update and switches the exit only when its
 * state differs.
 */
#include "shell/door_unlock.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void DoorUnLock::update() {
    SceneNode* exit = nextForCooridoor.get();
    if (!exit) return;
    auto* sv = node().getComponent<SpriteView>();
    const Sprite* shown = sv ? sv->sprite : nullptr;
    // Equal paths also match, so two Sprite objects of one picture count as the same; no sprite
    // means locked.
    bool unlocked = shown && unLOckDoor && (shown == unLOckDoor || shown->path == unLOckDoor->path);
    if (exit->activeSelf() != unlocked) exit->setActive(unlocked);
}

BOO_COMPONENT(DoorUnLock, (unLOckDoor, nextForCooridoor), ())

}  // namespace boo
