/*
 * Animates the horse, the swing and the bed while someone is on them. Each update looks for a
 * rider on the seat and uses Stop to notice arrival and departure, so animations, sounds and sheet
 * movements begin once per visit. Despite its name, Stop is true while the ride is occupied.
 */
#include "rooms/rides.hpp"

#include "platform/anim/animation_player.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

// Follows seat, sitting point, rider, taking the first child each time; a missing link means
// nobody is riding.
SceneNode* riderOf(const SceneNode* seat) {
    SceneNode* point = seat ? seat->child(0) : nullptr;
    return point ? point->child(0) : nullptr;
}

void RedHorse::update() {
    sound_.follow();
    SceneNode* rider = riderOf(def_.sittingPlaceArea4.get());
    auto* player = node().getComponent<AnimationPlayer>();
    if (rider) {
        if (!Stop) {
            if (player) player->play("Jumper Anim");
            sound_.start();
            Stop = true;
        }
        // Every frame, not only on arrival: the landing move ends where the seat was
        // when it began, and the jumping horse has moved the seat since.
        rider->setLocalPosition({0, 0, 0});
    } else if (Stop) {
        if (player) player->play("New State");
        sound_.stop();
        Stop = false;
    }
}

void SwingRoad::update() {
    sound_.follow();
    SceneNode* rider = riderOf(def_.sittingPlaceArea4.get());
    auto* player = node().getComponent<AnimationPlayer>();
    if (rider) {
        if (!Stop) {
            if (player) {
                // The swing is driven by enabling its player, not by naming a clip. The restart
                // makes each ride begin from the start instead of from where the last one froze.
                player->setEnabled(true);
                player->restart();
            }
            sound_.start();
            Stop = true;
        }
        rider->setLocalPosition({0, 0, 0});  // rides along with the seat
    } else if (Stop) {
        if (player) player->setEnabled(false);  // the seat stays where it is
        sound_.stop();
        Stop = false;
    }
}

void SleepWork::update() {
    SceneNode* rider = riderOf(def_.sittingPlaceArea4.get());
    auto* player = node().getComponent<AnimationPlayer>();
    if (rider) {
        if (!Stop) {
            if (player) player->play("Bed1Anim");
            // Must stay under the Stop test, or a new tween would start every frame. The sheet
            // widens to full scale for a sleeper and shrinks to 0.49 of it along x when the bed is
            // left.
            if (SceneNode* sheet = def_.sheet.get()) tween::scale(*sheet, Vec3{1, 1, 1}, kSheetTime);
            Stop = true;
        }
        rider->setLocalPosition({0, 0, 0});
    } else if (Stop) {
        if (player) player->play("IDelPlaceBed10");
        if (SceneNode* sheet = def_.sheet.get()) tween::scale(*sheet, Vec3{0.49f, 1, 1}, kSheetTime);
        Stop = false;
    }
}

BOO_SCRIPT(RedHorse, s) {
    s.field("SittingPlaceArea4", &RedHorseDef::sittingPlaceArea4);
    s.state("Stop", &RedHorse::Stop);
}
BOO_SCRIPT(SwingRoad, s) {
    s.field("SittingPlaceArea4", &SwingRoadDef::sittingPlaceArea4);
    s.state("Stop", &SwingRoad::Stop);
}
BOO_SCRIPT(SleepWork, s) {
    s.field("SittingPlaceArea4", &SleepWorkDef::sittingPlaceArea4);
    s.state("Stop", &SleepWork::Stop);
    s.field("Sheet", &SleepWorkDef::sheet);
}

}  // namespace boo
