/*
 * Both lookups walk kLayers and compare whole names.
 */
#include "platform/render/sorting_layers.hpp"

namespace boo::sorting {

int layerIndex(std::string_view name) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return static_cast<int>(i);
    // The place of "Default" in kLayers; it must follow if that entry moves.
    return 1;
}

bool known(std::string_view name) {
    for (auto l : kLayers)
        if (l == name) return true;
    return false;
}

}  // namespace boo::sorting
