#pragma once
// A scene: a named list of root nodes. A scene being built by the loader is not
// yet live, so building it calls no lifecycle moments; the engine brings it to
// life in one pass once every node and reference is in place.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_node.hpp"

namespace boo {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }

    /// A new active root node, appended after the others.
    SceneNode& createNode(std::string name);
    SceneNode& adoptRoot(std::unique_ptr<SceneNode> node);
    const std::vector<std::unique_ptr<SceneNode>>& roots() const { return roots_; }
    /// First node at a path from the root ("Room/Shelf/Point2"), active or not.
    SceneNode* findPath(std::string_view path) const;

private:
    friend class SceneNode;
    friend class Engine;
    std::unique_ptr<SceneNode> releaseRoot(SceneNode* n);

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneNode>> roots_;
};

}  // namespace boo
