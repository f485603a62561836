#pragma once
// The background music's node: the first one to appear survives every scene load;
// later scenes' copies remove themselves, so the tune neither restarts nor doubles.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

class BgSoundController : public Script {
public:
    static Ref<BgSoundController>& instance() { return gameState().slot<Ref<BgSoundController>>(); }
    static BgSoundController* Instance() { return instance().get(); }

    void awake() override;
};

}  // namespace boo
