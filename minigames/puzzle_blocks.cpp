/*
 * Turns blocks by quarters and locks the puzzle when enough of them are upright. After each turn a
 * block adds itself to the checker's list or takes itself out, and the checker looks only at the
 * size of that list on each update. It therefore relies on blocks never being listed twice.
 */
#include "minigames/puzzle_blocks.hpp"

#include <algorithm>

#include "minigames/puzzle_angles.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "room/press_rule.hpp"

namespace boo {

void RotateCheck::update() {
    if (stop || Pictures.size() != kBlocks) return;
    for (auto& r : Pictures) {
        SceneNode* n = r.get();
        if (!n) continue;
        // Removing the script and the shape ends all turning; stop is set afterwards, so this runs
        // once.
        if (auto* b = n->getComponent<BlockRotate>()) n->removeComponent(*b);
        if (auto* s = n->getComponent<CollisionShape>()) n->removeComponent(*s);
    }
    debugLog("KKKKK");
    stop = true;
}

void BlockRotate::start() {
    rotateCheck = Engine::current().findObjectOfType<RotateCheck>();
    RotateCheck* check = rotateCheck.get();
    // With no checker or no angles to choose from, the block keeps the rotation it has in the
    // scene.
    if (!check || check->rotationBlocks.empty()) return;
    int pick = Engine::current().random().range(0, static_cast<int>(check->rotationBlocks.size()));
    node().setLocalEulerAngles({0, 0, check->rotationBlocks[static_cast<std::size_t>(pick)]});
}

void BlockRotate::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Turn();
}

void BlockRotate::Turn() {
    // Turns land on whole quarters, so repeated turns never drift off upright and a
    // block never counts upright twice.
    float z = puzzle::snappedToQuarter(node().localEulerAngles().z + 90);
    // A block at 270 goes to 360 and is stored as 0; one read back as 359.99 goes to 449.99, snaps
    // to 450 and is stored as 90.
    node().setLocalEulerAngles({0, 0, z});
    RotateCheck* check = rotateCheck.get();
    if (!check) return;
    auto& list = check->Pictures;
    Ref<SceneNode> self = &node();
    auto at = std::find(list.begin(), list.end(), self);
    if (puzzle::upright(node().eulerAngles().z)) {
        debugLog("is Ok");
        if (at == list.end()) list.push_back(self);
    } else {
        debugLog("is not Ok");
        if (at != list.end()) list.erase(at);
    }
}

BOO_SCRIPT(RotateCheck, s) {
    s.state("Pictures", &RotateCheck::Pictures);
    s.state("rotationBlocks", &RotateCheck::rotationBlocks);
    s.state("stop", &RotateCheck::stop);
}
BOO_SCRIPT(BlockRotate, s) {
    s.state("rotateCheck", &BlockRotate::rotateCheck);
    s.op("Turn", &BlockRotate::Turn);
}

}  // namespace boo
