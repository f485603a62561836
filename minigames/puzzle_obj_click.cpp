/*
 * Turns a puzzle tile on a press through three tweens, each started by the end of the one before:
 * grow, rotate, shrink. settle closes the chain by making the tile pressable again and squaring
 * its angle. A press is dropped while the tile is still turning, once the manager reports the
 * picture complete, or while the settings panel or a popup is open.
 */
#include "minigames/puzzle_obj_click.hpp"

#include "minigames/puzzle_angles.hpp"
#include "minigames/puzzle_scene_manager.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/game_state.hpp"
#include "room/press_rule.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

namespace {
void setOrder(SceneNode& n, int order) {
    if (SpriteView* v = n.getComponent<SpriteView>()) v->sortingOrder = order;
}
}  // namespace

void PuzzleObjClick::start() {
    manager_ = Engine::current().findObjectOfType<PuzzleSceneManager>();
    SetObjectRotation();
}

// Any of the four angles may come up, upright included; SetTurnedRotation is the variant that
// leaves upright out.
void PuzzleObjClick::SetObjectRotation() {
    const int angles[] = {def_.angle1, def_.angle2, def_.angle3, def_.angle4};
    int pick = Engine::current().random().range(0, 4);
    node().setLocalEulerAngles({0, 0, static_cast<float>(angles[pick])});
}

// From 0, 90, 180 and 270 the choice is among the last three. An angle of 360 is left out as well,
// because upright works on the normalised value.
void PuzzleObjClick::SetTurnedRotation() {
    std::vector<int> turned;
    for (int a : {def_.angle1, def_.angle2, def_.angle3, def_.angle4})
        if (!puzzle::upright(static_cast<float>(a))) turned.push_back(a);
    if (turned.empty()) turned.push_back(90);  // a scene that offers only upright angles
    int pick = Engine::current().random().range(0, static_cast<int>(turned.size()));
    node().setLocalEulerAngles({0, 0, static_cast<float>(turned[static_cast<std::size_t>(pick)])});
}

bool PuzzleObjClick::pressAllowed() const {
    if (PuzzleSceneManager* m = manager_.get(); m && m->completeCheck) return false;
    if (SceneNode* panel = gameState().settingsPanel.get(); panel && panel->activeInHierarchy()) return false;
    if (Engine::current().findWithTag("PopUp")) return false;
    return PressRule::allowsAtPointer(node());
}

void PuzzleObjClick::onPressBegan() {
    if (turning_ || !pressAllowed()) return;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    turning_ = true;
    if (auto* shape = node().getComponent<CollisionShape>()) shape->setEnabled(false);
    setOrder(node(), kOrderTurning);
    Ref<PuzzleObjClick> self = this;
    // speed is the length of each tween, so a larger value turns the tile more slowly, and the
    // whole chain takes three times as long.
    tween::scaleXY(node(), 1.2f, speed).onComplete([self] {
        PuzzleObjClick* t = self.get();
        if (!t) return;
        float z = t->node().localEulerAngles().z;
        // The target is not wrapped: with a rotAngle of 90, a tile at 270 heads for 360 and not
        // for 0, so it keeps turning the same way.
        tween::rotateLocal(t->node(), {0, 0, z + t->def().rotAngle}, t->speed).onComplete([self] {
            PuzzleObjClick* t2 = self.get();
            if (!t2) return;
            tween::scaleXY(t2->node(), 1, t2->speed).onComplete([self] {
                if (PuzzleObjClick* t3 = self.get()) t3->settle();
            });
        });
    });
}

void PuzzleObjClick::settle() {
    turning_ = false;
    // A picture completed while this tile was turning keeps every tile still.
    PuzzleSceneManager* m = manager_.get();
    if (!(m && m->completeCheck))
        if (auto* shape = node().getComponent<CollisionShape>()) shape->setEnabled(true);
    setOrder(node(), kOrderAtRest);
    ResetRotation();
}

void PuzzleObjClick::ResetRotation() {
    float z = node().localEulerAngles().z;
    // Clears what the tween leaves over: 359.6 is within a degree of upright and becomes 0, while
    // 270.2 snaps to 270 and is stored as -90.
    node().setLocalEulerAngles({0, 0, puzzle::upright(z) ? 0.0f : puzzle::snappedToQuarter(z)});
}

BOO_SCRIPT(PuzzleObjClick, s) {
    s.field("angle1", &PuzzleObjClickDef::angle1);
    s.field("angle2", &PuzzleObjClickDef::angle2);
    s.field("angle3", &PuzzleObjClickDef::angle3);
    s.field("angle4", &PuzzleObjClickDef::angle4);
    s.field("rotAngle", &PuzzleObjClickDef::rotAngle);
    s.state("speed", &PuzzleObjClick::speed);
    s.op("SetObjectRotation", &PuzzleObjClick::SetObjectRotation);
    s.op("ResetRotation", &PuzzleObjClick::ResetRotation);
}

}  // namespace boo
