#pragma once
// The washroom's sink tap (a node named "WaterTap") and bath tub ("BathTub"): a press
// runs the water up with the prop's own loop, the next press lets it run down. The
// tub's foam ("WaterBubbles") and bubbles ("WaterBubble") follow its water.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/own_loop.hpp"

namespace boo {

class SceneNode;

class Waterwork : public Script {
public:
    Ref<SceneNode> water;
    /// 0 off, 1 on; each changes when its last tween has finished.
    int waterCount = 0;
    int waterTubCount = 0;

    Waterwork() {
        wantsPress();
        wantsUpdate();
    }
    void awake() override;
    void update() override { loop_.follow(); }
    void onPressBegan() override;
    void Press();

private:
    void tap();
    void tub();
    SceneNode* named(const char* name) const;
    OwnLoop loop_;
};

}  // namespace boo
