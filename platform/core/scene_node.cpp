/*
 * Runs the node tree: ownership, active state, world transforms and the awake, onEnable, onDisable
 * and onDestroy calls of components. Structural edits first settle pointers and ownership; where
 * active state can change, refreshActiveInHierarchy then finds the nodes that flipped and passes
 * them to Lifecycle. Callbacks may change the tree while it is being walked, so the delivery loops
 * use indices or Refs, and flags on each component keep a call from being repeated. Destroying
 * expires objects at once and leaves their removal to the engine's queue.
 */
#include "platform/core/scene_node.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace boo {

// ---- Lifecycle ----------------------------------------------------------------

bool Lifecycle::live(const SceneNode& n) { return n.scene_ && n.scene_->live() && !n.destroying_; }

void Lifecycle::enableComponent(Component& c) {
    SceneNode& n = *c.node_;
    // The flag is set before the call, so a nested enable from inside awake cannot wake the
    // component twice.
    if (!c.awoken_) {
        c.awoken_ = true;
        Engine::guarded("awake", [&] { c.awake(); });
    }
    // Tested after awake, which runs even for a component that is not enabled and may itself have
    // destroyed or disabled it, or switched its node off.
    if (!c.alive() || !c.enabled_ || c.enableDelivered_ || !n.activeInHierarchy_ || !live(n)) return;
    c.enableDelivered_ = true;
    Engine::guarded("onEnable", [&] { c.onEnable(); });
    // onEnable may have ended the script, hence the second alive() test. A script with started_
    // set is not queued again when it is re-enabled.
    if (auto* s = dynamic_cast<Script*>(&c); s && !s->started_ && s->alive()) Engine::current().queueStart(*s);
}

void Lifecycle::disableComponent(Component& c) {
    // Without a delivered onEnable there is no onDisable, which keeps the two paired. Clearing the
    // flag first stops a nested call from delivering it twice.
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    Engine::guarded("onDisable", [&] { c.onDisable(); });
}

void Lifecycle::activate(SceneNode& n) {
    if (!live(n) || !n.activeInHierarchy_) return;
    // Every component of the node wakes before any is enabled, so a script that
    // destroys its own node on creation (a duplicate singleton) stops a sound
    // channel beside it from starting at all. Index loops: an awake may add
    // components to its own node.
    for (std::size_t i = 0; i < n.comps_.size(); ++i) {
        Component& c = *n.comps_[i];
        if (!n.activeInHierarchy_ || !live(n)) return;
        if (c.alive() && !c.awoken_) {
            c.awoken_ = true;
            Engine::guarded("awake", [&] { c.awake(); });
        }
    }
    // A component added by an awake has normally been enabled by attach() already; its flags then
    // leave nothing to repeat here.
    for (std::size_t i = 0; i < n.comps_.size(); ++i) {
        Component& c = *n.comps_[i];
        if (!n.activeInHierarchy_ || !live(n)) return;
        if (c.alive()) enableComponent(c);
    }
}

void Lifecycle::deactivate(SceneNode& n, bool endTasks) {
    for (std::size_t i = 0; i < n.comps_.size(); ++i) {
        Component& c = *n.comps_[i];
        if (endTasks)
            if (auto* s = dynamic_cast<Script*>(&c)) Engine::current().stopTasksOf(*s);
        disableComponent(c);
    }
}

// Says farewell from the top down: this node's components get onDisable and onDestroy before its
// children are visited. Neither this nor disableComponent asks alive(), so components already
// expired by destroy() still get their calls. One that never woke gets no onDestroy.
void Lifecycle::retire(SceneNode& n) {
    deactivate(n, true);
    for (std::size_t i = 0; i < n.comps_.size(); ++i) {
        Component& c = *n.comps_[i];
        if (c.awoken_ && !c.destroyDelivered_) {
            c.destroyDelivered_ = true;
            Engine::guarded("onDestroy", [&] { c.onDestroy(); });
        }
    }
    for (std::size_t i = 0; i < n.children_.size(); ++i) retire(*n.children_[i]);
}

// ---- SceneNode ----------------------------------------------------------------

SceneNode::SceneNode(std::string name) : name_(std::move(name)) {}

SceneNode::~SceneNode() {
    // Components go before the children so that a shape's last words can still
    // name its node; children go before this node.
    while (!comps_.empty()) comps_.pop_back();
    while (!children_.empty()) children_.pop_back();
}

