#pragma once
// Scene files and the build list. Scenes are JSON files in one folder
// (scenes/<Name>.json), prefabs are in its prefabs/ folder, and build.json lists
// the scenes in build-index order:
//
//   { "scenes": ["MainMenu", "LoadingMenu", …],
//     "onePerNode": { "holdable": ["Interactable"] }, "mustBeNamed": ["PlacingObjectData"] }
//
// where "onePerNode" names kinds of script a node carries at most one of (here: one
// script that picks the node up, counting the types built on Interactable too), and
// "mustBeNamed" scripts that are no use unless a field names their node (a shelf in
// no group that anything takes): a scene with such a node has a warning.
//
// A scene file is { "name": "HallScene", "nodes": [ node, … ] }, a node is
//
//   { "name": "Shelf", "tag": "Untagged", "layer": "Default" (or 0..31), "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (degrees, or one number about z),
//     "scale": [x, y, z] (or one number), "children": [ … ],
//     "components": [ { "type": "SpriteView", "sprite": "props/cup", "enabled": true, … } ] }
//
// and a prefab instance is
//
//   { "prefab": "prefabs/Character", "name": "Boy", "position": [1, 0, 0],
//     "overrides": { "Head/Face#SpriteView": { "sprite": "…" }, "#Interactable": { … },
//                    "Hat": { "active": false } },
//     "components": [ … ], "children": [ … ] }
//
// where the given keys replace those of the prefab's root, overrides set fields of
// the prefab's components by path (relative to the instance) and type, and the
// components and children are added after the prefab's own. Prefabs may nest.
//
// Node references in fields: "Room/Shelf/Point2" from the scene root, "." for the
// field's own node, "./A/B" from the root of the file the field is written in (the
// prefab instance for a prefab's fields and for overrides written in a prefab).
// Components as "path#Type". A list of references may name groups ("@surfaces"):
// nodes join a group by a "groups": ["surfaces"] key, and the scene file may list
// groups of its own in a top-level "groups": { "seats": [ … ] } (see
// scene_builder.hpp). Every fault of a file is reported as a value; a broken scene
// never starts.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/io/scene_builder.hpp"
#include "platform/io/scene_error.hpp"

namespace boo {

/// A built scene (not live yet) or the reasons it could not be built.
struct SceneBuild {
    std::unique_ptr<Scene> scene;
    SceneErrors errors;
    /// Missing or damaged pictures and sounds: the scene still loads, with
    /// placeholders and silence, but the build has a fault.
    SceneErrors assetFaults;
    /// Doubts that are no fault on their own (see SceneBuilder::warnings).
    SceneErrors warnings;
};

class SceneLoader : public System {
public:
    explicit SceneLoader(Engine& engine);

    /// The folder of scene files; reads its build.json.
    void setSceneDir(std::filesystem::path dir);
    const std::filesystem::path& sceneDir() const { return dir_; }
    /// Scene names by build index.
    const std::vector<std::string>& buildList() const { return buildList_; }
    /// Faults of build.json found by setSceneDir.
    const SceneErrors& buildListErrors() const { return buildListErrors_; }
    /// Refuses, in every scene and prefab built from now on, a node with two
    /// components of the given types (or types built on them). build.json's
    /// "onePerNode" adds its rules through this. False when a type is unknown.
    bool addOnePerNode(std::string kind, const std::vector<std::string>& typeNames, std::string* err = nullptr);
    /// The rules added in code, then those of build.json.
    std::vector<OnePerNode> onePerNode() const;
    /// -1 when the scene is not in the build list.
    int buildIndexOf(std::string_view name) const;
    /// "" when the index is out of range.
    std::string nameAt(int index) const;

    /// Builds a scene from its file; the scene carries its build index.
    SceneBuildResult build(const std::string& name);
    SceneBuild buildScene(const std::string& name);
    /// Builds scene text as if it were the file `fileLabel` of scene `name`.
    SceneBuild buildSceneText(const std::string& name, std::string_view text, const std::string& fileLabel);
    /// Makes this loader the engine's scene factory.
    void install();

    /// Every fault of every scene file in the folder and of the build list, the
    /// missing and damaged pictures and sounds among them; doubts that are no fault
    /// go to `warnings` when it is given.
    std::vector<SceneError> validateAll(std::vector<SceneError>* warnings = nullptr);

    /// Builds a prefab into the running scene under `parent` (a root when null), its
    /// root's position local to the parent. Its nodes come to life together, in
    /// pre-order, as a loaded scene's do. Nullptr (and nothing added) on errors.
    SceneNode* instantiatePrefab(std::string_view prefab, SceneNode* parent, SceneErrors* errors = nullptr);

    // --- for scripts --------------------------------------------------------
    /// The scene replaces the current one at the end of this frame.
    static void load(const std::string& name);
    /// By build index; false (and nothing happens) when the index is not in the list.
    static bool load(int buildIndex);
    /// The same as load(): scene switches always happen at the end of the frame.
    static void loadAsync(const std::string& name);
    static std::string activeSceneName();
    static int activeBuildIndex();
    static SceneNode* instantiate(std::string_view prefab, SceneNode* parent = nullptr);

private:
    std::filesystem::path sceneFile(const std::string& name) const;

    Engine& engine_;
    std::filesystem::path dir_;
    std::vector<std::string> buildList_;
    SceneErrors buildListErrors_;
    void readOnePerNode(const Json& rules, const std::string& label);
    void readMustBeNamed(const Json& types, const std::string& label);

    std::vector<OnePerNode> codeRules_;
    std::vector<OnePerNode> dataRules_;  // build.json's, replaced with the folder
    std::vector<const TypeDesc*> mustBeNamed_;
};

}  // namespace boo
