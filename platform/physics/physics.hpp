#pragma once
// Collision queries and trigger contacts over every CollisionShape, on Box2D's
// collision module (a dynamic AABB tree for the broad phase; no Box2D world).
//
// Orders the game relies on:
//   - overlap queries report shapes in creation order;
//   - rays have no length limit and report nearest first by entry distance, a
//     shape that contains the origin at distance 0, ties in creation order;
//   - disabled shapes, shapes on inactive or destroyed nodes and shapes without
//     area are never reported; triggers are.
//
// Trigger contacts run in the Physics stage as fixed steps of Engine::kFixedStep
// game time. Per step, exits go first, then enters, then stays, each in the order
// of the pair (creation order of the first shape, then of the second). A pair needs
// a trigger, two enabled shapes on active nodes, and two different nodes. Every
// Script of both nodes that is not destroyed hears it (a disabled script too), the
// other node's shape as the argument, with the step's time as boo::deltaTime().
// Every enter is matched by one exit unless the script is destroyed first:
// disabling or deactivating a shape exits on the next step (its own, now inactive,
// scripts hear it too); a shape that goes away, or whose scene is unloaded, sends
// the exit to the other side as it goes.

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collision_shape.hpp"

namespace boo {

struct RayHit {
    CollisionShape* shape = nullptr;
    float distance = 0;
    Vec2 point;
};

class Physics : public System {
public:
    /// More steps than this in one frame are dropped (the game time still passes).
    static constexpr int kMaxStepsPerFrame = 5;
    /// Rays are cast this far: further than any room.
    static constexpr float kRayLength = 1e5f;

    explicit Physics(Engine& engine);
    ~Physics() override;

    std::vector<CollisionShape*> overlapCircle(Vec2 centre, float radius, LayerMask mask = LayerMask::all());
    /// Every shape overlapping `s` (edges touching count), `s` itself excluded.
    /// A disabled or inactive `s` overlaps nothing.
    std::vector<CollisionShape*> overlapShape(const CollisionShape& s, LayerMask mask = LayerMask::all());
    /// Every shape containing the point, edges included.
    std::vector<CollisionShape*> overlapPoint(Vec2 p, LayerMask mask = LayerMask::all());
    /// The first shape (creation order) containing the point, or nullptr.
    CollisionShape* overlapPointFirst(Vec2 p, LayerMask mask = LayerMask::all());
    /// Every shape along the ray from `origin` along `direction` (any length but zero;
    /// a zero direction reports the shapes at the origin, all at distance 0).
    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, LayerMask mask = LayerMask::all());

    /// Shapes known to the world (awoken and not yet gone), enabled or not.
    std::size_t shapeCount() const { return shapes_.size(); }
    /// Trigger pairs in contact as of the last step.
    std::size_t contactCount() const { return contacts_.size(); }

    void onSceneUnloading(Scene& scene) override;

private:
    friend class CollisionShape;

    /// Two shapes in contact, ordered by creation. The pointers stay good while both
    /// shapes exist: a shape's destructor takes its pairs out of contacts_.
    struct Pair {
        std::uint64_t a = 0, b = 0;  // creation indices, a < b
        CollisionShape* sa = nullptr;
        CollisionShape* sb = nullptr;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    enum class Contact { Enter, Stay, Exit };

    // Called by CollisionShape.
    void add(CollisionShape& s);
    void remove(CollisionShape& s);
    void enable(CollisionShape& s);
    void disable(CollisionShape& s);
    void markDirty(CollisionShape& s);
    void moveProxy(const CollisionShape& s);

    CollisionShape* find(std::uint64_t creation) const;
    /// Brings every moved shape's proxy up to date before a query or a step.
    void flush();
    void runStage();
    void step();
    std::vector<Pair> touchingPairs();
    void deliver(const std::vector<Pair>& events, Contact kind, std::uint64_t removalsAtStart);
    /// Tells every script of `to`'s node about `other`, if that node still lives.
    /// `otherKnown`: `other` is registered (not a shape in its destructor).
    void tell(const CollisionShape& to, CollisionShape& other, Contact kind, bool otherKnown);
    /// The pair's shapes, looked up again if any shape went away since `removalsAt`.
    bool resolve(const Pair& p, std::uint64_t removalsAt, CollisionShape*& a, CollisionShape*& b) const;
    /// Ends the contacts of a shape that is going away, telling the other sides.
    void endContactsOf(CollisionShape& s, bool tellOthers);

    Engine& engine_;
    b2DynamicTree tree_;
    std::vector<CollisionShape*> shapes_;  // by creation index
    std::vector<CollisionShape*> dirty_;
    std::vector<CollisionShape*> recent_;  // added since the last stage: fields may still change
    std::vector<Pair> contacts_;           // sorted
    std::uint64_t removals_ = 0;           // shapes freed so far: raw pointers kept across callbacks check it
    double accumulator_ = 0;
    int delivering_ = 0;
};

}  // namespace boo
