/*
 * Turns the box, circle or polygon fields of a node into world-space Box2D geometry, flattened to
 * x and y, and answers point and bounds questions from it. awake() hands the shape to Physics;
 * node moves set dirty_, and ensureFresh() rebuilds when that flag is set or the fields differ
 * from the copy taken at the last build. rebuild() runs buildGeometry() and then moves the
 * broad-phase proxy. The built data is mutable so that const queries can refresh it, and they must
 * do so before reading the box, the shape or degenerate_.
 */
#include "platform/physics/collision_shape.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

namespace {

// Shared by all shapes and counted up in the constructor, so a smaller number means created
// earlier.
std::uint64_t nextCreation = 1;

bool isFinite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when collinear. For
// (0,0), (1,0), (0,1) it gives 1.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Convex hull, counter-clockwise, without repeated or collinear points (monotone chain).
int convexHull(std::vector<b2Vec2> pts, std::vector<b2Vec2>& hull) {
    // The chain needs points ordered by x, then y. The caller has already rejected NaN, which
    // would break this ordering.
    std::sort(pts.begin(), pts.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](b2Vec2 a, b2Vec2 b) { return b2DistanceSquared(a, b) < 1e-12f; }),
              pts.end());
    hull.clear();
    // Too few distinct points leave the hull empty, and fillPolygon() then refuses it.
    if (pts.size() < 3) return static_cast<int>(pts.size());
    hull.resize(2 * pts.size());
    std::size_t k = 0;
    // Lower chain, left to right: a middle point that makes a right turn or lies on the line is
    // popped. With (0,0), (1,0), (2,0) the cross product is 0 and (1,0) goes.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper chain, right to left, starting at the last point but one. The bound in lower keeps
    // this pass from popping the finished lower chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);  // the last point repeats the first
    return static_cast<int>(hull.size());
}

/// Fills a Box2D polygon from a CCW hull without the 0.01 skin. False if it has no real area.
bool fillPolygon(b2PolygonShape& poly, const std::vector<b2Vec2>& hull) {
    int n = static_cast<int>(hull.size());
    poly.m_radius = 0;
    poly.m_count = 0;
    // Box2D's vertex and normal arrays have a fixed size, so a larger hull must stop here. m_count
    // is already 0, which leaves the refused polygon empty.
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    float area = 0;
    b2Vec2 c(0, 0);
    const b2Vec2 ref = hull[0];  // relative to a vertex, for precision far from the origin
    // Splits the hull into triangles fanning out from hull[0]. Since ref is the zero corner, (e1 +
    // e2) / 3 is each triangle's centroid, weighted here by its area and divided by the total
    // below.
    for (int i = 1; i + 1 < n; ++i) {
        b2Vec2 e1 = hull[i] - ref, e2 = hull[i + 1] - ref;
        float a = 0.5f * b2Cross(e1, e2);
        area += a;
        c += (a / 3.0f) * (e1 + e2);
    }
    // A box turned edge-on keeps a float-noise width: judge the area against the span.
    b2Vec2 lo = hull[0], hi = hull[0];
    for (b2Vec2 v : hull) {
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
    }
    float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // For a box 2 units wide the limit is 4e-6, so its height must exceed 2e-6. The negated
    // comparisons also refuse a NaN area.
    if (!(area > 1e-6f * span * span) || !(area > 1e-12f)) return false;
    for (int i = 0; i < n; ++i) {
        poly.m_vertices[i] = hull[i];
        b2Vec2 edge = hull[(i + 1) % n] - hull[i];
        // Gives (edge.y, -edge.x), which points outwards on a counter-clockwise hull: a bottom
        // edge (1,0) yields (0,-1). TestPoint relies on that direction.
        b2Vec2 normal = b2Cross(edge, 1.0f);
        normal.Normalize();
        poly.m_normals[i] = normal;
    }
    poly.m_centroid = ref + (1.0f / area) * c;
    poly.m_count = n;
    return true;
}

}  // namespace

// ---- scene data -----------------------------------------------------------------

