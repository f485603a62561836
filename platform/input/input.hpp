#pragma once
// Touches, the primary pointer and the back key, as scripts see them this frame.
//
// The binding reports raw finger events as they come; the Input stage turns them
// into this frame's touches. Rules:
//  - touch index 0 is the earliest finger still down; on the desktop the mouse is
//    finger 0;
//  - a finger's began and ended never land in one frame: an end that arrives in the
//    frame of its begin waits for the next frame;
//  - "moved" means the position changed since the last frame, else "stationary";
//  - a cancelled finger ends the primary pointer (pointer up) like a lift.
// The primary pointer is the first finger: down this frame, held, up this frame,
// position. It reads the same for every script all frame long.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace boo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

/// One raw event from a binding, a test or a replay file.
struct InputEvent {
    enum class Kind { Down, Move, Up, Cancel, BackDown, BackUp } kind;
    int finger = 0;
    Vec2 position;  // pixels, origin bottom-left
};

class Input : public System {
public:
    explicit Input(Engine& e);

    // --- fed by bindings, tests and replays -------------------------------------
    void push(InputEvent ev);
    void fingerDown(int finger, Vec2 px) { push({InputEvent::Kind::Down, finger, px}); }
    void fingerMove(int finger, Vec2 px) { push({InputEvent::Kind::Move, finger, px}); }
    void fingerUp(int finger, Vec2 px) { push({InputEvent::Kind::Up, finger, px}); }
    void fingerCancel(int finger) { push({InputEvent::Kind::Cancel, finger, {}}); }
    void backKey(bool down) { push({down ? InputEvent::Kind::BackDown : InputEvent::Kind::BackUp, 0, {}}); }
    /// Every event pushed is handed to this first (the session recorder).
    std::function<void(const InputEvent&)> onPushed;

    // --- read by scripts -------------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch touch(int i) const { return i >= 0 && i < touchCount() ? touches_[static_cast<std::size_t>(i)] : Touch{}; }
    bool multiTouchEnabled() const { return multiTouch_; }
    /// With multi-touch off only the first finger is reported at all.
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }

    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    /// Pixels, origin bottom-left, z = 0; the last known position when nothing touches.
    Vec3 pointerPosition() const { return {pointer_.x, pointer_.y, 0}; }

    bool backDown() const { return backDown_; }
    bool backHeld() const { return backHeld_ && !backTaken_; }
    bool backUp() const { return backUp_; }
    /// Something in front of the scene (an advert) used this press of the back key:
    /// scripts see neither its going down nor its hold nor its release.
    void consumeBack() {
        if (!backHeld_) return;
        backDown_ = false;
        backTaken_ = true;
    }

    /// Events that wait for a later frame.
    std::size_t queuedEvents() const { return queue_.size(); }

    /// Builds this frame's state from the queued events (the Input stage).
    void beginFrame();

private:
    struct Finger {
        int id;
        Vec2 pos;
        Vec2 lastFramePos;
        bool beganThisFrame = false;
        bool endedThisFrame = false;
        bool canceled = false;
    };
    std::deque<InputEvent> queue_;
    std::vector<Finger> fingers_;  // in order of touching down
    std::vector<Touch> touches_;
    bool multiTouch_ = true;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    int primaryId_ = -1;
    Vec2 pointer_;
    bool backDown_ = false, backHeld_ = false, backUp_ = false, backTaken_ = false;
};

}  // namespace boo
