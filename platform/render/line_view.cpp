/*
 * Each pair of neighbouring points becomes one flat quad, its width tapering along the line and
 * its single colour taken at the segment's middle.
 */
#include "platform/render/line_view.hpp"

#include <cmath>

#include "platform/render/draw_context.hpp"

namespace boo {

void LineView::draw(DrawContext& ctx) const {
    if (points.size() < 2 || !isActiveAndEnabled()) return;
    std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        Vec3 a = points[i], b = points[i + 1];
        Vec3 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Points that coincide in x and y give no direction and a zero divisor, so their segment
        // is left out.
        if (len < 1e-6f) continue;
        Vec3 nrm{-d.y / len, d.x / len, 0};
        float w0 = lerp(startWidth, endWidth, t0) * 0.5f, w1 = lerp(startWidth, endWidth, t1) * 0.5f;
        Color c = Color::lerp(startColor, endColor, (t0 + t1) * 0.5f);
        ctx.quad(nullptr, {a - nrm * w0, b - nrm * w1, b + nrm * w1, a + nrm * w0}, {0, 0}, {1, 1}, c);
    }
}

}  // namespace boo
