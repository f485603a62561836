#pragma once
// The one engine a fuzz target keeps for its whole run.
//
// Handles resolve through a process-wide slot table that comes into being with the
// first engine object. An engine made before that table would be destroyed after it
// at exit and reach into freed memory, so the table is made first: statics are
// destroyed in the reverse order of their making.

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"

namespace boo::fuzz {

inline Engine& engine() {
    static Engine& e = []() -> Engine& {
        { SceneNode first("slot table"); }
        spdlog::set_level(spdlog::level::off);
        static Engine made;
        return made;
    }();
    return e;
}

}  // namespace boo::fuzz
