/*
 * Returns the flags kept in the running engine's GameState.
 */
#include "room/game_state.hpp"

namespace boo {

GameManager& GameManager::Instance() { return gameState().flags; }

}  // namespace boo
