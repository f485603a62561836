/*
 * Polls the slot every frame and picks the character's animation from the name of the object lying
 * in it. `check` keeps the idle pose to one request per removal.
 */
#include "objects/placing_object_data_event_handler.hpp"

#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void PlacingObjectDataEventHandler::update() {
    SceneNode* slot = node().child(0);
    if (!slot) return;
    SceneNode* who = character.get();
    AnimationPlayer* player = who ? who->getComponent<AnimationPlayer>() : nullptr;
    SceneNode* held = slot->child(0);
    if (!held) {
        if (!check) {
            check = true;
            if (player) player->play("Ideal Position");
        }
        return;
    }
    const char* state = nullptr;
    if (held->name() == "Guitar")
        state = "PlayGuitar";
    else if (held->name() == "Baja")
        state = "PlayBaja";
    // Any other object changes neither the pose nor `check`: if it was true, taking that object
    // away asks for no idle pose.
    if (!state) return;
    // Asked every frame; the player ignores a request for the state it plays.
    if (player) player->play(state);
    check = false;
}

BOO_SCRIPT(PlacingObjectDataEventHandler, s) {
    s.state("character", &PlacingObjectDataEventHandler::character);
    s.state("check", &PlacingObjectDataEventHandler::check);
}

}  // namespace boo
