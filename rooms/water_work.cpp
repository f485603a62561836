/*
 * Grows or shrinks two nodes in turn on a press, with a sound loop alongside. The first tween's
 * completion starts the second, and the second's completion writes the count that picks the next
 * press's direction.
 */
#include "rooms/water_work.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void WaterWork::awake() {
    SoundManager* sm = SoundManager::instance().get();
    loop_.bind(node(), sm ? sm->def().LetsPlay : nullptr);
}

void WaterWork::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Press();
}

void WaterWork::Press() {
    debugLog("Water");
    if (node().name() != "Shelf") return;
    debugLog("Water1");
    SceneNode* first = def_.water1.get();
    Ref<SceneNode> second = def_.water2;
    if (!first) return;
    Ref<WaterWork> self = this;
    // Pictures keep z = 1: a zero z scale would make their transforms singular.
    Vec3 to = count == 0 ? Vec3{1, 1, 1} : Vec3{0, 0, 1};
    // Fixed here and copied into the callbacks, so the count they write belongs to this press's
    // direction.
    bool on = count == 0;
    if (on) {
        debugLog("Water2");
        loop_.start();
    } else {
        debugLog("Water3");
        // The loop falls silent as the shrinking begins, not when it ends.
        loop_.stop();
    }
    tween::scale(*first, to, kStepSeconds).setEase(Ease::Linear).onComplete([self, second, to, on] {
        auto done = [self, on] {
            if (WaterWork* w = self.get()) w->count = on ? 1 : 0;
        };
        // With both streams the count changes after 1 s; with no second one, after 0.5 s.
        if (SceneNode* s = second.get())
            tween::scale(*s, to, kStepSeconds).setEase(Ease::Linear).onComplete(done);
        else
            done();
    });
}

BOO_SCRIPT(WaterWork, s) {
    s.state("count", &WaterWork::count);
    s.field("water1", &WaterWorkDef::water1);
    s.field("water2", &WaterWorkDef::water2);
    s.op("Press", &WaterWork::Press);
}

}  // namespace boo
