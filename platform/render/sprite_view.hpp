#pragma once
// The drawable sprite of a node. Its rectangle is the sprite's size in world units
// (pixels ÷ pixels-per-unit) around the pivot, or `size` in sliced mode, placed by
// the node's full 3D transform: a turn about y narrows it, as a door swinging open.

#include <array>

#include "platform/core/math.hpp"
#include "platform/render/bounds.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

enum class DrawMode { Simple = 0, Sliced = 1 };

class SpriteView : public Drawable {
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    /// Drawn size in world units for sliced mode; simple mode follows the sprite.
    Vec2 size{1, 1};

    /// Switches to sliced mode keeping the current drawn size.
    void setDrawMode(DrawMode m);
    /// The drawn size in local units (sprite size, or `size` when sliced).
    Vec2 drawnSize() const;
    /// The four corners in world space: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> worldCorners() const;
    /// World AABB of the drawn rectangle; an empty sprite gives a zero box at the node.
    /// Geometric even while the node is inactive.
    Bounds bounds() const;
    bool visible() const { return sprite && color.a > 0 && isActiveAndEnabled(); }

    void draw(DrawContext& ctx) const override;
};

}  // namespace boo
