#include "platform/render/screen_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace boo {

// Clips a convex polygon (as many as 32 corners) to a·u + b·v ≤ c, carrying every
// attribute along: inside a triangle a picture's uv is affine in the screen position,
// so the pixels kept sample exactly what they did before.
int clipUv(const Vertex* poly, int n, const UvPlane& pl, Vertex* out) {
    int m = 0;
    for (int i = 0; i < n && m < 31; ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % n];
        float dp = pl.c - (pl.a * p.u + pl.b * p.v), dq = pl.c - (pl.a * q.u + pl.b * q.v);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            float t = dp / (dp - dq);
            auto mix = [t](float x, float y) { return x + (y - x) * t; };
            out[m++] = Vertex{mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
                              Color{mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b),
                                    mix(p.color.a, q.color.a)}};
        }
    }
    return m;
}

// True when the indices are a fan around vertex 0 through every vertex in order (a
// quad, or a convex polygon clipped to the screen).
bool isFan(const int* idx, int indexCount, int count) {
    if (!idx || count < 3 || indexCount != 3 * (count - 2)) return false;
    for (int k = 0; k < count - 2; ++k)
        if (idx[3 * k] != 0 || idx[3 * k + 1] != k + 1 || idx[3 * k + 2] != k + 2) return false;
    return true;
}

// For a fan that is an upright rectangle on screen with u along x and v along y (a
// sprite neither turned nor skewed): the screen rectangle a uv rectangle maps to,
// cut to the fan. False for anything else.
bool uprightCover(const Vertex* v, int count, const std::array<float, 4>& uv, float out[4]) {
    if (count < 4) return false;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    // The polygon fills its box only when its area is the box's.
    float area = 0;
    for (int i = 1; i + 1 < count; ++i)
        area += (v[i].x - v[0].x) * (v[i + 1].y - v[0].y) - (v[i + 1].x - v[0].x) * (v[i].y - v[0].y);
    float box = (x1 - x0) * (y1 - y0);
    if (!(box > 0) || std::abs(std::abs(area) * 0.5f - box) > 0.01f * box + 0.5f) return false;
    // x must follow u alone and y v alone: at the box's corners the uv agrees.
    const Vertex *lo = nullptr, *hi = nullptr;  // the (x0, y0) and (x1, y1) corners
    auto close = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    for (int i = 0; i < count; ++i) {
        if (close(v[i].x, x0) && close(v[i].y, y0)) lo = &v[i];
        if (close(v[i].x, x1) && close(v[i].y, y1)) hi = &v[i];
    }
    if (!lo || !hi || close(lo->u, hi->u) || close(lo->v, hi->v)) return false;
    float sx = (x1 - x0) / (hi->u - lo->u), sy = (y1 - y0) / (hi->v - lo->v);
    for (int i = 0; i < count; ++i)
        if (std::abs(x0 + (v[i].u - lo->u) * sx - v[i].x) > 0.05f ||
            std::abs(y0 + (v[i].v - lo->v) * sy - v[i].y) > 0.05f)
            return false;
    float ax = x0 + (uv[0] - lo->u) * sx, bx = x0 + (uv[2] - lo->u) * sx;
    float ay = y0 + (uv[1] - lo->v) * sy, by = y0 + (uv[3] - lo->v) * sy;
    out[0] = std::max(x0, std::min(ax, bx));
    out[1] = std::max(y0, std::min(ay, by));
    out[2] = std::min(x1, std::max(ax, bx));
    out[3] = std::min(y1, std::max(ay, by));
    return out[0] < out[2] && out[1] < out[3];
}
}  // namespace boo
