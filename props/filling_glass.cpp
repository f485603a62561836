/*
 * Keeps a glass's juice level as the height of its filling layer, so the picture itself is the
 * stored amount. FillMe() raises it by elapsed time and ResetMe() sets it back to zero.
 */
#include "props/filling_glass.hpp"

#include <algorithm>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void FillingGlass::FillMe() {
    SpriteView* layer = def_.myFillingLayer.get();
    if (isFilled || !layer) return;
    // From empty, 0.33 at 0.1 per second takes about 3.3 s. The step that reaches kFull only
    // clamps the height; isFilled is set by the call after it.
    if (layer->size.y < kFull)
        layer->size.y = std::min(kFull, layer->size.y + kFillRate * deltaTime());
    else
        isFilled = true;
}

void FillingGlass::ResetMe() {
    isFilled = false;
    if (SpriteView* layer = def_.myFillingLayer.get()) layer->size.y = 0;
}

float FillingGlass::level() const {
    SpriteView* layer = def_.myFillingLayer.get();
    return layer ? layer->size.y : 0;
}

BOO_SCRIPT(FillingGlass, s) {
    s.field("MyFillingLayer", &FillingGlassDef::myFillingLayer);
    s.state("isFilled", &FillingGlass::isFilled);
    s.op("FillMe", &FillingGlass::FillMe);
    s.op("ResetMe", &FillingGlass::ResetMe);
}

}  // namespace boo
