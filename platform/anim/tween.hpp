#pragma once
// Tweens: animated changes of a value over seconds of game time.
//
//   tween::move(node, {1, 2, 0}, 0.25f).onComplete([this] { settle(); });
//   tween::scale(pop, 0.0f, 1.4f).setEase(Ease::InBounce).setDelay(1);
//
// The rules the game relies on:
//  - the end value is fixed at creation; the start value is read when the tween
//    starts, after its delay (onStart runs then, just before the first change);
//  - every tween is advanced once per frame in the Tweens stage, in creation order,
//    so of two tweens on the same value the later-created one wins each frame;
//    a tween made while that stage runs (in a callback) first moves next frame;
//  - on completion the exact final value is set, then onComplete runs;
//  - a tween to the current value still lasts its duration (a pause);
//  - tweens run on inactive nodes too; a tween whose target is destroyed dies
//    silently, without callbacks; a duration of 0 completes on its first update;
//  - game time only: at time scale 0 nothing moves, starts or completes.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/ease.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;
class SpriteView;

enum class LoopType { Restart, Yoyo };

/// How a tween reads and writes its value. `capture` reads the start value,
/// `apply(e)` sets the value at eased progress e, `finish(atEnd)` sets the exact
/// end value (or, after an even number of yoyo plays, the exact start value).
struct TweenChannel {
    std::function<void()> capture;
    std::function<void(float)> apply;
    std::function<void(bool atEnd)> finish;
};

/// A channel between a start read by `get` and a fixed `end`, mixed by `mix(a, b, e)`.
template <class T, class Get, class Set, class Mix>
TweenChannel makeTweenChannel(Get get, Set set, T end, Mix mix) {
    auto start = std::make_shared<T>(end);
    return {[start, get] { *start = get(); }, [start, set, end, mix](float e) { set(mix(*start, end, e)); },
            [start, set, end](bool atEnd) { set(atEnd ? end : *start); }};
}

namespace detail {
struct TweenState;
}

/// A handle on a running tween. Cheap to copy; every call on a finished or killed
/// tween does nothing.
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease e);
    /// Elastic curves use amplitude and period; the others ignore them.
    Tween& setEase(Ease e, float amplitude, float period);
    Tween& setDelay(float seconds);
    /// Plays `count` times in all (-1: forever). Yoyo plays every second time backwards.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    Tween& onStart(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    /// Ends the tween where it is, without its completion.
    void kill();
    void pause();
    void resume();
    /// Not completed, not killed, and its target still exists.
    bool isActive() const;
    bool isPaused() const;

private:
    friend class Tweens;
    explicit Tween(std::weak_ptr<detail::TweenState> s) : s_(std::move(s)) {}
    std::weak_ptr<detail::TweenState> s_;
};

/// The engine's tweens (engine.system<Tweens>()), advanced in Stage::Tweens.
class Tweens : public System {
public:
    explicit Tweens(Engine& e);
    ~Tweens() override;

    /// A tween of anything. `target` decides its life (it dies with it); `owner` is
    /// the node whose pause and kill calls reach it (null: none).
    Tween add(Object& target, SceneNode* owner, float duration, TweenChannel channel);

    /// Pauses every tween of the node: tweens of the node itself and of its components.
    void pauseAll(const SceneNode& node);
    void resumeAll(const SceneNode& node);
    /// Kills every tween of the node; completions do not run.
    void kill(const SceneNode& node);
    /// Kills every tween; completions do not run.
    void killAll();
    /// Tweens not yet completed or killed (paused ones included).
    std::size_t activeCount() const;

private:
    void step(float dt);
    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenState>> list_;
};

namespace tween {

// World position, whole or one axis.
Tween move(SceneNode& node, Vec3 to, float duration);
Tween moveX(SceneNode& node, float x, float duration);
Tween moveY(SceneNode& node, float y, float duration);
Tween moveZ(SceneNode& node, float z, float duration);
// Local position, whole or one axis.
Tween moveLocal(SceneNode& node, Vec3 to, float duration);
Tween moveLocalX(SceneNode& node, float x, float duration);
Tween moveLocalY(SceneNode& node, float y, float duration);
/// World rotation to Euler angles in degrees, turning the shortest way.
Tween rotate(SceneNode& node, Vec3 euler, float duration);
/// Local rotation to Euler angles in degrees, turning the shortest way.
Tween rotateLocal(SceneNode& node, Vec3 euler, float duration);
// Local scale: all three axes, uniform, x and y only (z kept), x only.
Tween scale(SceneNode& node, Vec3 to, float duration);
Tween scale(SceneNode& node, float uniform, float duration);
Tween scaleXY(SceneNode& node, float xy, float duration);
Tween scaleX(SceneNode& node, float x, float duration);
/// A SpriteView's colour, alpha included.
Tween color(SpriteView& view, Color to, float duration);
/// Any float through a getter and setter (a UiImage's fill amount); the tween lives
/// as long as `owner` does and belongs to its node for pauses and kills.
Tween value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);

void pauseAll(const SceneNode& node);
void resumeAll(const SceneNode& node);
void kill(const SceneNode& node);
void killAll();

}  // namespace tween
}  // namespace boo
