/*
 * Turns scene and prefab JSON into a tree of nodes with filled-in components, in two passes. The
 * first pass makes nodes, expands prefab instances in place and queues each new component with the
 * JSON objects that hold its fields; the second resolves the groups, reads the queued fields and
 * then checks rules over the whole tree. Fields wait for the second pass because one may name a
 * node that is built later. Faults are collected with file, node and field while building goes on,
 * so one run reports many of them. The queue keeps pointers to JSON, file scopes and components,
 * so all of these must stay in place until the second pass ends.
 */
#include "platform/io/scene_builder.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/layers.hpp"
#include "platform/io/file_io.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

namespace {

// The keys a plain node may carry. "prefab" is missing because its presence sends the node to
// buildInstance, and "overrides" because it means something on an instance alone, so on a plain
// node it is reported as unknown.
constexpr std::string_view kNodeKeys[] = {"name",     "tag",   "layer",  "active",   "position",
                                          "rotation", "scale", "groups", "children", "components"};
constexpr std::string_view kInstanceKeys[] = {"prefab",   "name",  "tag",    "layer",    "active",     "position",
                                              "rotation", "scale", "groups", "children", "components", "overrides"};
constexpr std::string_view kSceneKeys[] = {"name", "groups", "nodes"};
// What an override key without "#Type" may change on a node inside a prefab. Name, children and
// components are left out, so an override written this way can neither rename a node nor add to
// it.
constexpr std::string_view kOverrideNodeKeys[] = {"tag", "layer", "active", "position", "rotation", "scale", "groups"};

// A group member as a field's reader sees it: a path no node can have (names hold
// no control characters), which the builder's resolver maps to the very node, so
// members are found even where siblings share a name.
constexpr char kToken = '\x01';

// One to 64 letters, digits or underscores, so '@', '/' and '#', which have a meaning in
// references, cannot occur in a group name. The cast to unsigned char is needed because isalnum is
// undefined for negative char values.
bool groupName(std::string_view s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The string test must come first: get_ref throws on a JSON value of another type.
bool isGroupRef(const Json& j) { return j.is_string() && j.get_ref<const std::string&>().starts_with('@'); }

// Visits a node before its children and the children in their own order, which is what puts group
// members in scene-tree order. The callback must not add or remove children of a node that is
// being walked.
template <class F>
void preOrder(SceneNode& n, F&& f) {
    f(n);
    for (auto& c : n.children()) preOrder(*c, f);
}

// The path a node is going to have, for error messages written before the node exists. Once it is
// made, its own path() is used.
std::string childPath(const SceneNode* parent, const std::string& name) {
    return parent ? parent->path() + "/" + name : name;
}

// What a single number means where a list of three is expected.
enum class Scalar { None, Uniform, ZOnly };

// Reads two or three numbers, or a single one where `scalar` allows it. `out` is written on
// success alone and `err` on failure alone, so a caller can reuse one variable for several fields.
bool readVec3(const Json& j, Vec3& out, float defaultZ, Scalar scalar, std::string& err) {
    auto finite = [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    if (j.is_number() && scalar != Scalar::None) {
        if (!finite(j)) {
            err = "expected a finite number";
            return false;
        }
        float f = j.get<float>();
        // Scale 2 becomes {2, 2, 2}; rotation 90 becomes {0, 0, 90}, a turn in the plane of the
        // screen.
        out = scalar == Scalar::Uniform ? Vec3{f, f, f} : Vec3{0, 0, f};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3 || !std::all_of(j.begin(), j.end(), finite)) {
        err = scalar == Scalar::None ? "expected [x, y] or [x, y, z]" : "expected [x, y], [x, y, z] or a number";
        return false;
    }
    // A missing z takes the default and not the node's present value: a prefab at [1, 2, 5] whose
    // instance says [3, 4] ends at z 0.
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ};
    return true;
}

}  // namespace

// Resolves node paths for one field source.
class SceneBuilder::Context : public LoadContext {
public:
    // Holds references only, so it must not outlive the scope, the token list or the set it is
    // given; readFields makes one for each field source.
    Context(SceneNode& self, const FileScope& scope, const std::vector<Scene*>& lookIn,
            const std::vector<SceneNode*>& tokens, std::set<const SceneNode*>& named)
        : self_(self), scope_(scope), lookIn_(lookIn), tokens_(tokens), named_(named) {}

