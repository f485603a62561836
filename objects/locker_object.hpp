#pragma once
// A container that opens and closes with a tap: a cupboard or wardrobe door that
// swings about its hinge (angle-based), or a fridge door, drawer, oven door, juicer
// cap or chest lid drawn as an open and a closed picture (image-based). While it
// is closed the objects in its placing areas cannot be picked up and the areas
// take no drops; with `isToHideAlsoWhenClosed` they are hidden too.
//
// Machines drive a locker from code: set `isWorkingIndependently` false in the
// scene (the locker then ignores taps) and write the state,
//     cap->CurrentState(lockerState::close);   // or the Open / Close operations
// No sound plays for such a write unless the finger went down in that frame.
// `contentsLocked()` tells whether what lies inside is shut in right now.
//
// Two doors in front of the same shelves are a pair (`pairedLocker` on each): a
// tap on either door swings both, so nothing behind a still-closed door is ever
// free to take.

#include <vector>

#include "objects/container.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/math.hpp"
#include "platform/core/remember.hpp"
#include "platform/core/task.hpp"
#include "platform/render/bounds.hpp"

namespace boo {

class CollisionShape;
class SceneNode;

enum class lockerState { mid = 0, open = 1, close = 2 };

class LockerObject;

struct LockerObjectDef {
    /// The door's y angle when open. Keep it well past 90 so an open door never turns
    /// edge-on (a door seen edge-on cannot be tapped shut).
    float rotationAngleY = 150;
    /// The other door of a two-door cupboard; it follows every tap on this one.
    Ref<LockerObject> pairedLocker;
    bool isWorkingIndependently = true;
    bool isColliderBased = false;
};

class LockerObject : public ContentsContainer, public Remembers {
public:
    const LockerObjectDef& def() const { return def_; }
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kUnlockDelay = 0.1f;

    // Scene data.
    std::vector<Ref<CollisionShape>> arrayOfAreaUnderConsidration;
    bool isToHideAlsoWhenClosed = false;
    bool isAngleBased = true;
    Ref<SceneNode> OpenStateImage;
    Ref<SceneNode> CloseStateImage;
    const SoundClip* openingSound = nullptr;
    const SoundClip* closingSound = nullptr;

    // Working state.
    lockerState currentState = lockerState::close;
    /// A door is turning: taps are ignored meanwhile.
    bool stop = false;

    lockerState CurrentState() const { return currentState; }
    /// Stores the state and opens or closes the locker (mid only stores it).
    void CurrentState(lockerState s);
    void Open() { CurrentState(lockerState::open); }
    void Close() { CurrentState(lockerState::close); }

    void OpenTheLocker();
    void CloseTheLocker();
    void LockObjects();

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void OnTouchBegin(Vec3 screen);
    void OnTouchEnded();

    /// Open or shut, as the last tap asked (a door still swinging counts as there).
    void remember(StateWriter& out) const override;
    void recall(const StateReader& in) override;

private:
    friend struct DefAccess;
    LockerObjectDef def_;
    void UnlockObjects();
    void setState(lockerState s, bool withSound);
    void turnTo(float y, bool unlockAtEnd);
    DelayedTask unlockSoon(unsigned serial);
    /// The tap region of the picture shown for a state (image-based).
    Bounds regionOf(lockerState s);
    bool playSounds() const;

    bool started_ = false;
    bool listening_ = false;
    bool quiet_ = false;  // a write that must not sound (a follower, the first frame)
    unsigned serial_ = 0;
    Tween turn_;
    float defaultRotationY = 0;
    Bounds openStateBound;
    Bounds closeStateBound;
    bool recalledOpen_ = false;
};

}  // namespace boo
