#include "rooms/outdoor_house.hpp"

#include "platform/core/registry.hpp"
#include "room/scene_leave.hpp"

namespace boo {

void OutdoorHouse::HallFunction() { SceneLeave::throughLoadingMenu(*this, "HallScene"); }
void OutdoorHouse::JigSawFunction() { SceneLeave::throughLoadingMenu(*this, "MiniGameScene3.1"); }

BOO_COMPONENT(OutdoorHouse, (), (HallFunction, JigSawFunction))

}  // namespace boo
