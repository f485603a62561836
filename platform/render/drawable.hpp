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
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    int sortingLayerIndex() const { return sorting::layerIndex(sortingLayer); }
    virtual void draw(DrawContext& ctx) const = 0;
};

}  // namespace boo
