#pragma once
// The shower on the washroom shelf: a press lets its two streams grow one after
// the other with the shower's own loop, the next press shrinks them and stops it.
// Only a node named "Shelf" carries the shower.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/own_loop.hpp"

namespace boo {

class SceneNode;

struct WaterWorkDef {
    Ref<SceneNode> water1;
    Ref<SceneNode> water2;
};

class WaterWork : public Script {
public:
    const WaterWorkDef& def() const { return def_; }
    /// 0 off, 1 on; changes when the last stream has finished growing or shrinking.
    int count = 0;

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
    friend struct DefAccess;
    WaterWorkDef def_;
    OwnLoop loop_;
};

}  // namespace boo
