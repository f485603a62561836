#pragma once
// Turns scene and prefab JSON into node trees, in two passes: first every node
// and component is made, then every component's fields are read through the
// registry, so a reference may name any node or component of the file, before or
// after its own. Nothing here runs a lifecycle moment: the tree is either in a
// scene that is not live yet or detached.
//
// A builder is used for one build; its errors are the build's errors.
//
// Groups: a node joins groups by its "groups": ["surfaces", …] key, and a scene
// file may list groups of its own ("groups": { "seats": ["Room/Chair/Seat", …] }).
// A field's value "@seats", or an "@seats" entry of a field's list, stands for the
// group's members: the listed ones first, as written, then the nodes that joined,
// in scene-tree order. A listed entry may itself name a group, and "Shelf/*"
// lists the shelf's children in order.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/scene_error.hpp"

namespace boo {

/// Scripts of which one node carries at most one: any two components that are each
/// an instance of one of `types` are refused together, as `kind` scripts.
struct OnePerNode {
    std::string kind;
    std::vector<const TypeDesc*> types;
};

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

    /// Refuses nodes that break one of these rules (checked once every field is read).
    void setRules(std::vector<OnePerNode> rules) { rules_ = std::move(rules); }
    /// Components of these types (or built on them) whose node no field of the build
    /// names are reported as warnings: nothing can reach them.
    void setMustBeNamed(std::vector<const TypeDesc*> types) { mustBeNamed_ = std::move(types); }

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

    // Groups (see the top of this file).
    struct Group {
        enum State { Unresolved, Resolving, Done, Broken } state = Unresolved;
        std::vector<std::string> members;  // tokens, each naming one node (and maybe a type)
    };
    void joinGroups(SceneNode& n, const Json& list, const FileScope& scope, const std::string& field);
    void readGroupTable(const Json& table, const FileScope& scope);
    void resolveGroups();
    Group& resolveGroup(const std::string& name, std::vector<std::string>& chain);
    std::string token(SceneNode& n, std::string_view typeSuffix);
    /// Fills `out` with the value's group references replaced by their members (left
    /// empty when it names no group); false (and `err`) for an unknown or broken group.
    bool expandGroups(const Json& value, std::optional<Json>& out, std::string& err);
    /// Writes member tokens in a reader's message back as the nodes' paths.
    std::string untokened(std::string text) const;
    void checkRules();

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
    std::vector<OnePerNode> rules_;
    std::vector<const TypeDesc*> mustBeNamed_;
    std::set<const SceneNode*> named_;
    std::map<const SceneNode*, std::vector<std::string>> joined_;
    const Json* groupTable_ = nullptr;
    const FileScope* tableScope_ = nullptr;
    std::map<std::string, Group, std::less<>> groups_;
    std::vector<SceneNode*> tokenNodes_;
    std::map<const SceneNode*, std::size_t> tokenIndex_;
};

}  // namespace boo
