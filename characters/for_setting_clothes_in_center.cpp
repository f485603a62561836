/*
 * Each update moves the node's first child back to local zero; further children keep their place.
 */
#include "characters/for_setting_clothes_in_center.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void ForSettingClothesInCenter::update() {
    if (SceneNode* c = node().child(0)) c->setLocalPosition({0, 0, 0});
}

BOO_SCRIPT(ForSettingClothesInCenter, s) {}

}  // namespace boo
