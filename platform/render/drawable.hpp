#pragma once
// Anything drawn in the world derives from Drawable. The renderer draws them
// sorted by (sorting layer, sorting order, scene-tree order).

#include <string>

#include "platform/core/component.hpp"
#include "platform/render/sorting_layers.hpp"

namespace boo {

class DrawContext;

class Drawable : public Component {
public:
    Drawable() { addKind(kDrawable); }

    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    /// The layer's place in the project's list. The name is looked up again only when
    /// it changed, so the per-frame sort compares numbers.
    int sortingLayerIndex() const {
        if (sortingLayer != layerName_) {
            layerName_ = sortingLayer;
            layerIndex_ = sorting::layerIndex(sortingLayer);
        }
        return layerIndex_;
    }
    virtual void draw(DrawContext& ctx) const = 0;

private:
    mutable std::string layerName_ = "Default";
    mutable int layerIndex_ = 1;
};

}  // namespace boo
