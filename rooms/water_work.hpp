#pragma once
// The shower on the washroom shelf: a press lets its two streams grow one after
// the other with the shower's own loop, the next press shrinks them and stops it.
// Only a node named "Shelf" carries the shower.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/own_loop.hpp"

namespace boo {

class SceneNode;

class WaterWork : public Script {
public:
    /// 0 off, 1 on; changes when the last stream has finished growing or shrinking.
    int count = 0;
    Ref<SceneNode> water1;
    Ref<SceneNode> water2;

    static constexpr float kStepSeconds = 0.5f;

    WaterWork() {
        wantsPress();
        wantsUpdate();
    }
    void awake() override;
    void update() override { loop_.follow(); }
    void onPressBegan() override;
    void Press();

private:
    OwnLoop loop_;
};

}  // namespace boo
