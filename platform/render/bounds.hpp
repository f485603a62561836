/*
 * Stores a box as a centre and half-sizes, works out corners and full size on each call, and
 * builds boxes through fromMinMax(), which turns two corners into that form.
 */
#pragma once

#include <algorithm>

#include "platform/core/math.hpp"

namespace boo {

/// An axis-aligned box in world space. Point tests are 2D with edges included.
struct Bounds {
    Vec3 center, extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains2D(Vec3 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    template <class It>
    static Bounds around(It first, It last) {
        // The first point seeds both corners, so the range must not be empty: it is read before
        // the loop tests for the end.
        Vec3 lo = *first, hi = *first;
        for (It i = first; i != last; ++i) {
            lo = {std::min(lo.x, i->x), std::min(lo.y, i->y), std::min(lo.z, i->z)};
            hi = {std::max(hi.x, i->x), std::max(hi.y, i->y), std::max(hi.z, i->z)};
        }
        return fromMinMax(lo, hi);
    }
};

}  // namespace boo
