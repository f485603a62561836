#pragma once
// Geometry of a picture's triangles on screen: cut to a plane of its uv (to trim it
// to its visible texels), whether its indices make a fan, and the screen rectangle a
// uv rectangle of an upright picture fills.

#include <array>

#include "platform/render/picture.hpp"
#include "platform/render/render_backend.hpp"

namespace boo {

/// Clips a convex polygon of `n` corners (32 at most) to a·u + b·v ≤ c into `out`,
/// carrying every attribute along; the corners kept.
int clipUv(const Vertex* poly, int n, const UvPlane& plane, Vertex* out);

/// The indices are a fan around vertex 0 through every vertex in order (a quad, or
/// a convex polygon clipped to the screen).
bool isFan(const int* indices, int indexCount, int count);

/// For a fan that is an upright rectangle on screen with u along x and v along y (a
/// sprite neither turned nor skewed): the screen rectangle (x0, y0, x1, y1) that uv
/// rectangle `uv` (u0, v0, u1, v1) maps to, cut to the fan. False for anything else.
bool uprightCover(const Vertex* v, int count, const std::array<float, 4>& uv, float out[4]);

}  // namespace boo
