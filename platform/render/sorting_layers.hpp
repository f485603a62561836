#pragma once
// The project's sorting layers, back to front. Within a layer a higher sorting
// order is drawn in front; equal orders draw in scene-tree order.

#include <array>
#include <string_view>

namespace boo::sorting {

inline constexpr std::array<std::string_view, 6> kLayers = {"Background", "Default",    "Character_Layer",
                                                            "Foreground", "Drag_Layer", "Effects"};

/// Index of a layer name; unknown names draw on "Default".
int layerIndex(std::string_view name);
bool known(std::string_view name);

}  // namespace boo::sorting
