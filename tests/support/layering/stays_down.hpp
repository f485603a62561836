#pragma once
// A game header that includes only what its library links.

#include "platform/core/component.hpp"
#include "room/game_state.hpp"
