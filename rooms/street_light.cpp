/*
 * Toggles a lamp: an allowed press plays the click and flips both the first child's active flag
 * and the count that remembers it.
 */
#include "rooms/street_light.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void StreetLight::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Switch();
}

void StreetLight::Switch() {
    playShellSound(&SoundManagerDef::SelectClick);
    // Without a child the click still sounds and the count still flips.
    SceneNode* light = node().child(0);
    if (count == 0) {
        if (light) light->setActive(true);
        count = 1;
    } else {
        if (light) light->setActive(false);
        count = 0;
    }
}

BOO_SCRIPT(StreetLight, s) {
    s.state("count", &StreetLight::count);
    s.op("Switch", &StreetLight::Switch);
}

}  // namespace boo
