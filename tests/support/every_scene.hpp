#pragma once
// Tests run once per scene of the game's build list, named after the scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/io/scene_loader.hpp"
#include "support/world.hpp"

namespace boo::test {

/// The scenes of the build list, in its order.
inline std::vector<std::string> buildList() {
    World w;
    return w.engine.system<SceneLoader>().buildList();
}

/// A test name for a scene: anything but letters and digits becomes '_'.
inline std::string sceneTestName(const ::testing::TestParamInfo<std::string>& i) {
    std::string n = i.param;
    std::replace_if(
        n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return n;
}

}  // namespace boo::test