std::string SceneNode::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void SceneNode::refreshActiveInHierarchy() {
    // Recompute the cached flag for the subtree, remembering who changed.
    std::vector<SceneNode*> changed;
    struct Walk {
        static void run(SceneNode& n, bool parentActive, std::vector<SceneNode*>& out) {
            bool now = parentActive && n.activeSelf_;
            if (now != n.activeInHierarchy_) {
                n.activeInHierarchy_ = now;
                out.push_back(&n);
            }
            for (auto& ch : n.children_) run(*ch, now, out);
        }
    };
    // A root counts as having an active parent. In A/B/C with B switched off, turning A off
    // reports A alone, since B and C were inactive before. Parents come before their children in
    // the list.
    Walk::run(*this, parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (changed.empty()) return;
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    // A scene that is not live gets its flags updated but no callbacks.
    if (!scene_ || !scene_->live()) return;
    // A callback may destroy nodes further down the list; their Refs then read empty and are
    // skipped.
    std::vector<Ref<SceneNode>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        SceneNode* n = r.get();
        if (!n) continue;
        // The flag is read afresh, because an earlier callback may have flipped this node back.
        if (n->activeInHierarchy_)
            Lifecycle::activate(*n);
        else
            Lifecycle::deactivate(*n, true);
    }
}

void SceneNode::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActiveInHierarchy();
}

SceneNode& SceneNode::root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

bool SceneNode::isDescendantOf(const SceneNode& other) const {
    for (const SceneNode* n = parent_; n; n = n->parent_)
        if (n == &other) return true;
    return false;
}

SceneNode* SceneNode::findChild(std::string_view relPath) const {
    // An empty rest names this node itself, so "Shelf/" finds the same child as "Shelf".
    if (relPath.empty()) return const_cast<SceneNode*>(this);
    auto slash = relPath.find('/');
    std::string_view head = relPath.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name_ != head) continue;
        if (slash == std::string_view::npos) return ch.get();
        // Siblings may share a name: for "Shelf/Point2" with two Shelf children, a first one
        // lacking Point2 gives null and the second is tried.
        if (SceneNode* n = ch->findChild(relPath.substr(slash + 1))) return n;
    }
    return nullptr;
}

SceneNode& SceneNode::createChild(std::string name) {
    auto n = std::make_unique<SceneNode>(std::move(name));
    SceneNode& ref = *n;
    n->parent_ = this;
    n->setSceneRecursive(scene_);
    children_.push_back(std::move(n));
    ref.markWorldDirty();
    // A new node starts with its cached flag true, so this is what turns it off under an inactive
    // parent.
    ref.refreshActiveInHierarchy();
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    return ref;
}

void SceneNode::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

// Passes ownership to the caller; dropping the result deletes the node. Scene pointer and active
// flags stay as they were, so the caller has to bring them up to date.
std::unique_ptr<SceneNode> SceneNode::detachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        if (it == sib.end()) return nullptr;
        auto out = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return out;
    }
    return scene_ ? scene_->releaseRoot(this) : nullptr;
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent || scene_)) return;
    // Such a move would close a loop of nodes owning each other, cut off from every root.
    if (newParent == this || (newParent && newParent->isDescendantOf(*this))) {
        logWarn("refused to make {} a child of its own subtree", path());
        return;
    }
    // Read before detaching, which clears the parent_ these values are worked out from.
    Vec3 wPos = position();
    Quat wRot = rotation();
    Vec3 wScale = lossyScale();
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    std::unique_ptr<SceneNode> self = detachFromParent();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        setSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else if (targetScene) {
        parent_ = nullptr;
        setSceneRecursive(targetScene);
        targetScene->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 3 under a parent scale of 2 gives local 1.5. Under a parent scale near
            // zero no local value can restore it, so the world value is kept as the local one.
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
            localPos_ = parent_->localToWorld().inverse().apply(wPos);
            // For a unit quaternion the conjugate is the inverse, so this takes the parent's turn
            // back out.
            localRot_ = (parent_->rotation().conjugate() * wRot).normalized();
            localScale_ = {safeDiv(wScale.x, ps.x), safeDiv(wScale.y, ps.y), safeDiv(wScale.z, ps.z)};
        } else {
            localPos_ = wPos;
            localRot_ = wRot;
            localScale_ = wScale;
        }
    }
    // Needed without keepWorld too, since the parent has changed. position() above left this node
    // clean, so the mark does reach its listeners and children.
    markWorldDirty();
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    // Comes last because it may run callbacks, which must find the move complete.
    refreshActiveInHierarchy();
}

// ---- transform ----------------------------------------------------------------

