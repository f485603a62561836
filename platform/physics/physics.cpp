/*
 * Keeps all registered collision shapes in one Box2D dynamic tree, answers overlap and ray queries
 * from it, and turns overlaps with triggers into enter, stay and exit calls on scripts. Queries
 * and steps first call flush() so proxies match the shapes, then take candidates from the tree,
 * filter them and finish with an exact shape test and a sort. The Physics stage divides frame time
 * into fixed steps; each step compares the pairs touching now with contacts_ from the step before.
 * Callbacks may free shapes at any point, so delivery identifies shapes by creation index and
 * watches removals_ to learn when raw pointers can no longer be used.
 */
#include "platform/physics/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

namespace {

// Lets a lambda serve as the callback object that b2DynamicTree::Query expects. It holds only a
// reference, so the lambda must outlive the query; returning false from it would end the search
// early.
template <class F>
struct TreeQuery {
    F& fn;
    bool QueryCallback(int32 id) { return fn(id); }
};

// The same kind of adapter for tree ray casts. Returning the unchanged fraction leaves the ray
// unclipped, whereas a smaller value would shorten it and lose farther shapes.
template <class F>
struct TreeRay {
    F& fn;
    float RayCastCallback(const b2RayCastInput& input, int32 id) {
        fn(id);
        return input.maxFraction;  // keep going: every hit is wanted
    }
};

b2Transform identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// Bounds are inclusive, so a point exactly on an edge counts as inside.
bool inBox(const b2AABB& box, b2Vec2 p) {
    return p.x >= box.lowerBound.x && p.y >= box.lowerBound.y && p.x <= box.upperBound.x && p.y <= box.upperBound.y;
}

bool nodeLive(const SceneNode& n) { return n.scene() && n.scene()->live() && !n.destroying(); }

// The tree yields shapes in an order that depends on its internal layout; sorting makes results
// repeatable.
void byCreation(std::vector<CollisionShape*>& v) {
    std::sort(v.begin(), v.end(),
              [](const CollisionShape* a, const CollisionShape* b) { return a->creationIndex() < b->creationIndex(); });
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) {
    // The callback captures this, so the object must stay at its address and alive for as long as
    // the engine runs the stage.
    engine_.addStage(Stage::Physics, [this] { runStage(); });
}

Physics::~Physics() {
    // Shapes can outlive the world. Clearing the back pointer and the proxy id keeps them from
    // using a tree that is about to vanish.
    for (CollisionShape* s : shapes_) {
        s->world_ = nullptr;
        s->proxy_ = -1;
    }
}

// ---- bookkeeping ------------------------------------------------------------------

CollisionShape* Physics::find(std::uint64_t creation) const {
    // Binary search, which relies on shapes_ staying sorted by creation index. An index whose
    // shape has been removed gives nullptr.
    auto it = std::lower_bound(shapes_.begin(), shapes_.end(), creation,
                               [](const CollisionShape* s, std::uint64_t c) { return s->creation_ < c; });
    return it != shapes_.end() && (*it)->creation_ == creation ? *it : nullptr;
}

void Physics::add(CollisionShape& s) {
    if (s.world_) return;
    auto it = std::lower_bound(shapes_.begin(), shapes_.end(), s.creation_,
                               [](const CollisionShape* x, std::uint64_t c) { return x->creation_ < c; });
    // Inserted in place rather than appended, because shapes may register in a different order
    // from their creation and find() needs the sorting.
    shapes_.insert(it, &s);
    recent_.push_back(&s);
    s.world_ = this;
    s.rebuild();
}

// The order matters: the shape leaves the tree and all lists first, and removals_ rises before any
// script runs. A delivery already under way further up the stack then sees the new count and stops
// using its stored pointers.
void Physics::remove(CollisionShape& s) {
    disable(s);
    std::erase(shapes_, &s);
    std::erase(dirty_, &s);
    std::erase(recent_, &s);
    s.world_ = nullptr;
    ++removals_;
    endContactsOf(s, true);
}

void Physics::enable(CollisionShape& s) {
    if (s.proxy_ >= 0) return;
    // The proxy is created from aabb_, so the box has to be current before the tree copies it.
    s.ensureFresh();
    s.proxy_ = tree_.CreateProxy(s.aabb_, &s);
}

void Physics::disable(CollisionShape& s) {
    if (s.proxy_ < 0) return;
    tree_.DestroyProxy(s.proxy_);
    s.proxy_ = -1;
}

void Physics::markDirty(CollisionShape& s) { dirty_.push_back(&s); }

// Needs a shape that has a proxy. The zero displacement tells Box2D not to stretch the box along a
// predicted movement.
void Physics::moveProxy(const CollisionShape& s) { tree_.MoveProxy(s.proxy_, s.aabb_, b2Vec2(0, 0)); }

// Looks for direct field writes only on shapes in recent_; older shapes get that check once per
// frame in runStage().
void Physics::flush() {
    // Fields of a shape are usually set just after it is added.
    for (CollisionShape* s : recent_)
        if (!s->dirty_ && s->paramsChanged()) {
            s->dirty_ = true;
            dirty_.push_back(s);
        }
    if (dirty_.empty()) return;
    std::vector<CollisionShape*> moved;
    // Swapping the list out first means that anything marked dirty during a rebuild lands in a
    // fresh vector instead of growing the one being walked.
    moved.swap(dirty_);
    for (CollisionShape* s : moved)
        if (s->dirty_) s->rebuild();
}

// ---- queries ----------------------------------------------------------------------

namespace {

/// Edges touching count: Box2D's distance test allows a hair of tolerance.
bool overlapExact(const b2Shape* a, const b2Shape* b) {
    // World shapes already carry world coordinates, so both sides use the identity transform.
    static const b2Transform xf = identity();
    return b2TestOverlap(a, 0, b, 0, xf, xf);
}

}  // namespace

std::vector<CollisionShape*> Physics::overlapCircle(Vec2 centre, float radius, LayerMask mask) {
    std::vector<CollisionShape*> out;
    b2Vec2 c(centre.x, centre.y);
    // Written as !(radius >= 0) so that NaN is rejected along with negative values. A radius of
    // zero is accepted.
    if (!c.IsValid() || !(radius >= 0) || !std::isfinite(radius)) return out;
    flush();
    b2CircleShape probe;
    probe.m_p = c;
    probe.m_radius = radius;
    b2AABB box{c - b2Vec2(radius, radius), c + b2Vec2(radius, radius)};
    auto visit = [&](int32 id) {
        auto* s = static_cast<CollisionShape*>(tree_.GetUserData(id));
        // Cheapest tests first: the tree hands over every fattened box it meets.
        if (b2TestOverlap(box, s->aabb_) && s->reportable() && mask.contains(s->node().layer()) &&
            overlapExact(&probe, s->worldShape()))
            out.push_back(s);
        return true;
    };
    TreeQuery<decltype(visit)> q{visit};
    tree_.Query(&q, box);
    byCreation(out);
    return out;
}

std::vector<CollisionShape*> Physics::overlapShape(const CollisionShape& shape, LayerMask mask) {
    std::vector<CollisionShape*> out;
    flush();
    // The probe's own box and geometry are read directly below, so it is refreshed separately from
    // flush().
    shape.ensureFresh();
    if (!shape.reportable()) return out;
    const b2Shape* probe = shape.worldShape();
    auto visit = [&](int32 id) {
        auto* s = static_cast<CollisionShape*>(tree_.GetUserData(id));
        if (s != &shape && b2TestOverlap(shape.aabb_, s->aabb_) && s->reportable() &&
            mask.contains(s->node().layer()) && overlapExact(probe, s->worldShape()))
            out.push_back(s);
        return true;
    };
    TreeQuery<decltype(visit)> q{visit};
    tree_.Query(&q, shape.aabb_);
    byCreation(out);
    return out;
}

std::vector<CollisionShape*> Physics::overlapPoint(Vec2 p, LayerMask mask) {
    std::vector<CollisionShape*> out;
    b2Vec2 q(p.x, p.y);
    if (!q.IsValid()) return out;
    flush();
    static const b2Transform xf = identity();
    // The tree is queried with a box, so the point gets a tiny margin. At large coordinates the
    // margin rounds away (at 10000 a float step is about 0.001), but a box of no size still finds
    // what it touches.
    b2AABB box{q - b2Vec2(1e-4f, 1e-4f), q + b2Vec2(1e-4f, 1e-4f)};
    auto visit = [&](int32 id) {
        auto* s = static_cast<CollisionShape*>(tree_.GetUserData(id));
        if (inBox(s->aabb_, q) && s->reportable() && mask.contains(s->node().layer()) &&
            s->worldShape()->TestPoint(xf, q))
            out.push_back(s);
        return true;
    };
    TreeQuery<decltype(visit)> tq{visit};
    tree_.Query(&tq, box);
    byCreation(out);
    return out;
}

CollisionShape* Physics::overlapPointFirst(Vec2 p, LayerMask mask) {
    // overlapPoint() returns creation order, so the front element is the oldest match.
    auto all = overlapPoint(p, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RayHit> Physics::raycastAll(Vec2 origin, Vec2 direction, LayerMask mask) {
    std::vector<RayHit> hits;
    b2Vec2 o(origin.x, origin.y), d(direction.x, direction.y);
    if (!o.IsValid() || !d.IsValid()) return hits;
    float len = d.Length();
    // Box2D cannot cast a ray of no length: that is a question about the origin.
    if (len < 1e-12f) {
        for (CollisionShape* s : overlapPoint(origin, mask)) hits.push_back({s, 0, origin});
        return hits;
    }
    flush();
    // With a unit direction, fractions along the ray are world distances: (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    d *= 1.0f / len;
    static const b2Transform xf = identity();
    auto visit = [&](int32 id) {
        auto* s = static_cast<CollisionShape*>(tree_.GetUserData(id));
        if (!s->reportable() || !mask.contains(s->node().layer())) return;
        const b2AABB& box = s->aabb_;
        // Box2D skips a shape that holds the ray's start; it is hit at once.
        if (inBox(box, o) && s->worldShape()->TestPoint(xf, o)) {
            hits.push_back({s, 0, origin});
            return;
        }
        // A unit segment with the fraction allowed far past 1 gives the fraction in
        // world units, and every shape sees the very same segment, so equal entry
        // edges give equal distances.
        b2RayCastInput in;
        in.p1 = o;
        in.p2 = o + d;
        in.maxFraction = kRayLength;
        b2RayCastOutput hit;
        // On a miss the output is not filled in, so it must not be read. On a hit from (2, 0)
        // along (1, 0) with fraction 7, the distance is 7 and the point is (9, 0).
        if (!s->worldShape()->RayCast(&hit, in, xf, 0)) return;
        float dist = hit.fraction;
        b2Vec2 at = o + dist * d;
        hits.push_back({s, dist, Vec2{at.x, at.y}});
    };
    TreeRay<decltype(visit)> ray{visit};
    b2RayCastInput input;
    input.p1 = o;
    // The broad phase spans the same stretch as the per-shape casts, expressed the other way
    // round: a segment of full length with fraction 1 instead of a unit segment with fraction
    // kRayLength.
    input.p2 = o + kRayLength * d;
    input.maxFraction = 1;
    tree_.RayCast(&ray, input);
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.shape->creationIndex() < b.shape->creationIndex();
    });
    return hits;
}

// ---- trigger contacts -------------------------------------------------------------

void Physics::runStage() {
    // Geometry fields written directly since the last frame.
    for (CollisionShape* s : shapes_)
        if (!s->dirty_ && s->paramsChanged()) {
            s->dirty_ = true;
            dirty_.push_back(s);
        }
    // The loop above has just checked every shape, recent ones included, so the list can start
    // again even when no step runs this frame.
    recent_.clear();
    float dt = engine_.deltaTime();
    if (!(dt > 0)) return;  // time stands still: no steps
    const double h = Engine::kFixedStep;
    accumulator_ += dt;
    int steps = 0;
    // A little slack so that frames summing to whole steps (3 × 1/60 s) give them all.
    while (accumulator_ >= h - 1e-6 && steps < kMaxStepsPerFrame) {
        // The slack lets a step run when the accumulator is a hair below h; clamping keeps the
        // remainder from going negative.
        accumulator_ = std::max(0.0, accumulator_ - h);
        ++steps;
        step();
    }
    // Drops whole steps beyond the cap but keeps the fraction. From an empty accumulator, a frame
    // of 7.3 h runs five steps, leaves 2.3 h and carries 0.3 h over; a frame of 2.5 h runs two and
    // carries 0.5 h.
    if (accumulator_ >= h) accumulator_ = std::fmod(accumulator_, h);
}

std::vector<Physics::Pair> Physics::touchingPairs() {
    std::vector<Pair> pairs;
    for (CollisionShape* t : shapes_) {
        // Only triggers start a search, so two shapes that are both not triggers can never form a
        // pair.
        if (!t->isTrigger || t->proxy_ < 0 || !t->reportable()) continue;
        auto visit = [&](int32 id) {
            auto* o = static_cast<CollisionShape*>(tree_.GetUserData(id));
            if (o == t || !b2TestOverlap(t->aabb_, o->aabb_) || !o->reportable() || &o->node() == &t->node())
                return true;
            // Two triggers would find each other twice. With triggers 4 and 9, the pair is kept
            // from 4's search and skipped from 9's; a plain shape 4 against trigger 9 is kept from
            // 9's search, since 4 never searches.
            if (o->isTrigger && o->creation_ < t->creation_) return true;  // found from o's side
            if (overlapExact(t->worldShape(), o->worldShape())) {
                // Stores the lower creation index first whichever side searched, so the same two
                // shapes compare equal from one step to the next.
                bool tFirst = t->creation_ < o->creation_;
                CollisionShape* first = tFirst ? t : o;
                CollisionShape* second = tFirst ? o : t;
                pairs.push_back({first->creation_, second->creation_, first, second});
            }
            return true;
        };
        TreeQuery<decltype(visit)> q{visit};
        tree_.Query(&q, t->aabb_);
    }
    // A plain shape older than its trigger comes first in the pair, so the search order is not the
    // pair order. The set operations in step() need sorted input.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void Physics::step() {
    flush();
    std::vector<Pair> now = touchingPairs();
    std::vector<Pair> exits, enters, stays;
    // Pairs compare by creation indices alone. With contacts_ {(1,2), (1,5)} and now {(1,5),
    // (3,4)}, the exit is (1,2), the enter is (3,4) and the stay is (1,5).
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(enters));
    std::set_intersection(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(stays));
    // Replaced before any script runs, so a shape removed in a callback takes its pairs out of the
    // new list. The three event lists are local and are not disturbed by that.
    contacts_ = std::move(now);
    if (exits.empty() && enters.empty() && stays.empty()) return;
    const std::uint64_t removals = removals_;
    // A callback can remove a shape and so start a nested delivery. Counting the depth leaves the
    // step time in force until the outermost delivery ends.
    ++delivering_;
    engine_.setStepDeltaOverride(Engine::kFixedStep);
    deliver(exits, Contact::Exit, removals);
    deliver(enters, Contact::Enter, removals);
    deliver(stays, Contact::Stay, removals);
    if (--delivering_ == 0) engine_.setStepDeltaOverride(std::nullopt);
}

