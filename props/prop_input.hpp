#pragma once
// What the props that read the pointer themselves share: where the first finger
// went down or up this frame, in the world, and whether that press is theirs under
// the room's press rule.

#include <optional>

#include "platform/core/math.hpp"

namespace boo {

class SceneNode;

namespace prop_input {

/// World point (z = 0) of the first finger if it went down this frame.
std::optional<Vec3> pressedAt();
/// World point (z = 0) of the first finger if it lifted this frame.
std::optional<Vec3> liftedAt();
/// The first finger went down this frame, and the press rule gives the press to `prop`.
/// Returns the world point (z = 0) of the press.
std::optional<Vec3> pressedOn(const SceneNode& prop);

}  // namespace prop_input
}  // namespace boo
