#pragma once
// A polyline through world points (threads between a prop and its anchor).

#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/drawable.hpp"

namespace boo {

class LineView : public Drawable {
public:
    std::vector<Vec3> points;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    std::string material;  // a look name; the renderer draws every line solid

    std::size_t positionCount() const { return points.size(); }
    void setPositionCount(std::size_t n) { points.resize(n); }
    void setPosition(std::size_t i, Vec3 p) {
        if (i < points.size()) points[i] = p;
    }

    void draw(DrawContext& ctx) const override;
};

}  // namespace boo