bool Physics::resolve(const Pair& p, std::uint64_t removalsAt, CollisionShape*& a, CollisionShape*& b) const {
    // While nothing has been removed since the step began, the stored pointers are good and cost
    // no search. After any removal they may dangle, so both sides are looked up by index.
    if (removals_ == removalsAt) {
        a = p.sa;
        b = p.sb;
    } else {
        a = find(p.a);
        b = find(p.b);
    }
    return a && b;  // one gone: its going already told the other side
}

void Physics::deliver(const std::vector<Pair>& events, Contact kind, std::uint64_t removalsAtStart) {
    for (const Pair& p : events) {
        CollisionShape *a, *b;
        if (!resolve(p, removalsAtStart, a, b)) continue;
        // Exits skip this check, because a shape that was disabled or deactivated must still hear
        // that its contact ended.
        if (kind != Contact::Exit && !(a->reportable() && b->reportable())) {
            // Undone by an earlier callback of this step: an enter that nobody heard
            // needs no exit; a stay will exit on the next step.
            if (kind == Contact::Enter) {
                // Taking the unheard pair out of contacts_ also means that, if the two touch at
                // the next step, it counts as a new enter rather than a stay.
                auto it = std::lower_bound(contacts_.begin(), contacts_.end(), p);
                if (it != contacts_.end() && *it == p) contacts_.erase(it);
            }
            continue;
        }
        tell(*a, *b, kind, true);
        // The first side's scripts may have freed either shape, so the pair is resolved again
        // before the second side is told.
        if (resolve(p, removalsAtStart, a, b)) tell(*b, *a, kind, true);
    }
}

