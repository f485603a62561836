#pragma once
// Small questions the room's tap-driven props ask about a point of the room.

#include "platform/core/math.hpp"
#include "platform/render/bounds.hpp"

namespace boo {

class SceneNode;

namespace roomtaps {

/// A character (a node tagged "Character", or a part of one) has a shape at this world point.
bool characterAt(Vec2 world);
/// A visible sprite of `n` or of its children, as drawn now, contains the point.
bool spritesContain(const SceneNode& n, Vec2 world);
/// The box around the visible sprites of `n` and its children as drawn now (a zero box
/// at the node when nothing shows).
Bounds spriteBounds(const SceneNode& n);

}  // namespace roomtaps
}  // namespace boo
