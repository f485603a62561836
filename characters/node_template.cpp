/*
 * Turns a prefab name from scene data into a checked key and later makes live copies from it. read
 * builds the whole prefab as a test and drops the tree, keeping just the key, and instantiate
 * works from that key alone.
 */
#include "characters/node_template.hpp"

#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/scene_builder.hpp"
#include "platform/io/scene_loader.hpp"

namespace boo {

bool NodeTemplate::read(const Value& j, const std::function<bool(const SceneNode&)>& rootFits, const char* rootNeeds,
                        std::string& err) {
    if (j.isNull()) {
        // An unset field is valid and clears the template; a failed read leaves the earlier key in
        // place.
        prefab_.clear();
        return true;
    }
    if (!j.isString()) {
        err = "expected a prefab name \"prefabs/Name\"";
        return false;
    }
    std::string key = SceneBuilder::prefabKey(j.asString());
    if (key.empty()) {
        err = "'" + j.asString() + "' is not a prefab name";
        return false;
    }
    // A template that names itself, directly or through others, is built once.
    static thread_local std::set<std::string> checking;
    if (checking.count(key)) {
        err = "prefab '" + key + "' contains itself";
        return false;
    }
    SceneLoader* loader = Engine::current().findSystem<SceneLoader>();
    if (!loader) {
        err = "no scene folder to find prefab '" + key + "' in";
        return false;
    }
    // The key has to be in the set while the tree is built: a field inside prefab A that names A
    // comes back into read, finds A there and reports an error instead of recursing without end.
    checking.insert(key);
    SceneBuilder builder(loader->sceneDir());
    std::unique_ptr<SceneNode> tree = builder.buildPrefab(key, {});
    checking.erase(key);
    if (!tree) {
        const auto& list = builder.errors().list();
        err = "prefab '" + key + "' cannot be built" + (list.empty() ? std::string() : ": " + list.front().text());
        return false;
    }
    if (!rootFits(*tree)) {
        err = "prefab '" + key + "' has no " + rootNeeds + " on its root";
        return false;
    }
    prefab_ = std::move(key);
    return true;
}

SceneNode* NodeTemplate::instantiate(SceneNode* parent) const {
    if (prefab_.empty()) return nullptr;
    return SceneLoader::instantiate(prefab_, parent);
}

}  // namespace boo
