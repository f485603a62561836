/*
 * Turns a sprite and its node's transform into textured world-space quads. drawnSize() picks the
 * local size by draw mode, worldCorners() lays it around the pivot and transforms it, and both
 * bounds() and draw() start from those corners, so box and picture agree. Sliced drawing builds
 * its grid along the edges of that same rectangle.
 */
#include "platform/render/sprite_view.hpp"

#include "platform/core/scene_node.hpp"
#include "platform/render/draw_context.hpp"

namespace boo {

void SpriteView::setDrawMode(DrawMode m) {
    if (m == drawMode) return;
    // Must run before drawMode changes: once it reads Sliced, drawnSize() would just return the
    // old `size`.
    if (m == DrawMode::Sliced) size = drawnSize();
    drawMode = m;
}

Vec2 SpriteView::drawnSize() const {
    if (drawMode == DrawMode::Sliced) return size;
    return sprite ? sprite->sizeUnits() : Vec2{0, 0};
}

std::array<Vec3, 4> SpriteView::worldCorners() const {
    Vec2 sz = drawnSize();
    Vec2 pv = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // A 2x1 sprite with pivot (0.5, 0.5) spans -1..1 by -0.5..0.5.
    float x0 = -pv.x * sz.x, y0 = -pv.y * sz.y;
    float x1 = x0 + sz.x, y1 = y0 + sz.y;
    const Affine& m = node().localToWorld();
    return {m.apply({x0, y0, 0}), m.apply({x1, y0, 0}), m.apply({x1, y1, 0}), m.apply({x0, y1, 0})};
}

Bounds SpriteView::bounds() const {
    auto c = worldCorners();
    return Bounds::around(c.begin(), c.end());
}

void SpriteView::draw(DrawContext& ctx) const {
    if (!visible()) return;
    auto c = worldCorners();
    float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    float v0 = flipY ? 0.0f : 1.0f, v1 = flipY ? 1.0f : 0.0f;  // v runs down the image
    // visible() has ruled out a null sprite; with no border set, one quad stretches over the whole
    // size.
    bool sliced = drawMode == DrawMode::Sliced &&
                  (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0);
    if (!sliced) {
        ctx.quad(sprite, c, {u0, v0}, {u1, v1}, color);
        return;
    }
    // Nine slices: the corners keep their pixel size, edges and middle stretch.
    Vec2 sz = size;
    float ppu = sprite->pixelsPerUnit;
    float bl = sprite->border[0] / ppu, bb = sprite->border[1] / ppu, br = sprite->border[2] / ppu,
          bt = sprite->border[3] / ppu;
    // Borders too wide for the rectangle shrink together: 0.3 + 0.3 in a width of 0.3 gives 0.5,
    // so each becomes 0.15 and the middle column has no width.
    float sx = (bl + br) > sz.x && bl + br > 0 ? sz.x / (bl + br) : 1.0f;
    float sy = (bb + bt) > sz.y && bb + bt > 0 ? sz.y / (bb + bt) : 1.0f;
    bl *= sx;
    br *= sx;
    bb *= sy;
    bt *= sy;
    float xs[4] = {0, bl, sz.x - br, sz.x};
    float ys[4] = {0, bb, sz.y - bt, sz.y};
    float us[4] = {0, sprite->border[0] / sprite->width, 1 - sprite->border[2] / sprite->width, 1};
    float vs[4] = {1, 1 - sprite->border[1] / sprite->height, sprite->border[3] / sprite->height, 0};
    // World-space steps per local unit; dividing by 1 for a zero size avoids NaN corners.
    Vec3 o = c[0], ax = (c[1] - c[0]) / (sz.x > 0 ? sz.x : 1), ay = (c[3] - c[0]) / (sz.y > 0 ? sz.y : 1);
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            auto at = [&](int i, int j) { return o + ax * xs[i] + ay * ys[j]; };
            std::array<Vec3, 4> q = {at(ix, iy), at(ix + 1, iy), at(ix + 1, iy + 1), at(ix, iy + 1)};
            float ua = flipX ? 1 - us[ix] : us[ix], ub = flipX ? 1 - us[ix + 1] : us[ix + 1];
            ctx.quad(sprite, q, {ua, vs[iy]}, {ub, vs[iy + 1]}, color);
        }
}

}  // namespace boo
