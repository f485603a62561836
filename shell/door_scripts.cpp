/*
 * Runs a door that a touch opens or closes, with the next-scene button shown only while it is
 * open. Presses come from MainScript's event while the door is enabled and are tested against the
 * bounds of the two door pictures. The button leads to GoToNextScene, which claims the scene's
 * exit, closes the splash and starts a delayed load.
 */
#include "shell/door_scripts.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/game_manager.hpp"
#include "room/main_script.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"
#include "room/ui_sounds.hpp"
#include "shell/splash_controller.hpp"

namespace boo {

namespace {
bool touches(const Ref<SceneNode>& door, Vec3 world) {
    SceneNode* n = door.get();
    SpriteView* sv = n ? n->getComponent<SpriteView>() : nullptr;
    // A missing node or picture counts as not touched.
    return sv && sv->bounds().contains2D(world);
}

void showNode(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}

void playClip(const SoundClip* clip) {
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(clip);
}
}  // namespace

void DoorScripts::onEnable() { MainScript::OnMouseDown().subscribe(this, &DoorScripts::OnTouchBegin); }
// The event is not owned by the door, so a subscription left behind would go on calling a disabled
// or destroyed script.
void DoorScripts::onDisable() { MainScript::OnMouseDown().unsubscribe(this, &DoorScripts::OnTouchBegin); }

void DoorScripts::start() {
    if (UiButton* b = def_.nextButton.get()) b->addListener([this] { GoToNextScene(); });
    // Puts pictures and button into the closed state whatever the scene had set; the closing sound
    // plays here too.
    lockTheDoor();
}

void DoorScripts::lockTheDoor() {
    playClip(def_.closingSound);
    showNode(def_.closeDoor, true);
    showNode(def_.openDoor, false);
    if (UiButton* b = def_.nextButton.get()) b->node().setActive(false);
}

void DoorScripts::openTheDoor() {
    playClip(def_.openingSound);
    showNode(def_.closeDoor, false);
    showNode(def_.openDoor, true);
    if (UiButton* b = def_.nextButton.get()) b->node().setActive(true);
}

void DoorScripts::OnTouchBegin(Vec3 mousePosition) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 w = cam->screenToWorld(mousePosition);
    if (GameManager::Instance().ForUI) return;
    // A press under an open panel or on a toy lying in front is not the door's.
    if (!PressRule::allows(node(), {mousePosition.x, mousePosition.y})) return;
    Vec3 p{w.x, w.y, 0};
    // The closed picture is tested only while it is active, and the else keeps one press from both
    // opening and closing the door.
    if (def_.closeDoor && def_.closeDoor->activeSelf() && touches(def_.closeDoor, p))
        openTheDoor();
    else if (touches(def_.openDoor, p))
        lockTheDoor();
}

void DoorScripts::GoToNextScene() {
    // The order matters: once stop is set no second claim is made, and if another exit holds the
    // claim, stop remains false and nothing here runs.
    if (stop || !SceneLeave::claim(*this)) return;
    stop = true;
    playShellSound(&SoundManagerDef::buttonClick);
    if (SplashController* s = SplashController::instance().get()) s->CloseSplash();
    startTask(leave());
}

DelayedTask DoorScripts::leave() {
    // The load waits in a task, leaving the click and the closing splash kLeaveSeconds before the
    // scene change is asked for.
    co_await wait(kLeaveSeconds);
    SceneLoader::loadAsync(def_.nextSceneName);
}

BOO_SCRIPT(DoorScripts, s) {
    s.field("openDoor", &DoorScriptsDef::openDoor);
    s.field("closeDoor", &DoorScriptsDef::closeDoor);
    s.field("nextButton", &DoorScriptsDef::nextButton);
    s.field("nextSceneName", &DoorScriptsDef::nextSceneName);
    s.field("openingSound", &DoorScriptsDef::openingSound);
    s.field("closingSound", &DoorScriptsDef::closingSound);
    s.state("stop", &DoorScripts::stop);
    s.op("lockTheDoor", &DoorScripts::lockTheDoor);
    s.op("openTheDoor", &DoorScripts::openTheDoor);
    s.op("GoToNextScene", &DoorScripts::GoToNextScene);
}

}  // namespace boo
