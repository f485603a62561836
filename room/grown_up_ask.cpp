/*
 * Hands the callback to the gate stored in the game state, or logs and refuses when none is set.
 */
#include "room/grown_up_ask.hpp"

#include "platform/core/log.hpp"
#include "room/game_state.hpp"

namespace boo {

bool askGrownUp(std::function<void()> onPass) {
    GrownUpGateFn& gate = gameState().grownUpGate;
    if (!gate) {
        logWarn("no grown-up gate in this scene: the link stays closed");
        return false;
    }
    return gate(std::move(onPass));
}

}  // namespace boo
