#pragma once
// The jug's pouring trigger: over a glass it tilts the jug and moves juice from the
// jug into the glass, step by step, until the glass is full or the jug is empty.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class JucierMachine;

struct CollisionForJuiceMachineDef {
    Ref<JucierMachine> jm;
};

class CollisionForJuiceMachine : public Script {
public:
    const CollisionForJuiceMachineDef& def() const { return def_; }

    void onTriggerEnter(CollisionShape& other) override;
    void onTriggerStay(CollisionShape& other) override;
    void onTriggerExit(CollisionShape& other) override;

private:
    friend struct DefAccess;
    CollisionForJuiceMachineDef def_;
};

}  // namespace boo
