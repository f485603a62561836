#pragma once
// The one rule every room prop applies before it reacts to a press (lockers,
// curtains, switches, exits, taps, mini-game taps): a press is not the prop's
// while a menu or panel is open, while it lands on or a control is selected, or
// while something else that takes presses is drawn in front of the prop at that
// point: a draggable object (the child is picking that object up) or another prop
// with a touch shape there. Props that hear presses on their own shape and props
// that listen to the touch hub ask the same question here, so one press has one
// front-most winner whoever hears it first.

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
    /// Something else that takes presses is drawn in front of `prop` at this world
    /// point: a draggable object a press there would pick up (the prop's own draggable
    /// parts do not count), or another prop whose touch shape holds the point; or
    /// something other than `prop` is in the finger already.
    static bool draggableInFront(const SceneNode& prop, Vec2 worldPt);
    /// The front-most (layer, order) of the visible sprites that belong to `n` itself,
    /// leaving out draggable objects lying on or in it.
    static DrawKey frontOf(const SceneNode& n);
    /// What of `n` is drawn at a world point: the front-most of its own visible
    /// sprites whose rectangle holds the point, or frontOf(n) where none does (a touch
    /// shape larger than the picture stands for it).
    static DrawKey drawnAt(const SceneNode& n, Vec2 worldPt);
    /// One of `n`'s own visible sprites holds the point (its picture is met, not only
    /// a touch shape or a finger's margin around it).
    static bool pictureHolds(const SceneNode& n, Vec2 worldPt);
    /// How far the point lies from `n`'s own visible pictures (0 inside one); a very
    /// large value when nothing of it is drawn.
    static float pictureDistance(const SceneNode& n, Vec2 worldPt);
    /// Another prop that takes presses holds the point with its touch shape and is
    /// drawn in front of `n` there (a toy just beside a door the finger is on).
    static bool propInFront(const SceneNode& n, Vec2 worldPt);
};

}  // namespace boo
