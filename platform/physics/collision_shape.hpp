#pragma once
// A 2D collision shape of a node: a box, a circle or a convex polygon (up to 8
// points) in the node's local plane, placed by the node's full 3D transform and
// seen from the camera (z dropped), so a box on a node turned about y narrows
// just as its sprite does. Queries and trigger contacts live in Physics.
//
// The geometry fields are plain values that scene data sets. Moves of the node
// are seen by the next query at once, and so are fields written in the frame the
// shape was added. A later direct write is picked up in the next physics stage;
// call refresh() when a query in the same frame must see it.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/bounds.hpp"

namespace boo {

class Physics;

enum class ShapeKind { Box, Circle, Polygon };

/// Scene data names the kind: "box", "circle" or "polygon".
template <>
struct FieldCodec<ShapeKind> {
    static bool read(ShapeKind& v, const Value& j, LoadContext&, std::string& err);
    static Value write(const ShapeKind& v);
};

class CollisionShape : public Component {
public:
    static constexpr int kMaxPolygonPoints = 8;

    ShapeKind shape = ShapeKind::Box;
    /// Centre of a box or circle, or a shift of the polygon's points (local units).
    Vec2 offset{0, 0};
    /// Box size in local units. A box left at zero fits its node's sprite when it wakes.
    Vec2 size{0, 0};
    float radius = 0.5f;
    /// Convex polygon in local units; its convex hull is used if it is not convex.
    std::vector<Vec2> points;
    /// Triggers report enter/stay/exit to the scripts of both nodes; queries report them too.
    bool isTrigger = false;

    CollisionShape();
    ~CollisionShape() override;

    /// Sizes a box to the node's SpriteView drawn rectangle (pivot included).
    /// False, changing nothing, when the node has no sprite with an area.
    bool fitToSprite();
    /// Rebuilds the world shape after the geometry fields were written directly.
    void refresh();

    /// World AABB of the shape as the camera sees it (z is the node's, extents.z 0).
    Bounds worldBounds() const;
    /// Edges included. A disabled shape, one on an inactive node, or one with no
    /// area contains nothing.
    bool containsPoint(Vec2 p) const;
    /// The box a tap can hit: empty for a disabled shape, one on an inactive node, or
    /// one with no area (a shape that never woke has a zero box at the origin). Use it
    /// wherever a prop asks whether "the bounds of its shape contain the point".
    std::optional<Bounds> tapBounds() const;
    /// A tap at p lands inside tapBounds() (edges included).
    bool tapBoundsContain(Vec2 p) const;
    /// Order of creation: queries and contacts report shapes in this order.
    std::uint64_t creationIndex() const { return creation_; }
    /// True when the world shape has no area (a box turned edge-on, a zero size).
    bool degenerate() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

private:
    friend class Physics;

    struct Params {
        ShapeKind shape = ShapeKind::Box;
        Vec2 offset, size;
        float radius = 0;
        std::vector<Vec2> points;
        bool operator==(const Params&) const = default;
    };

    bool paramsChanged() const;
    /// Rebuilds the world shape if the node moved or the fields changed.
    void ensureFresh() const;
    /// Rebuilds the world shape now and moves the broad-phase proxy.
    void rebuild() const;
    void buildGeometry() const;
    const b2Shape* worldShape() const;
    bool reportable() const { return isActiveAndEnabled() && !degenerate_; }

    std::uint64_t creation_;
    Physics* world_ = nullptr;
    int proxy_ = -1;

    // World-space data, rebuilt lazily. The box and flags that every query reads come
    // first, near the component's own flags, to touch fewer cache lines per candidate.
    mutable b2AABB aabb_{};
    mutable bool dirty_ = true;
    mutable bool degenerate_ = true;
    mutable bool warnedTooManyPoints_ = false;
    mutable float z_ = 0;
    mutable b2PolygonShape poly_;
    mutable b2CircleShape circle_;
    mutable Params built_;
};

}  // namespace boo
