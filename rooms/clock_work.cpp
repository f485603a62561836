/*
 * Switches a prop between still and running on each accepted press, with count as the record of
 * which it is. Toggle() plays the click, enables or disables the animation player and, on the node
 * named "Clock", starts or stops a looping sound. The exit functions each pass a scene name on to
 * the loading menu.
 */
#include "rooms/clock_work.hpp"

#include "platform/anim/animation_player.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void ClockWork::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Toggle();
}

void ClockWork::Toggle() {
    SoundManager* sm = SoundManager::instance().get();
    bool isClock = node().name() == "Clock";
    AnimationPlayer* anim = node().getComponent<AnimationPlayer>();
    // A count other than 0 or 1 leaves the press without effect.
    if (count == 0) {
        playShellSound(&SoundManagerDef::NormalButtonSound);
        // The ticking uses the wind channel, which carries one loop at a time, so it cannot sound
        // alongside a wind loop.
        if (isClock && sm) sm->WindOtherLoop(sm->def().clockS);
        if (anim) anim->setEnabled(true);
        count = 1;
    } else if (count == 1) {
        playShellSound(&SoundManagerDef::NormalButtonSound);
        if (isClock && sm) sm->WindStopOtherLoop();
        if (anim) anim->setEnabled(false);
        count = 0;
    }
}

void ClockWork::HallFunction() { SceneLeave::throughLoadingMenu(*this, "HallScene"); }
void ClockWork::WashroomFunction() { SceneLeave::throughLoadingMenu(*this, "WashroomScene"); }
void ClockWork::CardsFunction() { SceneLeave::throughLoadingMenu(*this, "MiniGame2FlipCard"); }

BOO_SCRIPT(ClockWork, s) {
    s.state("count", &ClockWork::count);
    s.op("Toggle", &ClockWork::Toggle);
    s.op("HallFunction", &ClockWork::HallFunction);
    s.op("WashroomFunction", &ClockWork::WashroomFunction);
    s.op("CardsFunction", &ClockWork::CardsFunction);
}

}  // namespace boo
