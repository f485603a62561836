#include "platform/render/occlusion.hpp"

#include <algorithm>
#include <cmath>

namespace boo {

namespace {
// A few big occluders hide nearly everything; past this many the smallest go.
constexpr std::size_t kMaxOccluders = 24;

int clampTo(double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); }
}  // namespace

PixelSpan touchedPixels(float x0, float y0, float x1, float y1, int w, int h) {
    if (!(x0 <= x1) || !(y0 <= y1)) return {};
    return {clampTo(std::floor(x0), w), clampTo(std::floor(y0), h), clampTo(std::ceil(x1), w),
            clampTo(std::ceil(y1), h)};
}

PixelSpan filledPixels(float x0, float y0, float x1, float y1, int w, int h) {
    if (!(x0 <= x1) || !(y0 <= y1)) return {};
    // A pixel whose square lies wholly inside, an eighth of a pixel to spare, has its
    // centre more than half a pixel in: any rasteriser fills it. An edge on or past
    // the screen's needs no spare: the last pixel's centre is inside.
    constexpr float kSpare = 1.0f / 8;
    auto lo = [](float v) { return v <= kSpare ? 0.0 : std::ceil(v + kSpare); };
    auto hi = [](float v, int side) {
        return v >= static_cast<float>(side) - kSpare ? static_cast<double>(side) : std::floor(v - kSpare);
    };
    return {clampTo(lo(x0), w), clampTo(lo(y0), h), clampTo(hi(x1, w), w), clampTo(hi(y1, h), h)};
}

void Occluders::add(const PixelSpan& s) {
    if (s.empty()) return;
    for (const PixelSpan& o : spans_)
        if (o.x0 <= s.x0 && o.y0 <= s.y0 && s.x1 <= o.x1 && s.y1 <= o.y1) return;  // adds nothing
    if (spans_.size() < kMaxOccluders) {
        spans_.push_back(s);
        return;
    }
    auto smallest = std::min_element(spans_.begin(), spans_.end(),
                                     [](const PixelSpan& a, const PixelSpan& b) { return a.area() < b.area(); });
    if (smallest->area() < s.area()) *smallest = s;
}

bool Occluders::hides(const PixelSpan& span) const {
    if (span.empty()) return true;  // touches no pixel of the screen
    // What is left of the span once each occluder is cut out of it.
    left_.assign(1, span);
    for (const PixelSpan& o : spans_) {
        next_.clear();
        for (const PixelSpan& r : left_) {
            if (o.x1 <= r.x0 || r.x1 <= o.x0 || o.y1 <= r.y0 || r.y1 <= o.y0) {
                next_.push_back(r);
                continue;
            }
            // Up to four pieces around the occluder.
            if (r.y0 < o.y0) next_.push_back({r.x0, r.y0, r.x1, o.y0});
            if (o.y1 < r.y1) next_.push_back({r.x0, o.y1, r.x1, r.y1});
            int y0 = std::max(r.y0, o.y0), y1 = std::min(r.y1, o.y1);
            if (r.x0 < o.x0) next_.push_back({r.x0, y0, o.x0, y1});
            if (o.x1 < r.x1) next_.push_back({o.x1, y0, r.x1, y1});
        }
        left_.swap(next_);
        if (left_.empty()) return true;
        if (left_.size() > 256) return false;  // too ragged to be worth the search
    }
    return left_.empty();
}

}  // namespace boo
