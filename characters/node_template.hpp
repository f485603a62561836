#pragma once
// A scene field naming a prefab that a script copies at run time (a balloon's
// thread). The loader checks it at once: the prefab must exist, build without a
// fault and carry the script the field asks for on its root, so a broken template
// is a scene fault that --check lists, not a crash in the middle of play.
//
//   "ThreadPrefab": "prefabs/roomsA/Thread"

#include <functional>
#include <string>

#include "platform/core/codec.hpp"

namespace boo {

class SceneNode;

class NodeTemplate {
public:
    /// The prefab's key ("roomsA/Thread"); empty when the field was not set.
    const std::string& prefab() const { return prefab_; }
    bool empty() const { return prefab_.empty(); }
    /// A live copy under `parent` (a root when null); nullptr when it cannot be built.
    SceneNode* instantiate(SceneNode* parent) const;

    /// Reads and checks a template whose root must pass `rootFits` (named `rootNeeds`).
    bool read(const Value& j, const std::function<bool(const SceneNode&)>& rootFits, const char* rootNeeds,
              std::string& err);

private:
    std::string prefab_;
};

/// A template whose root carries a T.
template <class T>
class NodeTemplateOf : public NodeTemplate {};

template <class T>
struct FieldCodec<NodeTemplateOf<T>> {
    static bool read(NodeTemplateOf<T>& v, const Value& j, LoadContext&, std::string& err) {
        return v.read(
            j, [](const SceneNode& n) { return n.getComponent<T>() != nullptr; }, T::kTypeName, err);
    }
    static Value write(const NodeTemplateOf<T>& v) {
        if (v.empty()) return {};
        return "prefabs/" + v.prefab();
    }
};

}  // namespace boo
