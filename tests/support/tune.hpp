#pragma once
// A script built in code (not loaded from a scene file) takes its tunables the way
// the loader gives them: straight into its Def.

#include "platform/core/def.hpp"

namespace boo::test {

/// The script's Def, to set as a scene file would before the script wakes.
template <class C>
auto& tune(C& script) {
    return DefAccess::of(script);
}

}  // namespace boo::test
