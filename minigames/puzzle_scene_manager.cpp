/*
 * Runs one round of the tile puzzle from the popup to the exit buttons. start() plays the popup,
 * after which the nodes in ApplyDrags get their tap shapes; meanwhile update() looks at the tiles'
 * angles until all are upright. completeCheck then stops the checking, and two delayed steps
 * follow one another, finalShow() and LevelComplete(). Tiles are found as the children of
 * puzzleObjParent, so anything put under that node counts as a tile.
 */
#include "minigames/puzzle_scene_manager.hpp"

#include "minigames/puzzle_angles.hpp"
#include "minigames/puzzle_obj_click.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/scene_leave.hpp"
#include "room/settings_keys.hpp"
#include "room/sound_manager.hpp"

namespace boo {

namespace {
void show(const Ref<SceneNode>& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
}  // namespace

void PuzzleSceneManager::start() {
    ads().hideBanner();
    SceneNode* pop = def_.pop.get();
    if (!pop) {
        makeTappable();
        return;
    }
    // The callbacks hold Refs and look them up again, since the scene can be gone before the
    // tweens end. Growing takes 1 second and shrinking 1.4, so the nodes become tappable 2.4
    // seconds after the start.
    Ref<PuzzleSceneManager> self = this;
    Ref<SceneNode> popRef = pop;
    tween::scale(*pop, Vec3{1, 1, 1}, 1).setEase(Ease::OutBounce).onComplete([self, popRef] {
        SceneNode* p = popRef.get();
        if (!p) return;
        // Shrunk away but never flat in z: a zero scale in z has no inverse.
        tween::scale(*p, Vec3{0, 0, 1}, 1.4f).setEase(Ease::InBounce).onComplete([self] {
            if (PuzzleSceneManager* m = self.get()) m->makeTappable();
        });
    });
}

void PuzzleSceneManager::makeTappable() {
    for (auto& r : ApplyDrags)
        if (SceneNode* n = r.get()) {
            auto& shape = n->addComponent<CollisionShape>();
            shape.fitToSprite();
        }
    introOver_ = true;
}

void PuzzleSceneManager::turnOneIfAllUpright() {
    // Nine tiles that all come out upright would finish the picture during the intro.
    if (!CheckAllObjectsAreEqule()) return;
    SceneNode* parent = def_.puzzleObjParent.get();
    if (!parent || parent->childCount() == 0) return;
    int pick = Engine::current().random().range(0, static_cast<int>(parent->childCount()));
    if (auto* tile = parent->child(static_cast<std::size_t>(pick))->getComponent<PuzzleObjClick>())
        tile->SetTurnedRotation();
}

// Without a parent the answer is false, so such a scene does not complete; a parent with no
// children gives true.
bool PuzzleSceneManager::CheckAllObjectsAreEqule() const {
    SceneNode* parent = def_.puzzleObjParent.get();
    if (!parent) return false;
    for (const auto& c : parent->children())
        if (!puzzle::upright(c->localEulerAngles().z)) return false;
    return true;
}

void PuzzleSceneManager::update() {
    if (completeCheck) return;
    if (!dealChecked_) {
        // Set before the call, so the deal is examined on the first update only. This has to
        // precede the check below, which would take an upright deal for a solved picture.
        dealChecked_ = true;
        turnOneIfAllUpright();
    }
    if (!CheckAllObjectsAreEqule()) return;
    debugLog("Complete");
    // From here update() returns at its top; without the flag finalShow would be queued again on
    // the following frames. A last tile upright at 0 seconds gives the picture at 2 and the
    // buttons at 4.
    completeCheck = true;
    invoke("finalShow", kStepSeconds);
    if (SceneNode* parent = def_.puzzleObjParent.get())
        for (const auto& c : parent->children())
            if (auto* shape = c->getComponent<CollisionShape>()) shape->setEnabled(false);
}

void PuzzleSceneManager::finalShow() {
    show(def_.puzzleObjParent, false);
    if (SceneNode* f = def_.finalImage.get()) {
        f->setActive(true);
        // Grows from nothing to 0.8092 in 2 seconds, the same time LevelComplete waits, so the
        // buttons come as the picture settles.
        f->setLocalScale({0, 0, 1});
        tween::scale(*f, Vec3{kFinalScale, kFinalScale, 1}, 2).setEase(Ease::OutElastic);
    }
    if (ParticleEffect* p = def_.win.get()) p->play();
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(sm->def().winSound);
    RatePrompt& prompt = Engine::current().system<RatePrompt>();
    prompt.countEvent("tile puzzle");
    prompt.showIfDue();
    invoke("LevelComplete", kStepSeconds);
}

void PuzzleSceneManager::LevelComplete() {
    if (storedOn(keys::Vibration)) Engine::current().system<Services>().device().vibrate();
    show(def_.settingBtn, true);
    show(def_.backBtn, true);
    show(def_.replayBtn, true);
}

void PuzzleSceneManager::ReplYA() { SceneLeave::reload(*this, "PuzzleGame"); }
void PuzzleSceneManager::PlayGroundFunction() { SceneLeave::throughLoadingMenu(*this, "PlayGroundScene"); }

// finalShow and LevelComplete are listed under the same names that invoke() is given. Some strings
// differ from their members, as "POP" for pop, so renaming a member leaves the string as it is.
BOO_SCRIPT(PuzzleSceneManager, s) {
    s.field("puzzleObjParent", &PuzzleSceneManagerDef::puzzleObjParent);
    s.field("FinalImage", &PuzzleSceneManagerDef::finalImage);
    s.field("settingBtn", &PuzzleSceneManagerDef::settingBtn);
    s.field("backBtn", &PuzzleSceneManagerDef::backBtn);
    s.field("ReplayBtn", &PuzzleSceneManagerDef::replayBtn);
    s.state("completeCheck", &PuzzleSceneManager::completeCheck);
    s.field("POP", &PuzzleSceneManagerDef::pop);
    s.field("Win", &PuzzleSceneManagerDef::win);
    s.state("ApplyDrags", &PuzzleSceneManager::ApplyDrags);
    s.op("ReplYA", &PuzzleSceneManager::ReplYA);
    s.op("PlayGroundFunction", &PuzzleSceneManager::PlayGroundFunction);
    s.op("finalShow", &PuzzleSceneManager::finalShow);
    s.op("LevelComplete", &PuzzleSceneManager::LevelComplete);
}

}  // namespace boo
