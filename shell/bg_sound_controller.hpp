#pragma once
// The background music's node: the first one to appear survives every scene load;
// later scenes' copies remove themselves, so the tune neither restarts nor doubles.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

struct BgSoundControllerDef {};

class BgSoundController : public Script {
public:
    const BgSoundControllerDef& def() const { return def_; }
    static Ref<BgSoundController>& instance() { return gameState().slot<Ref<BgSoundController>>(); }
    static BgSoundController* Instance() { return instance().get(); }

    void awake() override;

private:
    friend struct DefAccess;
    BgSoundControllerDef def_;
};

}  // namespace boo
