#pragma once
// What the kitchen machines need of the locker that shuts them (the juicer's cap,
// the oven's door): its state, a way to set it as the locker's own state property
// does (which locks or unlocks what lies inside), and its taps switched off while
// the machine runs (the locker script's enabled flag).
//
// The machines name the lid's node in scene data; this is the one place that knows
// how to speak to the locker on it. A lid node without a locker is read and set
// through its two pictures, children named "Open" and "Closed".

#include "platform/core/component.hpp"

namespace boo {

class SceneNode;

/// The locker's state values.
enum class LidState : int { mid = 0, open = 1, close = 2 };

/// A locker that speaks for itself.
class LidControl {
public:
    virtual ~LidControl() = default;
    virtual LidState lidState() const = 0;
    /// Sets the state as the locker's state property does, with its open/close steps.
    virtual void setLidState(LidState s) = 0;
};

namespace machine_lid {

/// The locker script on the lid's node: one implementing LidControl, else the
/// room's LockerObject; null when there is none.
Script* lockerOn(const SceneNode* lid);
/// The lid's state; open when there is no lid at all.
LidState state(const SceneNode* lid);
void setState(SceneNode* lid, LidState s);
/// Switches the locker's own tap handling (its script) on or off.
void setTapsEnabled(SceneNode* lid, bool on);

}  // namespace machine_lid
}  // namespace boo
