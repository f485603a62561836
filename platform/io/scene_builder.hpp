#pragma once
// Turns scene and prefab JSON into node trees, in two passes: first every node
// and component is made, then every component's fields are read through the
// registry, so a reference may name any node or component of the file, before or
// after its own. Nothing here runs a lifecycle moment: the tree is either in a
// scene that is not live yet or detached.
//
// A builder is used for one build; its errors are the build's errors.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/scene_error.hpp"

namespace boo {

class SceneBuilder {
public:
    /// Deeper nesting (children and prefabs) is refused rather than followed.
    static constexpr int kMaxDepth = 64;
    /// A handful of prefabs nested in each other can multiply into millions of nodes.
    static constexpr std::size_t kMaxNodes = 100000;

    /// Prefabs are read from <sceneDir>/prefabs/<Name>.json.
    explicit SceneBuilder(std::filesystem::path sceneDir);

    /// Parses scene or prefab text (comments allowed). A syntax error, with its line
    /// and column, goes to `errors`.
    static std::optional<Json> parse(std::string_view text, const std::string& file, SceneErrors& errors);
    /// A scene or folder name that is safe to make a file name of: no path
    /// separators, nothing starting with a dot.
    static bool safeName(std::string_view name);
    /// "prefabs/Character" or "Character" → "Character"; empty when not a safe name.
    static std::string prefabKey(std::string_view name);
    std::filesystem::path prefabFile(std::string_view key) const;

    /// Builds a scene document { "name", "nodes" } into `scene`, which is not live.
    void buildScene(const Json& doc, const std::string& file, Scene& scene);
    /// Builds one prefab as a detached tree; absolute node paths in it resolve in
    /// `lookIn`. Nullptr when there were errors.
    std::unique_ptr<SceneNode> buildPrefab(std::string_view name, std::vector<Scene*> lookIn);

    const SceneErrors& errors() const { return errors_; }
    /// Faults that do not stop the build: missing or damaged pictures and sounds
    /// (placeholders and silence stand in). `--check` reports them as faults.
    const SceneErrors& assetFaults() const { return assetFaults_; }
    /// Doubts that are no fault on their own, e.g. an operation bound to a node that
    /// carries no script yet. `--check` prints them.
    const SceneErrors& warnings() const { return warnings_; }

private:
    // The file a piece of JSON was written in, and the node "./" means there
    // (null in a scene file: "./" is the scene root there).
    struct FileScope {
        std::string file;
        SceneNode* root = nullptr;
    };
    struct FieldSource {
        const Json* fields;
        const FileScope* scope;
        bool base;  // the component's own entry (holds "type"), not an override
    };
    struct Pending {
        Component* comp;
        const TypeDesc* type;
        SceneNode* node;
        std::vector<FieldSource> sources;
    };
    struct PrefabDoc {
        std::string file;
        bool exists = false;
        bool ok = false;
        Json doc;
    };
    class Context;

    void fail(const FileScope& s, std::string node, std::string field, std::string message);
    /// Reads one field, noting the pictures and sounds it found missing or damaged.
    bool readField(const FieldDesc& fd, Component& c, const Json& value, LoadContext& ctx, std::string& err,
                   std::vector<std::string>& assetFaults);
    SceneNode* buildNode(const Json& j, SceneNode* parent, FileScope& scope, int depth, const std::string* rename);
    SceneNode* buildInstance(const Json& j, SceneNode* parent, FileScope& scope, int depth, const std::string* rename);
    SceneNode& makeNode(SceneNode* parent, std::string name);
    void checkKeys(const Json& j, std::span<const std::string_view> allowed, const FileScope& scope,
                   const std::string& where);
    std::optional<std::string> readName(const Json& j, const FileScope& scope, const std::string& where);
    void applyNodeProps(SceneNode& n, const Json& j, const FileScope& scope, const std::string& prefix);
    void buildComponents(SceneNode& n, const Json& list, FileScope& scope, const std::string& prefix);
    void buildChildren(SceneNode& n, const Json& list, FileScope& scope, int depth);
    void applyOverrides(SceneNode& root, const Json& overrides, FileScope& scope);
    const PrefabDoc& loadPrefab(const std::string& key);
    void readFields();

    std::filesystem::path dir_;
    SceneErrors errors_;
    SceneErrors assetFaults_;
    SceneErrors warnings_;
    std::deque<FileScope> scopes_;  // deque: field sources point into it
    std::vector<Pending> pending_;
    std::map<const Component*, std::size_t> pendingIndex_;
    std::map<std::string, PrefabDoc, std::less<>> prefabs_;
    std::vector<std::string> expanding_;  // prefabs being built, outermost first
    Scene* scene_ = nullptr;              // where root nodes go; null: detached
    std::unique_ptr<SceneNode> detached_;
    std::vector<Scene*> lookIn_;
    std::size_t nodeCount_ = 0;
};

}  // namespace boo
