#pragma once
// A game header that reaches up into the menus: the include check must refuse it.

#include "platform/core/component.hpp"
#include "room/game_state.hpp"
#include "shell/main_menu.hpp"
