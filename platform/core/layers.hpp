#pragma once
// Physics layers (32, by index) and layer masks.

#include <cstdint>
#include <string_view>

namespace boo {

struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask all() { return {}; }
    static LayerMask of(int layer) { return {1u << layer}; }
};

namespace layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
constexpr int InteractableObject = 8;

/// Layer index by name, -1 when unknown.
int byName(std::string_view name);
std::string_view name(int layer);
}  // namespace layers

}  // namespace boo
