#pragma once
// The state of the running scene and of the surviving nodes as JSON, for
// `boohouse --dump FILE` and for tests that compare whole scenes:
//
//   { "scene": "HallScene", "buildIndex": 2, "frame": 120,
//     "nodes": [ { "path", "name", "parent", "survives", "activeSelf",
//                  "activeInHierarchy", "position" (world), "rotation" (world Euler),
//                  "scale" (local), "tag", "layer", "layerName",
//                  "components": [ { "type", "enabled", "fields": { … } } ] } ] }
//
// Nodes come in tree order; every registered field of every component is written.

#include <filesystem>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"

namespace boo {

Json dumpScene(Engine& engine);

/// Writes dumpScene() to `file` (replacing it atomically). False with `error` set on failure.
bool writeSceneDump(Engine& engine, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace boo
