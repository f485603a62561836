#pragma once
// The orthographic camera. Its size is half the view's height in world units; the
// view's width follows the screen's aspect. Screen positions are pixels with the
// origin at the bottom-left corner.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace boo {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color background{0.12f, 0.1f, 0.16f, 1};

    /// The first active camera of the running scenes (nullptr if none).
    static Camera* main();

    float aspect() const;
    float halfWidth() const { return orthographicSize * aspect(); }
    /// Screen pixel (x, y, z) → world point through the camera's current position;
    /// z of the result is the camera's z plus the given z.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    /// World point of the screen's bottom-left corner (z = 0).
    Vec3 bottomLeftWorld() const {
        Vec3 p = screenToWorld({0, 0, 0});
        p.z = 0;
        return p;
    }
    /// Pixels per world unit at the current screen size.
    float pixelsPerUnit() const;
};

}  // namespace boo