    // Besides finding the node, this records that a field named it, which checkRules reads later.
    // A node that names itself does not count, since that does not make it reachable from
    // elsewhere.
    SceneNode* resolveNode(std::string_view path) override {
        SceneNode* n = find(path);
        if (n && n != &self_) named_.insert(n);
        return n;
    }
    SceneNode& self() override { return self_; }

private:
    // Tries the forms in turn: "." is the node that owns the field, a token is a group member by
    // number, "./X" starts at the root of the file that wrote the field, and anything else is a
    // path from the scene roots. Null means not found; the caller decides whether that is an
    // error.
    SceneNode* find(std::string_view path) {
        if (path == ".") return &self_;
        if (!path.empty() && path.front() == kToken) {
            std::size_t i = 0;
            for (char c : path.substr(1)) {
                // Stopping once the number has passed the token count keeps a long run of digits
                // from overflowing. With 3 tokens, "999" stops at its second digit, because 9 is
                // already greater than 3.
                if (!std::isdigit(static_cast<unsigned char>(c)) || i > tokens_.size()) return nullptr;
                i = i * 10 + static_cast<std::size_t>(c - '0');
            }
            return path.size() > 1 && i < tokens_.size() ? tokens_[i] : nullptr;
        }
        if (path.starts_with("./")) {
            std::string_view rest = path.substr(2);
            // The root is that of the file the field was written in, so "./Lid" inside a prefab
            // means the same node wherever the prefab is placed. In an instance's override it is
            // looked up from the file that holds the override.
            if (scope_.root) return rest.empty() ? scope_.root : scope_.root->findChild(rest);
            path = rest;  // in a scene file the file's root is the scene's
        }
        if (path.empty()) return nullptr;
        // The scenes are searched in the order given, and the first one that has the path wins.
        for (Scene* s : lookIn_)
            if (SceneNode* n = s->findPath(path)) return n;
        return nullptr;
    }

    SceneNode& self_;
    const FileScope& scope_;
    const std::vector<Scene*>& lookIn_;
    const std::vector<SceneNode*>& tokens_;
    std::set<const SceneNode*>& named_;  // nodes a field of another node names
};

SceneBuilder::SceneBuilder(std::filesystem::path sceneDir) : dir_(std::move(sceneDir)) {}

// Gives nothing on malformed text, after adding one error, so callers need only test the result
// and need not report again.
std::optional<Json> SceneBuilder::parse(std::string_view text, const std::string& file, SceneErrors& errors) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: …"
        std::string msg = e.what();
        if (auto p = msg.find("] "); msg.starts_with("[json.exception") && p != std::string::npos) msg.erase(0, p + 2);
        errors.add({file, "", "", "malformed JSON: " + msg});
        return std::nullopt;
    }
}

// Tests one path segment. The leading dot rules out "." and "..", and the explicit length 4 makes
// the NUL character one of those searched for; without it the view would end before the NUL.
bool SceneBuilder::safeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

// Reduces a prefab name to the key used for the cache, the cycle check and the file name:
// "prefabs/Toys/Ball" and "Toys/Ball" both give "Toys/Ball". Empty means the name is refused.
std::string SceneBuilder::prefabKey(std::string_view name) {
    if (name.starts_with("prefabs/")) name.remove_prefix(8);
    if (name.empty()) return {};
    std::size_t start = 0;
    // The test is <= so that the empty segment after a trailing slash is looked at too: for
    // "Toys/", start becomes 5, equal to the size, and the empty segment refuses the name.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view seg = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (!safeName(seg)) return {};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::string(name);
}

// Expects a key that prefabKey has passed; nothing is checked again here.
std::filesystem::path SceneBuilder::prefabFile(std::string_view key) const {
    return dir_ / "prefabs" / (std::string(key) + ".json");
}

void SceneBuilder::fail(const FileScope& s, std::string node, std::string field, std::string message) {
    errors_.add({s.file, std::move(node), std::move(field), std::move(message)});
}

// ---- pass 1: nodes and components ------------------------------------------------

void SceneBuilder::buildScene(const Json& doc, const std::string& file, Scene& scene) {
    scene_ = &scene;
    lookIn_ = {&scene};
    // The root stays null for a scene file, which is how the resolver knows to look up "./" paths
    // from the scene. The reference is held while nested prefabs append more scopes, so scopes_
    // must not move its elements when it grows.
    FileScope& scope = scopes_.emplace_back(FileScope{file, nullptr});
    if (!doc.is_object()) {
        fail(scope, "", "", "a scene file holds one object { \"name\": …, \"nodes\": [ … ] }");
        return;
    }
    checkKeys(doc, kSceneKeys, scope, "");
    if (auto it = doc.find("name"); it != doc.end() && (!it->is_string() || it->get<std::string>() != scene.name()))
        fail(scope, "", "name", "the scene is called '" + scene.name() + "' (its file name), not " + it->dump());
    if (auto it = doc.find("groups"); it != doc.end()) readGroupTable(*it, scope);
    // A wrong name or group table does not stop the build; the nodes are still made so that their
    // own faults are reported in the same run.
    if (auto it = doc.find("nodes"); it != doc.end()) {
        if (!it->is_array())
            fail(scope, "", "nodes", "expected a list of nodes");
        else
            for (auto& n : *it) buildNode(n, nullptr, scope, 1, nullptr);
    }
    readFields();
}

// Builds one prefab outside any scene, by wrapping its name in a small instance node so that it
// takes the same path as an instance in a scene file. `lookIn` lists the scenes whose nodes its
// fields may name by full path.
std::unique_ptr<SceneNode> SceneBuilder::buildPrefab(std::string_view name, std::vector<Scene*> lookIn) {
    scene_ = nullptr;
    lookIn_ = std::move(lookIn);
    FileScope& caller = scopes_.emplace_back(FileScope{"instantiate(\"" + std::string(name) + "\")", nullptr});
    const Json instance = {{"prefab", std::string(name)}};
    buildNode(instance, nullptr, caller, 1, nullptr);
    readFields();
    // A single error, even in one field, gives null instead of a half-filled node. Warnings and
    // asset faults go to lists of their own and do not hold the node back.
    if (!errors_.empty()) return nullptr;
    return std::move(detached_);
}

