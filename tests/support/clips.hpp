#pragma once
// A looping one-second clip with nothing in it, for tests that only need states by name.

#include <string>

#include "platform/anim/animation_clip.hpp"

namespace boo::test {

inline AnimationClip clipNamed(const std::string& name) {
    AnimationClip c;
    c.name = name;
    c.length = 1;
    c.loop = true;
    return c;
}

}  // namespace boo::test