void SceneNode::markWorldDirty() {
    // A clean node always has a clean parent, so an already dirty node has a dirty
    // subtree whose listeners have been told: stop there.
    if (worldDirty_) return;
    // Set before listeners are told, so one that asks for the world position at once gets a fresh
    // matrix.
    worldDirty_ = true;
    if (transformListeners_ > 0)
        for (auto& c : comps_)
            if (c->listensToTransform) c->onTransformChanged();
    for (auto& ch : children_) ch->markWorldDirty();
}

const Affine& SceneNode::localToWorld() const {
    if (worldDirty_) {
        Affine local = Affine::trs(localPos_, localRot_, localScale_);
        // The recursion cleans the ancestors first, which upholds the rule markWorldDirty relies
        // on. With a parent at x 2, unturned and unscaled, a local x of 1 gives world x 3.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void SceneNode::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markWorldDirty();
}

void SceneNode::setLocalRotation(Quat q) {
    localRot_ = q.normalized();
    markWorldDirty();
}

void SceneNode::setLocalScale(Vec3 s) {
    localScale_ = s;
    markWorldDirty();
}

void SceneNode::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->localToWorld().inverse().apply(world) : world);
}

Quat SceneNode::rotation() const {
    Quat q = localRot_;
    // Each ancestor multiplies from the left, so for A/B/C the result is A * B * C. This is worked
    // out on every call, not cached.
    for (const SceneNode* n = parent_; n; n = n->parent_) q = n->localRot_ * q;
    return q;
}

void SceneNode::setRotation(Quat world) { setLocalRotation(parent_ ? parent_->rotation().conjugate() * world : world); }

Vec3 SceneNode::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotations: local 2 under 3 under 0.5 gives 3. Below a
    // turned parent with uneven scale this cannot describe the true shape.
    for (const SceneNode* n = parent_; n; n = n->parent_) s = Vec3::scale(s, n->localScale_);
    return s;
}

// ---- components -----------------------------------------------------------------

Component& SceneNode::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->node_ = this;
    if (c->listensToTransform) ++transformListeners_;
    comps_.push_back(std::move(c));
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    // Runs after the component is in the list, as awake may look it up or add others. On an
    // inactive or not yet live node this waits for activate().
    if (Lifecycle::live(*this) && activeInHierarchy_) Lifecycle::enableComponent(ref);
    return ref;
}

void SceneNode::removeComponent(Component& c) {
    auto it = std::find_if(comps_.begin(), comps_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == comps_.end()) return;
    if (auto* s = dynamic_cast<Script*>(&c)) Engine::current().stopTasksOf(*s);
    Lifecycle::disableComponent(c);
    if (c.awoken_ && !c.destroyDelivered_) {
        c.destroyDelivered_ = true;
        Engine::guarded("onDestroy", [&] { c.onDestroy(); });
    }
    // The callbacks above may have changed the list; look again.
    it = std::find_if(comps_.begin(), comps_.end(), [&](auto& p) { return p.get() == &c; });
    // A nested removal from one of those callbacks has already taken it out.
    if (it == comps_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    comps_.erase(it);
    if (owned->listensToTransform) --transformListeners_;
    owned->expire();
    if (auto* e = Engine::tryCurrent()) {
        e->structureChanged();
        // The component may be removing itself from its own method, so the engine takes it over
        // instead of it being freed here.
        e->bury(std::move(owned));
    }
}

// ---- life -------------------------------------------------------------------

void SceneNode::destroy() {
    if (destroying_) return;
    struct Walk {
        static void run(SceneNode& n) {
            n.destroying_ = true;
            for (auto& c : n.comps_) c->expire();
            n.expire();
            for (auto& ch : n.children_) run(*ch);
        }
    };
    // The whole subtree is marked before anything else happens, so Lifecycle::live() is false for
    // each of its nodes and no new enabling can begin. No callbacks run here.
    Walk::run(*this);
    if (auto* e = Engine::tryCurrent()) {
        e->structureChanged();
        // The top node alone is queued; its subtree still hangs from it.
        e->queueDestroy(*this);
    }
}

void SceneNode::markSurvive() {
    Engine* e = Engine::tryCurrent();
    if (!e || parent_) {
        logWarn("only a root node can survive a scene load: {}", path());
        return;
    }
    if (scene_ == &e->persistentScene()) return;
    std::unique_ptr<SceneNode> self = detachFromParent();
    if (!self) return;
    // Moved straight into the list without adoptRoot: a root's transform and active state do not
    // depend on its scene, so neither needs a refresh.
    e->persistentScene().roots_.push_back(std::move(self));
    setSceneRecursive(&e->persistentScene());
    e->structureChanged();
}

}  // namespace boo