// Places a new node in one of three ways: under its parent, as a root of the scene, or as the
// detached root that buildPrefab hands over. In the first two cases the parent or the scene is the
// one that creates it.
SceneNode& SceneBuilder::makeNode(SceneNode* parent, std::string name) {
    if (parent) return parent->createChild(std::move(name));
    if (scene_) return scene_->createNode(std::move(name));
    detached_ = std::make_unique<SceneNode>(std::move(name));
    return *detached_;
}

// Reports each key that is not in the list and carries on, so a misspelt key does not go unnoticed
// and does not stop the node either.
void SceneBuilder::checkKeys(const Json& j, std::span<const std::string_view> allowed, const FileScope& scope,
                             const std::string& where) {
    for (auto& [key, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fail(scope, where, key, "unknown key '" + key + "'");
}

// A missing name and a bad one both give nothing, but only the bad one is an error; the caller
// then falls back to another name. '/' and '#' are refused because references use them to separate
// path steps and the component type.
std::optional<std::string> SceneBuilder::readName(const Json& j, const FileScope& scope, const std::string& where) {
    auto it = j.find("name");
    if (it == j.end()) return std::nullopt;
    if (!it->is_string() || it->get<std::string>().empty() ||
        it->get<std::string>().find_first_of("/#") != std::string::npos) {
        fail(scope, where, "name", "expected a non-empty name without '/' or '#'");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Makes one node with all that is below it. Null means the node was left out together with its
// subtree, while its siblings are still built. `rename` is the name an instance gives to the root
// of its prefab, and it wins over the name in the JSON.
SceneNode* SceneBuilder::buildNode(const Json& j, SceneNode* parent, FileScope& scope, int depth,
                                   const std::string* rename) {
    std::string parentPath = parent ? parent->path() : "";
    if (!j.is_object()) {
        fail(scope, parentPath, parent ? "children" : "nodes",
             "a node is an object, not " + std::string(j.type_name()));
        return nullptr;
    }
    if (depth > kMaxDepth) {
        fail(scope, parentPath, "children", "nodes and prefabs nest deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    // The count runs over the whole build, not one level. An instance counts twice, once here and
    // once more when the prefab's root passes through. The error is added only on the first node
    // past the limit, so a huge file gives one message and not thousands.
    if (++nodeCount_ > kMaxNodes) {
        if (nodeCount_ == kMaxNodes + 1)
            fail(scope, parentPath, "children", "more than " + std::to_string(kMaxNodes) + " nodes");
        return nullptr;
    }
    if (j.contains("prefab")) return buildInstance(j, parent, scope, depth, rename);

    std::string shown = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Node";
    std::string where = childPath(parent, rename ? *rename : shown);
    checkKeys(j, kNodeKeys, scope, where);
    std::optional<std::string> name = readName(j, scope, where);
    // A bad name has been reported by now, but the node is still made, as "Node", so that faults
    // further down are found as well.
    SceneNode& n = makeNode(parent, rename ? *rename : name.value_or("Node"));
    applyNodeProps(n, j, scope, "");
    if (auto it = j.find("components"); it != j.end()) buildComponents(n, *it, scope, "");
    if (auto it = j.find("children"); it != j.end()) buildChildren(n, *it, scope, depth);
    return &n;
}

SceneNode* SceneBuilder::buildInstance(const Json& j, SceneNode* parent, FileScope& scope, int depth,
                                       const std::string* rename) {
    // A name for error messages only, taken from the first that is there: the given name, the
    // instance's own name, the prefab's name. It is worked out before anything is checked, so it
    // must cope with values of the wrong type.
    std::string shown = rename                                        ? *rename
                        : j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                        : j["prefab"].is_string()                     ? j["prefab"].get<std::string>()
                                                                      : "Node";
    std::string where = childPath(parent, shown);
    checkKeys(j, kInstanceKeys, scope, where);
    const Json& ref = j["prefab"];
    std::string key = ref.is_string() ? prefabKey(ref.get<std::string>()) : "";
    if (key.empty()) {
        fail(scope, where, "prefab", "expected a prefab name such as \"prefabs/Character\", not " + ref.dump());
        return nullptr;
    }
    // `expanding_` holds the prefabs now being built, outermost first. With A, B, C open and B
    // asked for again, the message reads "B -> C -> B", leaving out A, which is not part of the
    // circle.
    if (std::find(expanding_.begin(), expanding_.end(), key) != expanding_.end()) {
        std::string chain;
        auto from = std::find(expanding_.begin(), expanding_.end(), key);
        for (auto it = from; it != expanding_.end(); ++it) chain += *it + " -> ";
        fail(scope, where, "prefab", "prefab cycle: " + chain + key);
        return nullptr;
    }
    const PrefabDoc& doc = loadPrefab(key);
    if (!doc.exists) {
        fail(scope, where, "prefab", "missing prefab '" + key + "' (no file " + doc.file + ")");
        return nullptr;
    }
    if (!doc.ok) return nullptr;  // reported once, when the file was read

    // The instance's own name wins over the prefab's, so error paths name the instance.
    std::optional<std::string> name = readName(j, scope, where);
    // A name passed from outside comes first, so when a prefab's root is itself an instance of
    // another prefab, the outermost instance names the node.
    const std::string* useName = rename ? rename : name ? &*name : nullptr;

    FileScope& prefabScope = scopes_.emplace_back(FileScope{doc.file, nullptr});
    expanding_.push_back(key);
    SceneNode* n = buildNode(doc.doc, parent, prefabScope, depth + 1, useName);
    // Taken off again at once, so the same prefab may be used many times side by side; only use
    // within itself is a cycle.
    expanding_.pop_back();
    if (!n) return nullptr;
    // Known only now, yet fields queued while the prefab was being built see it, because they hold
    // a pointer to this scope and are not read until the second pass.
    prefabScope.root = n;

    // The prefab's own values are set by now, so the instance's replace them; groups are the
    // exception, as joining adds to what the prefab joined. Overrides come before the instance's
    // components and children, so they reach only what the prefab itself brought.
    applyNodeProps(*n, j, scope, "");
    if (auto it = j.find("overrides"); it != j.end()) applyOverrides(*n, *it, scope);
    if (auto it = j.find("components"); it != j.end()) buildComponents(*n, *it, scope, "");
    if (auto it = j.find("children"); it != j.end()) buildChildren(*n, *it, scope, depth);
    return n;
}

// Sets the properties that need no other node, so they can be applied at once. A key that is
// absent leaves the node as it is, which lets one function serve plain nodes, instances and
// overrides. `prefix` goes in front of the field name in messages.
void SceneBuilder::applyNodeProps(SceneNode& n, const Json& j, const FileScope& scope, const std::string& prefix) {
    std::string where = n.path();
    std::string err;
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            n.setTag(it->get<std::string>());
        else
            fail(scope, where, prefix + "tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string() && layers::byName(it->get<std::string>()) >= 0)
            n.setLayer(layers::byName(it->get<std::string>()));
        else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
            n.setLayer(static_cast<int>(it->get<long long>()));
        else
            fail(scope, where, prefix + "layer", "unknown layer " + it->dump() + " (a layer name or 0..31)");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            n.setActive(it->get<bool>());
        else
            fail(scope, where, prefix + "active", "expected true or false");
    }
    Vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (readVec3(*it, v, 0, Scalar::None, err))
            n.setLocalPosition(v);
        else
            fail(scope, where, prefix + "position", err);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (readVec3(*it, v, 0, Scalar::ZOnly, err))
            n.setLocalEulerAngles(v);
        else
            fail(scope, where, prefix + "rotation", err);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (readVec3(*it, v, 1, Scalar::Uniform, err))
            n.setLocalScale(v);
        else
            fail(scope, where, prefix + "scale", err);
    }
    if (auto it = j.find("groups"); it != j.end()) joinGroups(n, *it, scope, prefix + "groups");
}

// Makes the components without filling them: each is added to the node and queued with its JSON
// entry as its first field source. An entry that cannot be made is reported and skipped, and the
// rest of the list goes on.
void SceneBuilder::buildComponents(SceneNode& n, const Json& list, FileScope& scope, const std::string& prefix) {
    std::string where = n.path();
    if (!list.is_array()) {
        fail(scope, where, prefix + "components", "expected a list of components");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string label = prefix + "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            fail(scope, where, label, "a component is an object with a \"type\"");
            continue;
        }
        std::string type = entry["type"].get<std::string>();
        const TypeDesc* td = Registry::instance().find(type);
        if (!td) {
            fail(scope, where, label + ".type", "unknown component type '" + type + "'");
            continue;
        }
        if (!td->make) {
            fail(scope, where, label + ".type", "component type '" + type + "' cannot be made on its own");
            continue;
        }
        std::unique_ptr<Component> made;
        try {
            made = td->make();
        } catch (const std::exception& e) {
            fail(scope, where, label + ".type", "making a '" + type + "' failed: " + e.what());
            continue;
        }
        if (!made) continue;
        Component& c = n.addComponent(std::move(made));
        // The index is kept rather than a pointer, because pending_ may move its elements as it
        // grows. It must be taken before the push, when the size is still the place of the new
        // entry.
        pendingIndex_[&c] = pending_.size();
        pending_.push_back(Pending{&c, td, &n, {FieldSource{&entry, &scope, true}}});
    }
}

void SceneBuilder::buildChildren(SceneNode& n, const Json& list, FileScope& scope, int depth) {
    if (!list.is_array()) {
        fail(scope, n.path(), "children", "expected a list of nodes");
        return;
    }
    for (auto& c : list) buildNode(c, &n, scope, depth + 1, nullptr);
}

// Changes nodes inside a prefab that has just been built. "Shelf/Cup#Item" adds field values for
// that component, to be read later, while "Shelf/Cup" sets node properties right away.
void SceneBuilder::applyOverrides(SceneNode& root, const Json& overrides, FileScope& scope) {
    std::string where = root.path();
    if (!overrides.is_object()) {
        fail(scope, where, "overrides", "expected an object { \"Path#Type\": { field: value } }");
        return;
    }
    for (auto& [key, value] : overrides.items()) {
        std::string label = "overrides." + key;
        std::string_view k = key;
        std::size_t hash = k.find('#');
        // Without a '#', substr takes the whole key. A key such as "#Item" leaves the path empty
        // and means the prefab's root, as do "." and "./".
        std::string_view path = k.substr(0, hash);
        if (path.starts_with("./")) path.remove_prefix(2);
        if (path == ".") path = {};
        SceneNode* target = path.empty() ? &root : root.findChild(path);
        if (!target) {
            fail(scope, where, label, "the prefab has no node '" + std::string(path) + "'");
            continue;
        }
        if (!value.is_object()) {
            fail(scope, where, label, "expected an object of fields");
            continue;
        }
        if (hash == std::string_view::npos) {
            checkKeys(value, kOverrideNodeKeys, scope, target->path());
            applyNodeProps(*target, value, scope, label + ".");
            continue;
        }
        std::string type(k.substr(hash + 1));
        const TypeDesc* td = Registry::instance().find(type);
        if (!td) {
            fail(scope, where, label, "unknown component type '" + type + "'");
            continue;
        }
        // Takes the first component that is of the named type or derived from it, so a base type
        // may be named. It must also be queued, because the override is stored in its queue entry.
        auto found = std::find_if(target->components().begin(), target->components().end(),
                                  [&](auto& c) { return td->isInstance(*c) && pendingIndex_.count(c.get()); });
        if (found == target->components().end()) {
            fail(scope, target->path(), label, "the node has no " + type + " to override");
            continue;
        }
        // Appended after the component's own entry, so it is read later and wins. With prefabs in
        // prefabs the inner file's overrides are added first and the outer file has the last word.
        pending_[pendingIndex_[found->get()]].sources.push_back(FieldSource{&value, &scope, false});
    }
}

// Reads each prefab file once and keeps the outcome, failures included. A file that does not exist
// leaves `exists` false and is reported by each instance that asks for it; one that cannot be used
// is reported here, just once.
const SceneBuilder::PrefabDoc& SceneBuilder::loadPrefab(const std::string& key) {
    if (auto it = prefabs_.find(key); it != prefabs_.end()) return it->second;
    PrefabDoc& doc = prefabs_[key];
    std::filesystem::path file = prefabFile(key);
    doc.file = file.lexically_normal().string();
    std::string text, err;
    bool read = readTextFile(file, text, err);
    if (!read && err == kNoSuchFile) return doc;
    doc.exists = true;
    FileScope scope{doc.file, nullptr};
    if (!read) {
        fail(scope, "", "", "cannot read the prefab: " + err);
        return doc;
    }
    std::optional<Json> parsed = parse(text, doc.file, errors_);
    if (!parsed) return doc;
    if (!parsed->is_object()) {
        fail(scope, "", "", "a prefab file holds one node object");
        return doc;
    }
    doc.doc = std::move(*parsed);
    doc.ok = true;
    return doc;
}

// ---- pass 2: fields --------------------------------------------------------------

namespace {

// What became of an operation's name: found or not to be judged here, missing from the scripts
// that are there, or no script to ask. `why` is filled for the last two, which end as an error and
// a warning.
struct BoundOperation {
    enum Verdict { Known, Unknown, NoScripts } verdict = Known;
    std::string why;
};

// Bound operations ({"target": "path", "op": "Name"}) whose target names a node
// without a type call the operation on every script of that node. The field's
// reader cannot tell whether any of them has it, so the builder does, once all
// components exist: a node whose scripts lack it is a fault (a misspelt name); a
// node with no script at all is only a doubt, since its script may still come.
BoundOperation checkBoundOperations(const Json& value, LoadContext& ctx) {
    if (value.is_array()) {
        BoundOperation worst;
        for (const Json& v : value) {
            BoundOperation b = checkBoundOperations(v, ctx);
            // A definite fault ends the search of the list; a doubt is only remembered, since a
            // later entry may still be a fault.
            if (b.verdict == BoundOperation::Unknown) return b;
            if (b.verdict == BoundOperation::NoScripts) worst = b;
        }
        return worst;
    }
    if (!value.is_object() || !value.contains("op") || !value["op"].is_string()) return {};
    // Any other key means the object is not a bound operation but some other value that happens to
    // have an "op", so it is left alone.
    for (auto& [k, v] : value.items())
        if (k != "target" && k != "op" && k != "arg") return {};
    std::string target =
        value.contains("target") && value["target"].is_string() ? value["target"].get<std::string>() : std::string(".");
    if (target.find('#') != std::string::npos) return {};  // typed: its reader checked the operation
    SceneNode* n = ctx.resolveNode(target.empty() ? "." : target);
    if (!n) return {};
    std::string op = value["op"].get<std::string>();
    std::string have;
    for (auto& c : n->components()) {
        const TypeDesc* td = Registry::instance().typeOf(*c);
        if (!td) continue;
        // One component that has the operation is enough. This comes before the script test, so a
        // component that is not a script can provide it as well.
        if (td->op(op)) return {};
        if (!dynamic_cast<const Script*>(c.get())) continue;
        have += (have.empty() ? "" : ", ") + td->name;
    }
    if (have.empty())
        return {BoundOperation::NoScripts,
                "node '" + target + "' has no script yet, so nothing can run its operation '" + op + "'"};
    return {BoundOperation::Unknown,
            "no script on node '" + target + "' has an operation '" + op + "' (it has " + have + ")"};
}

}  // namespace

// Reads one field while the sprite and sound libraries write their complaints into `assetFaults`.
// The field can succeed and still leave entries there, so a missing picture or sound is kept apart
// from a field that cannot be read.
bool SceneBuilder::readField(const FieldDesc& fd, Component& c, const Json& value, LoadContext& ctx, std::string& err,
                             std::vector<std::string>& assetFaults) {
    Engine* e = Engine::tryCurrent();
    SpriteLibrary* sprites = e ? e->findSystem<SpriteLibrary>() : nullptr;
    SoundLibrary* sounds = e ? e->findSystem<SoundLibrary>() : nullptr;
    if (sprites) sprites->setFaultSink(&assetFaults);
    if (sounds) sounds->setFaultSink(&assetFaults);
    bool ok = false;
    // A throwing reader must not leave early: the libraries would keep a pointer to the caller's
    // local vector. With the exception turned into an error text, the sinks are reset below.
    try {
        ok = fd.read(c, value, ctx, err);
    } catch (const std::exception& ex) {
        err = ex.what();
    }
    if (sprites) sprites->setFaultSink(nullptr);
    if (sounds) sounds->setFaultSink(nullptr);
    return ok;
}

void SceneBuilder::readFields() {
    // Must come before the first field, because expandGroups turns down a group that has not been
    // resolved.
    resolveGroups();
    for (Pending& p : pending_) {
        // Sources are read in the order they were queued, so a later one overwrites fields set by
        // an earlier one: the component's own entry first, then overrides from the inside out.
        for (const FieldSource& s : p.sources) {
            Context ctx(*p.node, *s.scope, lookIn_, tokenNodes_, named_);
            for (auto& [key, value] : s.fields->items()) {
                // "type" is skipped only in the entry that made the component; in an override it
                // is treated like any other field name.
                if (s.base && key == "type") continue;
                std::string label = p.type->name + "." + key;
                const FieldDesc* fd = p.type->field(key);
                // Every component accepts "enabled", but a type that has a field of that name
                // keeps it for itself.
                if (!fd && key == "enabled") {
                    if (value.is_boolean())
                        p.comp->setEnabled(value.get<bool>());
                    else
                        fail(*s.scope, p.node->path(), label, "expected true or false");
                    continue;
                }
                if (!fd) {
                    fail(*s.scope, p.node->path(), label, "unknown field '" + key + "' of " + p.type->name);
                    continue;
                }
                std::string err;
                std::optional<Json> expanded;
                if (!expandGroups(value, expanded, err)) {
                    fail(*s.scope, p.node->path(), label, err);
                    continue;
                }
                const Json& read = expanded ? *expanded : value;
                std::vector<std::string> assets;
                if (!readField(*fd, *p.comp, read, ctx, err, assets)) {
                    // Texts from a reader may contain group tokens, so they are turned back into
                    // paths before being shown.
                    fail(*s.scope, p.node->path(), label,
                         err.empty() ? "cannot read " + value.dump() : untokened(std::move(err)));
                    continue;
                }
                for (auto& why : assets) assetFaults_.add({s.scope->file, p.node->path(), label, untokened(why)});
                BoundOperation bound = checkBoundOperations(read, ctx);
                if (bound.verdict == BoundOperation::Unknown)
                    fail(*s.scope, p.node->path(), label, bound.why);
                else if (bound.verdict == BoundOperation::NoScripts)
                    warnings_.add({s.scope->file, p.node->path(), label, bound.why});
            }
        }
        // Fields that are each fine can still be unusable together (a cycler with no looks).
        for (const TypeDesc* t = p.type; t; t = t->base())
            if (t->check) {
                if (std::string why = t->check(*p.comp); !why.empty() && !p.sources.empty())
                    warnings_.add({p.sources.back().scope->file, p.node->path(), p.type->name, why});
                // The nearest check wins: a type's own check stands in for its base's, which is
                // not run as well.
                break;
            }
    }
    // Comes last, since it needs to know every node that the fields have named.
    checkRules();
}

// ---- groups ----------------------------------------------------------------------

void SceneBuilder::joinGroups(SceneNode& n, const Json& list, const FileScope& scope, const std::string& field) {
    if (!list.is_array()) {
        fail(scope, n.path(), field, "expected a list of group names, e.g. [\"surfaces\"]");
        return;
    }
    // A node can pass here more than once, for its prefab, an instance and an override, and the
    // memberships add up. A prefab with ["surfaces"] and an instance with ["surfaces", "warm"]
    // leave the node in both groups, once each.
    std::vector<std::string>& mine = joined_[&n];
    for (const Json& g : list) {
        if (!g.is_string() || !groupName(g.get<std::string>())) {
            fail(scope, n.path(), field, "a group name is letters, digits and '_', not " + g.dump());
            continue;
        }
        const std::string& name = g.get_ref<const std::string&>();
        if (std::find(mine.begin(), mine.end(), name) == mine.end()) mine.push_back(name);
        // Makes the group known even if the scene's table does not list it, so that "@name" is not
        // taken for an unknown group.
        groups_.try_emplace(name);
    }
}

// Only notes the names and keeps a pointer to the table; the references in it cannot be looked up
// until all nodes exist. The JSON must therefore outlive the second pass.
void SceneBuilder::readGroupTable(const Json& table, const FileScope& scope) {
    if (!table.is_object()) {
        fail(scope, "", "groups", "expected { \"name\": [references], … }");
        return;
    }
    groupTable_ = &table;
    tableScope_ = &scope;
    for (auto& [name, list] : table.items()) {
        if (!groupName(name))
            fail(scope, "", "groups." + name, "a group name is letters, digits and '_'");
        else if (!list.is_array())
            fail(scope, "", "groups." + name, "expected a list of references");
        else
            groups_.try_emplace(name);
    }
}

// Writes a node as its number behind the marker character, with an optional "#Type". The same node
// gets the same number each time: if it was the third to be numbered, it is 2, and with a type the
// text is the marker followed by "2#Item".
std::string SceneBuilder::token(SceneNode& n, std::string_view typeSuffix) {
    auto [it, added] = tokenIndex_.try_emplace(&n, tokenNodes_.size());
    if (added) tokenNodes_.push_back(&n);
    return kToken + std::to_string(it->second) + std::string(typeSuffix);
}

void SceneBuilder::resolveGroups() {
    if (groups_.empty()) return;
    // Members that joined by their own key, in scene-tree order.
    std::map<std::string, std::vector<std::string>, std::less<>> joined;
    auto collect = [&](SceneNode& n) {
        if (auto it = joined_.find(&n); it != joined_.end())
            for (const std::string& g : it->second) joined[g].push_back(token(n, ""));
    };
    if (scene_)
        for (auto& r : scene_->roots()) preOrder(*r, collect);
    else if (detached_)
        preOrder(*detached_, collect);
    // At this stage a group holds only the nodes that joined by themselves; resolveGroup puts the
    // listed ones in front.
    for (auto& [name, group] : groups_)
        if (auto it = joined.find(name); it != joined.end()) group.members = std::move(it->second);
    for (auto& [name, group] : groups_) {
        std::vector<std::string> chain;
        resolveGroup(name, chain);
    }
}

// Works out one group and, through recursion, those it names. The state makes each group be done
// once and shows a circle: meeting a group that is still Resolving means it led back to itself.
// `chain` holds the groups now open, outermost first, for the message and the depth limit.
SceneBuilder::Group& SceneBuilder::resolveGroup(const std::string& name, std::vector<std::string>& chain) {
    Group& g = groups_.find(name)->second;
    if (g.state == Group::Done || g.state == Group::Broken) return g;
    const std::string field = "groups." + name;
    if (g.state == Group::Resolving) {
        std::string loop;
        for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it) loop += "@" + *it + " -> ";
        fail(*tableScope_, "", field, "groups name each other in a circle: " + loop + "@" + name);
        g.state = Group::Broken;
        return g;
    }
    // A group without a usable list in the table consists of the nodes that joined it, which are
    // in place, so it is done.
    auto listed = groupTable_ ? groupTable_->find(name) : Json::const_iterator{};
    if (!groupTable_ || listed == groupTable_->end() || !listed->is_array()) {
        g.state = Group::Done;
        return g;
    }
    if (chain.size() >= static_cast<std::size_t>(kMaxDepth)) {
        fail(*tableScope_, "", field, "groups name groups deeper than " + std::to_string(kMaxDepth));
        g.state = Group::Broken;
        return g;
    }
    g.state = Group::Resolving;
    chain.push_back(name);
    std::vector<std::string> members;
    bool ok = true;
    for (std::size_t i = 0; i < listed->size(); ++i) {
        const Json& e = (*listed)[i];
        std::string where = field + "[" + std::to_string(i) + "]";
        if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
            fail(*tableScope_, "", where,
                 "expected a reference \"path\", \"path#Type\", \"path/*\" (its children) or \"@group\"");
            ok = false;
            continue;
        }
        const std::string& s = e.get_ref<const std::string&>();
        if (s.front() == '@') {
            std::string inner = s.substr(1);
            if (!groups_.count(inner)) {
                fail(*tableScope_, "", where, "unknown group '" + s + "'");
                ok = false;
                continue;
            }
            Group& sub = resolveGroup(inner, chain);
            // A broken inner group makes this one broken without a second message, as the cause
            // has its own.
            if (sub.state != Group::Done) {
                ok = false;
                continue;
            }
            // Groups naming groups twice over can double with every step.
            if (members.size() + sub.members.size() > kMaxNodes) {
                fail(*tableScope_, "", where,
                     "the group would have more than " + std::to_string(kMaxNodes) + " members");
                ok = false;
                break;
            }
            members.insert(members.end(), sub.members.begin(), sub.members.end());
            continue;
        }
        std::string_view path = std::string_view(s).substr(0, s.find('#'));
        if (path.starts_with("./")) path.remove_prefix(2);
        bool children = path.ends_with("/*");  // "Shelf/*": the shelf's children, in order
        if (children) path.remove_suffix(2);
        SceneNode* n = nullptr;
        for (Scene* sc : lookIn_)
            if (path.size() && (n = sc->findPath(path))) break;
        if (!n) {
            fail(*tableScope_, "", where, "dangling reference to node '" + std::string(path) + "'");
            ok = false;
            continue;
        }
        std::size_t hash = s.find('#');
        std::string_view type = hash == std::string::npos ? std::string_view() : std::string_view(s).substr(hash);
        if (!children) {
            members.push_back(token(*n, type));
            continue;
        }
        for (auto& c : n->children()) members.push_back(token(*c, type));
    }
    chain.pop_back();
    if (g.state == Group::Broken) return g;  // a circle through this group was reported
    // Listed members come first, in the order of the list, and then those that joined by their own
    // key. Repeats are kept, so a node that is both listed and joined appears twice.
    members.insert(members.end(), g.members.begin(), g.members.end());
    g.members = std::move(members);
    g.state = ok ? Group::Done : Group::Broken;
    return g;
}

// Replaces group references in a field's value before its reader sees it. True with `out` left
// empty means there was nothing to replace; false means `err` tells why. Only the value itself and
// the entries of a top-level list are looked at, not anything nested deeper.
bool SceneBuilder::expandGroups(const Json& value, std::optional<Json>& out, std::string& err) {
    auto members = [&](const Json& ref) -> const Group* {
        std::string_view name = std::string_view(ref.get_ref<const std::string&>()).substr(1);
        auto it = groups_.find(name);
        if (it == groups_.end()) {
            err = "unknown group '@" + std::string(name) + "': no node joins it and the scene lists no such group";
            return nullptr;
        }
        if (it->second.state != Group::Done) {
            err = "group '@" + std::string(name) + "' is broken (see its own error)";
            return nullptr;
        }
        return &it->second;
    };
    if (isGroupRef(value)) {
        const Group* g = members(value);
        if (!g) return false;
        // A lone "@name" always becomes a list, also for a group with one member or none.
        out = Json(g->members);
        return true;
    }
    if (!value.is_array() || std::none_of(value.begin(), value.end(), isGroupRef)) return true;  // read as written
    Json list = Json::array();
    for (const Json& e : value) {
        if (!isGroupRef(e)) {
            list.push_back(e);
            continue;
        }
        const Group* g = members(e);
        if (!g) return false;
        if (list.size() + g->members.size() > kMaxNodes) {
            err = "the groups name more than " + std::to_string(kMaxNodes) + " references";
            return false;
        }
        // Members are put in flat where the reference stood: ["Cup", "@surfaces"] with two
        // surfaces gives a list of three, not a list within a list.
        for (const std::string& m : g->members) list.push_back(m);
    }
    out = std::move(list);
    return true;
}

// Swaps each token in a message for the path of its node; a "#Type" behind it stays as it is,
// giving for instance "Room/Shelf#Item". A number without a node is shown as "?".
std::string SceneBuilder::untokened(std::string text) const {
    for (std::size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at)) {
        std::size_t end = at + 1, i = 0;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            i = i * 10 + static_cast<std::size_t>(text[end++] - '0');
        std::string path = i < tokenNodes_.size() ? tokenNodes_[i]->path() : std::string("?");
        text.replace(at, end - at, path);
        // Goes on after the inserted path, so text just put in is not searched again.
        at += path.size();
    }
    return text;
}

