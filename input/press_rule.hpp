#pragma once
// The one rule every room prop applies before it reacts to a press (lockers,
// curtains, switches, exits, taps, mini-game taps): a press is not the prop's
// while a menu or panel is open, while it lands on or a control is selected, or
// while a draggable object is drawn in front of the prop at that point (the child
// is picking that object up). Props that hear presses on their own shape and props
// that listen to the touch hub ask the same question here.

#include "platform/core/math.hpp"

namespace boo {

class SceneNode;

struct DrawKey {
    int layer = -1;  // sorting layer index; -1 when nothing is drawn
    int order = 0;
    auto operator<=>(const DrawKey&) const = default;
};

class PressRule {
public:
    /// The press at this screen point (pixels, bottom-left origin) may go to `prop`.
    static bool allows(const SceneNode& prop, Vec2 screenPx);
    /// The same at the first finger's current position.
    static bool allowsAtPointer(const SceneNode& prop);

    /// False while world input is suspended (`GameManager.ForUI`), the point is over
    /// an on-screen control or a control is selected.
    static bool worldInputOpen(Vec2 screenPx);
    /// A draggable object that a press at this world point would pick up is drawn in
    /// front of `prop` (the prop's own draggable parts do not count), or something
    /// other than `prop` is in the finger already.
    static bool draggableInFront(const SceneNode& prop, Vec2 worldPt);
    /// The front-most (layer, order) of the visible sprites that belong to `n` itself,
    /// leaving out draggable objects lying on or in it.
    static DrawKey frontOf(const SceneNode& n);
};

}  // namespace boo
