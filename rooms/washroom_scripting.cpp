/*
 * Sets up the washroom as the scene starts, from the ClothMachine value the game manager keeps,
 * and offers two exits through the loading menu. Unless that value is 1, the laundry and the
 * machine stay as the scene laid them out.
 */
#include "rooms/washroom_scripting.hpp"

#include "platform/core/def.hpp"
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
    // Runs before the early return, because the base class hides the banner here and that must
    // happen whether or not the game was won.
    HidesBanner::start();
    if (GameManager::Instance().ClothMachine != 1) return;
    // A missing machine, view or sprite skips only the new look; the laundry below is still shown.
    if (SceneNode* m = def_.machine.get())
        if (SpriteView* view = m->getComponent<SpriteView>(); view && def_.wonMachineLook)
            view->sprite = def_.wonMachineLook;
    show(def_.pinkBasket, false);
    show(red, true);
    show(def_.yellow, true);
    show(green, true);
}

void WashrromSceipting::ToyFunction() { SceneLeave::throughLoadingMenu(*this, "ToyandKitchenScene"); }
void WashrromSceipting::LaundyFunction() { SceneLeave::throughLoadingMenu(*this, "LaundryMachineGame"); }

BOO_SCRIPT(WashrromSceipting, s) {
    s.field("Machine", &WashrromSceiptingDef::machine);
    s.field("Machineee", &WashrromSceiptingDef::wonMachineLook);
    s.field("PinkBasket", &WashrromSceiptingDef::pinkBasket);
    s.state("red", &WashrromSceipting::red);
    s.field("yelooe", &WashrromSceiptingDef::yellow);
    s.state("green", &WashrromSceipting::green);
    s.op("ToyFunction", &WashrromSceipting::ToyFunction);
    s.op("LaundyFunction", &WashrromSceipting::LaundyFunction);
}

}  // namespace boo
