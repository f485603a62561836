#include "platform/core/layers.hpp"

#include <array>

namespace boo::layers {
namespace {
// Layer numbers are fixed by the scene files; the ones no scene names stay empty.
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX",      "Ignore Raycast", "",       "Water", "UI", "",
    "",        "InteractableObject", "Character",      "Ground", "Area",
};
}  // namespace

int byName(std::string_view name) {
    // Slots without a name are skipped, so they never match.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (!kNames[i].empty() && kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view name(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return kNames[static_cast<std::size_t>(layer)];
}

}  // namespace boo::layers
