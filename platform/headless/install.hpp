#pragma once
// Puts every engine system in place before the first frame, in the order their
// stages must run. Both bindings and the tests start the game through this.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace boo {

struct RuntimeOptions {
    /// Folders searched for assets, in order (cooked output first, then the sources).
    std::vector<std::filesystem::path> assetRoots;
    /// Folder of scene files (build.json, *.json, prefabs/).
    std::filesystem::path sceneDir;
    /// Folder for settings and logs; empty keeps settings in memory only.
    std::filesystem::path dataDir;
    std::uint64_t seed = 12345;
    bool offline = false;
    /// Draw the stand-in adverts where a real network's would appear; without it the
    /// game has no advert provider and nothing is drawn.
    bool demoAds = false;
    int width = 1600, height = 720;
};

/// The asset and scene folders of this source tree and build (what tests use).
RuntimeOptions defaultOptions();

/// The data folder of an installed game, <prefix>/share/boohouse beside the
/// <prefix>/bin holding `executable`; empty when there is none (a build tree).
std::filesystem::path installedDataDir(const std::filesystem::path& executable);
/// The options of the game installed under `dataDir` (see installedDataDir).
RuntimeOptions installedOptions(const std::filesystem::path& dataDir);

/// Creates and wires every system; call once, right after making the Engine.
void installSystems(Engine& engine, const RuntimeOptions& opts);

}  // namespace boo
