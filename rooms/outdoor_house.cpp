/*
 * Leaves the garden for the hall or the jigsaw scene, both through the loading menu, and registers
 * the two exits by name.
 */
#include "rooms/outdoor_house.hpp"

#include "platform/core/def.hpp"
#include "room/scene_leave.hpp"

namespace boo {

void OutdoorHouse::HallFunction() { SceneLeave::throughLoadingMenu(*this, "HallScene"); }
void OutdoorHouse::JigSawFunction() { SceneLeave::throughLoadingMenu(*this, "MiniGameScene3.1"); }

BOO_SCRIPT(OutdoorHouse, s) {
    s.op("HallFunction", &OutdoorHouse::HallFunction);
    s.op("JigSawFunction", &OutdoorHouse::JigSawFunction);
}

}  // namespace boo
