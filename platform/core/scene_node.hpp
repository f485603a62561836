#pragma once
// A node of the scene tree. The tree owns its nodes and their components; scripts
// keep Ref<> handles to anything they hold on to between frames.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class Scene;

class SceneNode : public Object {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode() override;

    // --- identity ---------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Physics layer, 0..31; see layers.hpp for names.
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    /// Path from the scene root, "Room/Shelf/Point2".
    std::string path() const;

    // --- activation -------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // --- hierarchy ----------------------------------------------------------
    SceneNode* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    /// Moves under `newParent` (nullptr: the scene's root), appended as its last child.
    /// With keepWorld the world position, rotation and scale stay as they were.
    void setParent(SceneNode* newParent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    SceneNode* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
    SceneNode& root();
    bool isDescendantOf(const SceneNode& other) const;
    /// Finds a descendant by a relative path "A/B/C" (direct names, first match).
    SceneNode* findChild(std::string_view relPath) const;
    /// Makes a new active child node at local origin.
    SceneNode& createChild(std::string name);

    // --- transform ----------------------------------------------------------
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const { return localToWorld().t; }
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    /// World scale as the product of local scales up the tree.
    Vec3 lossyScale() const;
    /// Turns about the node's own z axis at once.
    void rotateZ(float degrees) { setLocalRotation(localRot_ * Quat::axisAngle({0, 0, 1}, degrees)); }
    const Affine& localToWorld() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorld().apply(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().apply(world); }

    // --- components ---------------------------------------------------------
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    /// Removes at once: onDisable/onDestroy run now, the memory goes at the end of the frame.
    void removeComponent(Component& c);
    const std::vector<std::unique_ptr<Component>>& components() const { return comps_; }

    /// First component of type T or a subclass of it, enabled or not.
    template <class T>
    T* getComponent() const {
        for (auto& c : comps_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : comps_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// Depth-first pre-order, own node first. Inactive nodes only with includeInactive.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* p = getComponent<T>()) return p;
        for (auto& ch : children_)
            if (auto* p = ch->getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneNode* n = this; n; n = n->parent_)
            if (auto* p = n->getComponent<T>()) return p;
        return nullptr;
    }

    // --- life -------------------------------------------------------------
    /// Ends the node and its subtree: every Ref reads empty and callbacks stop at once;
    /// the nodes leave the tree at the end of the frame.
    void destroy();
    bool destroying() const { return destroying_; }
    /// Keeps this root node (and its subtree) when the next scene loads.
    void markSurvive();

    /// Pre-order index in the tree as of the last structural change; drawing and
    /// press ordering use it as the final tie-break.
    std::uint32_t treeIndex() const { return treeIndex_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;

    template <class T>
    static void collectInChildren(const SceneNode& n, bool inactive, std::vector<T*>& out) {
        if (!inactive && !n.activeInHierarchy_) return;
        for (auto& c : n.comps_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto& ch : n.children_) collectInChildren<T>(*ch, inactive, out);
    }

    Component& attach(std::unique_ptr<Component> c);
    void markWorldDirty();
    void setSceneRecursive(Scene* s);
    std::unique_ptr<SceneNode> detachFromParent();
    void refreshActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    SceneNode* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> comps_;

    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool worldDirty_ = true;
    std::uint32_t treeIndex_ = 0;
    int transformListeners_ = 0;
};

}  // namespace boo
