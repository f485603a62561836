#pragma once
// A loading screen that cannot load its target would hold the child there for ever;
// if the scene is still there a frame after asking, the main menu is the way out.

#include <string>

#include "platform/core/task.hpp"

namespace boo {

/// Started by a script right after it asked for a load away from `here`.
DelayedTask homeIfStillHere(std::string here);

}  // namespace boo