void Physics::tell(const CollisionShape& to, CollisionShape& other, Contact kind, bool otherKnown) {
    const SceneNode& n = to.node();
    if (!nodeLive(n)) return;
    // Gathered before the first call, since a callback may change the node's component list while
    // it would be iterated. Scripts added meanwhile do not hear this event.
    std::vector<Ref<Script>> scripts;
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<Script*>(c.get())) scripts.emplace_back(s);
    // Copied up front because `other` may be freed by a callback and can then be compared by
    // address only. When otherKnown is false the shape has already left shapes_, so a lookup would
    // fail and wrongly cut the remaining scripts off.
    const std::uint64_t otherId = other.creation_;
    const std::uint64_t removals = removals_;
    for (auto& r : scripts) {
        Script* s = r.get();
        // Checked again for each script, as an earlier one may have destroyed this script or its
        // node.
        if (!s || !nodeLive(s->node())) continue;
        // A scene replaced from inside a callback takes `other` with it.
        if (otherKnown && removals_ != removals && find(otherId) != &other) return;
        switch (kind) {
            case Contact::Enter:
                Engine::guarded("onTriggerEnter", [&] { s->onTriggerEnter(other); });
                break;
            case Contact::Stay:
                Engine::guarded("onTriggerStay", [&] { s->onTriggerStay(other); });
                break;
            case Contact::Exit:
                Engine::guarded("onTriggerExit", [&] { s->onTriggerExit(other); });
                break;
        }
    }
}

