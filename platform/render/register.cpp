// Scene-data registration of the render components.
#include "platform/core/registry.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_view.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
// The names listed are those of the C++ fields, inherited ones such as sortingLayer included, so
// renaming a field in its class means changing it here too.
BOO_COMPONENT(SpriteView, (sprite, color, flipX, flipY, sortingLayer, sortingOrder, drawMode, size), ())
BOO_COMPONENT(Camera, (orthographicSize, background), ())
BOO_COMPONENT(LineView, (points, startWidth, endWidth, startColor, endColor, material, sortingLayer, sortingOrder), ())
BOO_COMPONENT(BloomVolume, (intensity, threshold, softKnee), ())
}  // namespace boo
