#include "rooms/washroom_scripting.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/game_manager.hpp"
#include "room/scene_leave.hpp"

namespace boo {

namespace {
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
}  // namespace

void WashrromSceipting::start() {
    HidesBanner::start();
    if (GameManager::Instance().ClothMachine != 1) return;
    if (SceneNode* m = Machine.get())
        if (SpriteView* view = m->getComponent<SpriteView>(); view && Machineee) view->sprite = Machineee;
    show(PinkBasket, false);
    show(red, true);
    show(yelooe, true);
    show(green, true);
}

void WashrromSceipting::ToyFunction() { SceneLeave::throughLoadingMenu(*this, "ToyandKitchenScene"); }
void WashrromSceipting::LaundyFunction() { SceneLeave::throughLoadingMenu(*this, "LaundryMachineGame"); }

BOO_COMPONENT(WashrromSceipting, (Machine, Machineee, PinkBasket, red, yelooe, green), (ToyFunction, LaundyFunction))

}  // namespace boo
