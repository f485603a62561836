// Scene-data registration of the render components.
#include "platform/core/def.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_view.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
// The string is the name the value goes by, and the member pointer is the field behind it. A field
// can be renamed in C++ while its string stays; a changed string no longer matches data written
// with the old one.
BOO_SCRIPT(SpriteView, s) {
    s.state("sprite", &SpriteView::sprite);
    s.state("color", &SpriteView::color);
    s.state("flipX", &SpriteView::flipX);
    s.state("flipY", &SpriteView::flipY);
    s.state("sortingLayer", &SpriteView::sortingLayer);
    s.state("sortingOrder", &SpriteView::sortingOrder);
    s.state("drawMode", &SpriteView::drawMode);
    s.state("size", &SpriteView::size);
}
BOO_SCRIPT(Camera, s) {
    s.state("orthographicSize", &Camera::orthographicSize);
    s.state("background", &Camera::background);
}
// The two sorting keys are spelled as they are for SpriteView, so both kinds of component describe
// their place in the drawing order alike.
BOO_SCRIPT(LineView, s) {
    s.state("points", &LineView::points);
    s.state("startWidth", &LineView::startWidth);
    s.state("endWidth", &LineView::endWidth);
    s.state("startColor", &LineView::startColor);
    s.state("endColor", &LineView::endColor);
    s.state("material", &LineView::material);
    s.state("sortingLayer", &LineView::sortingLayer);
    s.state("sortingOrder", &LineView::sortingOrder);
}
// A field added to the type needs its own line here to be registered.
BOO_SCRIPT(BloomVolume, s) {
    s.state("intensity", &BloomVolume::intensity);
    s.state("threshold", &BloomVolume::threshold);
    s.state("softKnee", &BloomVolume::softKnee);
}
}  // namespace boo
