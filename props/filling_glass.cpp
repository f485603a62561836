/*
 * Raises the juice layer's height by frame time on each pouring call, then latches isFilled, which
 * blocks pouring until a reset clears both.
 */
#include "props/filling_glass.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void FillingGlass::FillMe() {
    SpriteView* layer = MyFillingLayer.get();
    if (isFilled || !layer) return;
    // The step that reaches kFull only clamps the height; isFilled turns true on the next call.
    if (layer->size.y < kFull)
        layer->size.y = std::min(kFull, layer->size.y + kFillRate * deltaTime());
    else
        isFilled = true;
}

void FillingGlass::ResetMe() {
    isFilled = false;
    if (SpriteView* layer = MyFillingLayer.get()) layer->size.y = 0;
}

float FillingGlass::level() const {
    SpriteView* layer = MyFillingLayer.get();
    return layer ? layer->size.y : 0;
}

BOO_COMPONENT(FillingGlass, (MyFillingLayer, isFilled), (FillMe, ResetMe))

}  // namespace boo