// Erases the pairs first and notifies afterwards, so callbacks are free to alter contacts_. Only
// the other sides are told, not the scripts of the departing shape's own node.
void Physics::endContactsOf(CollisionShape& s, bool tellOthers) {
    std::vector<std::uint64_t> others;
    std::erase_if(contacts_, [&](const Pair& p) {
        if (p.a != s.creation_ && p.b != s.creation_) return false;
        others.push_back(p.a == s.creation_ ? p.b : p.a);
        return true;
    });
    if (!tellOthers || others.empty()) return;
    ++delivering_;
    engine_.setStepDeltaOverride(Engine::kFixedStep);
    // Indices are used instead of pointers because one exit callback can remove a shape that is
    // still waiting in this list.
    for (std::uint64_t id : others)
        if (CollisionShape* o = find(id)) tell(*o, s, Contact::Exit, false);
    if (--delivering_ == 0) engine_.setStepDeltaOverride(std::nullopt);
}

void Physics::onSceneUnloading(Scene& scene) {
    // The scene's shapes go now: the sides that stay hear their exits while every
    // node still exists, and nothing of the old scene is kept.
    auto inScene = [&](std::uint64_t id) {
        CollisionShape* s = find(id);
        return s && s->node().scene() == &scene;
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;  // (staying, going)
    // Pairs with a side in the scene are erased here, so removing those shapes later finds no such
    // contact and sends no second exit.
    std::erase_if(contacts_, [&](const Pair& p) {
        bool ga = inScene(p.a), gb = inScene(p.b);
        // Only a pair that straddles the boundary is reported. If shape 3 goes and shape 8 stays,
        // this records (8, 3); if both go, the pair is dropped silently.
        if (ga != gb) told.emplace_back(ga ? p.b : p.a, ga ? p.a : p.b);
        return ga || gb;
    });
    if (told.empty()) return;
    ++delivering_;
    engine_.setStepDeltaOverride(Engine::kFixedStep);
    for (auto [stay, go] : told) {
        // Both sides are looked up for each entry, since an earlier exit callback may have removed
        // either one.
        CollisionShape* s = find(stay);
        CollisionShape* g = find(go);
        if (s && g) tell(*s, *g, Contact::Exit, true);
    }
    if (--delivering_ == 0) engine_.setStepDeltaOverride(std::nullopt);
}

}  // namespace boo
