#pragma once
// A door whose look decides whether the corridor exit shows: the exit is there
// exactly while this node's picture is the unlocked one (another script swaps it).

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class SceneNode;

struct DoorUnLockDef {
    const Sprite* unLOckDoor = nullptr;
    Ref<SceneNode> nextForCooridoor;
};

class DoorUnLock : public Script {
public:
    const DoorUnLockDef& def() const { return def_; }

    DoorUnLock() { wantsUpdate(); }
    void update() override;

private:
    friend struct DefAccess;
    DoorUnLockDef def_;
};

}  // namespace boo
