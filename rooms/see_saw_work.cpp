#include "rooms/see_saw_work.hpp"

#include "platform/core/registry.hpp"
#include "shell/scene_leave.hpp"

namespace boo {

void SeeSawWork::HallFunction() { SceneLeave::throughLoadingMenu(*this, "HallScene"); }
void SeeSawWork::PhotoFunction() { SceneLeave::throughLoadingMenu(*this, "PuzzleGame"); }

BOO_COMPONENT(SeeSawWork, (), (HallFunction, PhotoFunction))

}  // namespace boo