// Runs checks that need the finished tree: nodes that some field ought to name, which give a
// warning, and scripts of which a node may carry only one, which give an error.
void SceneBuilder::checkRules() {
    if (rules_.empty() && mustBeNamed_.empty()) return;
    // A component that no file entry made has no queue entry, so the file of the first scope,
    // where the build began, stands in for it.
    auto fileOf = [&](const Component* c) {
        auto pending = pendingIndex_.find(c);
        return pending != pendingIndex_.end() ? pending_[pending->second].sources.front().scope->file
                                              : scopes_.front().file;
    };
    auto check = [&](SceneNode& n) {
        // A shelf that joined no group anyone uses, say: nothing can ever put a thing there.
        if (!named_.count(&n))
            for (auto& c : n.components())
                for (const TypeDesc* t : mustBeNamed_)
                    if (t && t->isInstance(*c))
                        warnings_.add({fileOf(c.get()), n.path(), t->name,
                                       "no field names this node, nor a group it is in that a field names: "
                                       "nothing can use its " +
                                           t->name});
        for (const OnePerNode& rule : rules_) {
            const Component* first = nullptr;
            for (auto& c : n.components()) {
                bool counts = std::any_of(rule.types.begin(), rule.types.end(),
                                          [&](const TypeDesc* t) { return t && t->isInstance(*c); });
                if (!counts) continue;
                // The first match is kept to compare with, and each further one is an error of its
                // own, so three scripts of one kind give two messages.
                if (!first) {
                    first = c.get();
                    continue;
                }
                std::string file = fileOf(c.get());
                const TypeDesc* a = Registry::instance().typeOf(*first);
                const TypeDesc* b = Registry::instance().typeOf(*c);
                std::string an = a ? a->name : "?", bn = b ? b->name : "?";
                errors_.add(
                    {file, n.path(), bn,
                     "a node carries one " + rule.kind + " script, and this one has two (" + an + " and " + bn + ")"});
            }
        }
    };
    if (scene_)
        for (auto& r : scene_->roots()) preOrder(*r, check);
    else if (detached_)
        preOrder(*detached_, check);
}

}  // namespace boo