bool FieldCodec<ShapeKind>::read(ShapeKind& v, const Value& j, LoadContext&, std::string& err) {
    if (j.isString()) {
        const std::string s = j.asString();
        if (s == "box") {
            v = ShapeKind::Box;
            return true;
        }
        if (s == "circle") {
            v = ShapeKind::Circle;
            return true;
        }
        if (s == "polygon") {
            v = ShapeKind::Polygon;
            return true;
        }
    }
    // Reached for non-strings and for unknown or differently capitalised names; v keeps its
    // earlier value.
    err = "unknown shape " + j.text() + " (expected \"box\", \"circle\" or \"polygon\")";
    return false;
}

Value FieldCodec<ShapeKind>::write(const ShapeKind& v) {
    switch (v) {
        case ShapeKind::Circle:
            return "circle";
        case ShapeKind::Polygon:
            return "polygon";
        case ShapeKind::Box:
            break;
    }
    return "box";
}

BOO_SCRIPT(CollisionShape, s) {
    s.state("shape", &CollisionShape::shape);
    s.state("offset", &CollisionShape::offset);
    s.state("size", &CollisionShape::size);
    s.state("radius", &CollisionShape::radius);
    s.state("points", &CollisionShape::points);
    s.state("isTrigger", &CollisionShape::isTrigger);
}

// ---- CollisionShape -------------------------------------------------------------

CollisionShape::CollisionShape() : creation_(nextCreation++) { listensToTransform = true; }

CollisionShape::~CollisionShape() {
    if (world_) world_->remove(*this);
}

void CollisionShape::awake() {
    // Fitting comes first so that the shape is added with its final size. If there is no sprite to
    // fit, it is still added, as a shape without area.
    if (shape == ShapeKind::Box && size == Vec2{0, 0}) fitToSprite();
    Engine::current().system<Physics>().add(*this);
}

void CollisionShape::onEnable() {
    if (world_) world_->enable(*this);
}

void CollisionShape::onDisable() {
    if (world_) world_->disable(*this);
}

void CollisionShape::onTransformChanged() {
    // Several moves between two rebuilds cause one markDirty() call at most; rebuild() clears the
    // flag.
    if (dirty_) return;
    dirty_ = true;
    if (world_) world_->markDirty(*this);
}

bool CollisionShape::fitToSprite() {
    const auto* view = node().getComponent<SpriteView>();
    if (!view) return false;
    Vec2 sz = view->drawnSize();
    if (sz.x == 0 || sz.y == 0) return false;
    // The same rectangle SpriteView draws: the pivot sits at the node's origin.
    Vec2 pv = view->sprite ? view->sprite->pivot : Vec2{0.5f, 0.5f};
    shape = ShapeKind::Box;
    size = sz;
    // The box centre lies away from the pivot: a 2 by 4 sprite with pivot (0.5, 0) gets offset (0,
    // 2).
    offset = {(0.5f - pv.x) * sz.x, (0.5f - pv.y) * sz.y};
    refresh();
    return true;
}

void CollisionShape::refresh() {
    // Without a world there is no proxy to move, so the build can wait for the first query.
    if (world_)
        rebuild();
    else
        dirty_ = true;
}

bool CollisionShape::paramsChanged() const {
    // Floats are compared exactly, so the smallest edit triggers a rebuild. isTrigger is left out
    // because it does not alter the geometry.
    return built_.shape != shape || !(built_.offset == offset) || !(built_.size == size) || built_.radius != radius ||
           built_.points != points;
}

void CollisionShape::ensureFresh() const {
    if (dirty_ || paramsChanged()) rebuild();
}

void CollisionShape::rebuild() const {
    built_ = Params{shape, offset, size, radius, points};
    dirty_ = false;
    buildGeometry();
    // Must follow buildGeometry(), so that the proxy is moved with the new box in place. A
    // negative proxy_ means there is none to move.
    if (world_ && proxy_ >= 0) world_->moveProxy(*this);
}

