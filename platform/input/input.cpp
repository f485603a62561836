#include "platform/input/input.hpp"

#include <algorithm>

namespace boo {

Input::Input(Engine& e) {
    e.addStage(Stage::Input, [this] { beginFrame(); });
}

void Input::push(InputEvent ev) {
    if (onPushed) onPushed(ev);
    queue_.push_back(ev);
}

void Input::beginFrame() {
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.endedThisFrame; });
    for (auto& f : fingers_) {
        f.lastFramePos = f.pos;
        f.beganThisFrame = false;
    }
    backDown_ = backUp_ = false;

    // Take events in order. A finger's end that arrives in the frame of its begin
    // (a quick tap) waits for the next frame, and with it every later event.
    std::deque<InputEvent> later;
    std::vector<int> held;  // fingers whose events wait
    bool backChanged = false;
    while (!queue_.empty()) {
        InputEvent ev = queue_.front();
        queue_.pop_front();
        auto isHeld = [&](int id) { return std::find(held.begin(), held.end(), id) != held.end(); };
        // Downs that pile up with no lift between them would each make a touch that
        // ends at once: the latest one stands for them all.
        auto deferDown = [&](const InputEvent& d) {
            auto last = std::find_if(later.rbegin(), later.rend(), [&](const InputEvent& e) {
                return e.finger == d.finger && e.kind != InputEvent::Kind::BackDown &&
                       e.kind != InputEvent::Kind::BackUp;
            });
            if (last != later.rend() && last->kind == InputEvent::Kind::Down)
                *last = d;
            else
                later.push_back(d);
        };
        auto find = [&](int id) {
            return std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
        };
        switch (ev.kind) {
            case InputEvent::Kind::BackDown:
            case InputEvent::Kind::BackUp:
                if (backChanged) {  // one change of the key per frame
                    later.push_back(ev);
                    break;
                }
                backChanged = true;
                if (ev.kind == InputEvent::Kind::BackDown && !backHeld_) backDown_ = backHeld_ = true;
                if (ev.kind == InputEvent::Kind::BackUp && backHeld_) {
                    backHeld_ = false;
                    backUp_ = !backTaken_;
                    backTaken_ = false;
                }
                break;
            default: {
                if (isHeld(ev.finger)) {
                    if (ev.kind == InputEvent::Kind::Down)
                        deferDown(ev);
                    else
                        later.push_back(ev);
                    break;
                }
                auto it = find(ev.finger);
                if (ev.kind == InputEvent::Kind::Down) {
                    if (it != fingers_.end()) {
                        // The same finger id is still down or ends this frame. A
                        // binding that lost the lift (focus changes, odd drivers) must
                        // not leave the finger down for ever: its old touch ends here,
                        // as a lift where it was last seen, unless it only began this
                        // frame (then it ends next frame). The new press starts after.
                        if (!it->beganThisFrame && !it->endedThisFrame) {
                            it->endedThisFrame = true;
                            it->canceled = false;
                        }
                        deferDown(ev);
                        held.push_back(ev.finger);
                        break;
                    }
                    Finger f{ev.finger, ev.position, ev.position, true, false, false};
                    fingers_.push_back(f);
                } else if (it == fingers_.end() || it->endedThisFrame) {
                    // Moves or ends of a finger we never saw go down are dropped.
                    if (it != fingers_.end()) {
                        later.push_back(ev);
                        held.push_back(ev.finger);
                    }
                } else if (ev.kind == InputEvent::Kind::Move) {
                    it->pos = ev.position;
                } else {  // Up or Cancel
                    if (it->beganThisFrame) {
                        later.push_back(ev);
                        held.push_back(ev.finger);
                        break;
                    }
                    if (ev.kind == InputEvent::Kind::Up) it->pos = ev.position;
                    it->endedThisFrame = true;
                    it->canceled = ev.kind == InputEvent::Kind::Cancel;
                }
                break;
            }
        }
    }
    queue_ = std::move(later);

    // Touches in the order the fingers went down.
    touches_.clear();
    for (auto& f : fingers_) {
        if (!multiTouch_ && !touches_.empty()) break;
        TouchPhase ph = f.beganThisFrame          ? TouchPhase::Began
                        : f.endedThisFrame        ? (f.canceled ? TouchPhase::Canceled : TouchPhase::Ended)
                        : f.pos == f.lastFramePos ? TouchPhase::Stationary
                                                  : TouchPhase::Moved;
        touches_.push_back({f.id, f.pos, ph});
    }

    // The primary pointer is the earliest finger; a new primary starts only when
    // no finger was down.
    pointerDown_ = pointerUp_ = false;
    if (primaryId_ >= 0) {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == primaryId_; });
        if (it == fingers_.end()) {
            primaryId_ = -1;
            pointerHeld_ = false;
        } else {
            pointer_ = it->pos;
            if (it->endedThisFrame) {
                pointerUp_ = true;
                pointerHeld_ = false;
                primaryId_ = -1;
            }
        }
    }
    if (primaryId_ < 0 && !pointerUp_) {
        for (auto& f : fingers_) {
            if (f.beganThisFrame && !f.endedThisFrame) {
                bool othersDown = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& g) {
                    return g.id != f.id && !g.beganThisFrame && !g.endedThisFrame;
                });
                if (othersDown) continue;
                primaryId_ = f.id;
                pointer_ = f.pos;
                pointerDown_ = pointerHeld_ = true;
                break;
            }
        }
    }
}

}  // namespace boo
