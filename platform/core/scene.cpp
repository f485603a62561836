/*
 * Keeps a scene's root nodes and the bookkeeping for a tree that enters or leaves. Adopting stamps
 * the scene on the whole subtree, refreshes active flags and tells the engine; releasing just
 * hands ownership back and leaves the node's scene pointer as it was. Path lookup picks a root by
 * name, then relies on SceneNode::findChild.
 */
#include "platform/core/scene.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace boo {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first so that no node outlives its parent's bookkeeping.
    while (!roots_.empty()) roots_.pop_back();
}

SceneNode& Scene::createNode(std::string name) { return adoptRoot(std::make_unique<SceneNode>(std::move(name))); }

SceneNode& Scene::adoptRoot(std::unique_ptr<SceneNode> node) {
    SceneNode& ref = *node;
    node->parent_ = nullptr;
    node->setSceneRecursive(this);
    roots_.push_back(std::move(node));
    ref.markWorldDirty();
    ref.refreshActiveInHierarchy();
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    return ref;
}

std::unique_ptr<SceneNode> Scene::releaseRoot(SceneNode* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [n](auto& p) { return p.get() == n; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

SceneNode* Scene::findPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // Roots may share a name, so a failed search below one goes on to the next.
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneNode* n = r->findChild(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

}  // namespace boo