void CollisionShape::buildGeometry() const {
    // Starts as a shape without area, so every early return below leaves it matching no point.
    degenerate_ = true;
    aabb_.lowerBound = aabb_.upperBound = b2Vec2(0, 0);
    poly_.m_count = 0;
    poly_.m_radius = 0;
    circle_.m_radius = 0;

    const Affine& m = node().localToWorld();
    z_ = m.t.z;
    // Applies the full 3D transform and then drops z: a box 2 wide on a node turned 60 degrees
    // about y becomes 1 wide.
    auto project = [&m](Vec2 p) {
        Vec3 w = m.apply({p.x, p.y, 0});
        return b2Vec2(w.x, w.y);
    };

    if (shape == ShapeKind::Circle) {
        // A circle stays round: its radius follows the larger of the two axes.
        float sx = std::hypot(m.m[0][0], m.m[1][0]), sy = std::hypot(m.m[0][1], m.m[1][1]);
        // sx and sy are the lengths of the node's x and y axes as seen in the plane. Radius 0.5
        // under scale (2, 3) becomes 1.5; a negative radius counts as 0.
        float r = std::max(radius, 0.0f) * std::max(sx, sy);
        b2Vec2 c = project(offset);
        if (!isFinite(c) || !std::isfinite(r)) return;
        circle_.m_p = c;
        circle_.m_radius = r;
        aabb_.lowerBound = c - b2Vec2(r, r);
        aabb_.upperBound = c + b2Vec2(r, r);
        degenerate_ = !(r > 0);
    } else {
        std::vector<b2Vec2> world;
        if (shape == ShapeKind::Box) {
            Vec2 h = size * 0.5f;
            // A mirroring transform reverses this corner order, but convexHull() puts the corners
            // back counter-clockwise.
            for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                world.push_back(project(offset + corner));
        } else {
            for (Vec2 p : points) world.push_back(project(offset + p));
        }
        if (world.empty()) {
            b2Vec2 o = project(offset);
            // A polygon with no points keeps a point-sized box at its offset and stays degenerate.
            if (isFinite(o)) aabb_.lowerBound = aabb_.upperBound = o;
            return;
        }
        if (!std::all_of(world.begin(), world.end(), isFinite)) return;
        // The box is set before the hull is judged, so worldBounds() still tells where a flat or
        // refused shape is.
        aabb_.lowerBound = aabb_.upperBound = world[0];
        for (b2Vec2 p : world) {
            aabb_.lowerBound = b2Min(aabb_.lowerBound, p);
            aabb_.upperBound = b2Max(aabb_.upperBound, p);
        }
        std::vector<b2Vec2> hull;
        // The limit applies to hull corners, not given points: 12 points whose hull has 8 corners
        // are accepted. The flag keeps a moving shape from logging at each rebuild.
        if (convexHull(std::move(world), hull) > b2_maxPolygonVertices) {
            if (!warnedTooManyPoints_) {
                warnedTooManyPoints_ = true;
                logError("collision polygon of {} has more than {} corners: it collides with nothing", node().path(),
                         kMaxPolygonPoints);
            }
            return;
        }
        degenerate_ = !fillPolygon(poly_, hull);
    }
}

const b2Shape* CollisionShape::worldShape() const {
    // Chosen by the current field, not by built_, so callers need ensureFresh() first or may get
    // geometry that was not built for this kind.
    if (shape == ShapeKind::Circle) return &circle_;
    return &poly_;
}

bool CollisionShape::degenerate() const {
    ensureFresh();
    return degenerate_;
}

Bounds CollisionShape::worldBounds() const {
    ensureFresh();
    Vec3 lo{aabb_.lowerBound.x, aabb_.lowerBound.y, z_}, hi{aabb_.upperBound.x, aabb_.upperBound.y, z_};
    return Bounds::fromMinMax(lo, hi);
}

std::optional<Bounds> CollisionShape::tapBounds() const {
    // reportable() reads degenerate_, which is current only after this call.
    ensureFresh();
    if (!reportable()) return std::nullopt;
    return worldBounds();
}

bool CollisionShape::tapBoundsContain(Vec2 p) const {
    auto b = tapBounds();
    return b && b->contains2D({p.x, p.y, 0});
}

bool CollisionShape::containsPoint(Vec2 p) const {
    ensureFresh();
    if (!reportable()) return false;
    b2Vec2 q(p.x, p.y);
    // A cheap box test settles most distant points before the exact one; the strict comparisons
    // keep the edges inside.
    if (q.x < aabb_.lowerBound.x || q.y < aabb_.lowerBound.y || q.x > aabb_.upperBound.x || q.y > aabb_.upperBound.y)
        return false;
    // The geometry is already in world coordinates, so no further transform may be applied.
    b2Transform identity;
    identity.SetIdentity();
    return worldShape()->TestPoint(identity, q);
}

}  // namespace boo
