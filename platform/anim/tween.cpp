/*
 * Moves values over time. A factory wraps a getter, a setter and a goal in a channel and hands it
 * to Tweens::add, which keeps the shared state in list_ and returns a Tween that holds it only
 * weakly. The Tweens stage then advances the list once per frame: delay, capture, onStart, eased
 * values, final value, onComplete. Ending a tween only sets its dead flag; the sweep at the end of
 * step() removes it, so callbacks can kill tweens while the list is being walked.
 */
#include "platform/anim/tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

namespace detail {
// The target decides how long the tween lives; the owner is the node by which pauseAll, resumeAll
// and kill find it. They differ for a colour tween, where the target is the view and the owner its
// node.
struct TweenState {
    Ref<Object> target;
    Ref<SceneNode> owner;
    TweenChannel channel;
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    float amplitude = kElasticAmplitude;
    float period = kElasticPeriod;
    // At least 1, or -1 for endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    float delayElapsed = 0;
    // Runs on across plays rather than restarting with each one; advance() derives the play number
    // from it.
    float elapsed = 0;
    bool started = false;
    bool paused = false;
    bool dead = false;

    // A tween without an owner matches no node and is reached only through its handle or
    // killAll().
    bool ownedBy(const SceneNode& n) const { return owner.get() == &n; }
};
}  // namespace detail

using detail::TweenState;

// ---- handle ---------------------------------------------------------------------

Tween& Tween::setEase(Ease e) {
    // Once the state is gone, the setters do nothing and can still be chained. On a running tween
    // the new curve applies from the next frame, which can make the value jump.
    if (auto s = s_.lock()) s->ease = e;
    return *this;
}

Tween& Tween::setEase(Ease e, float amplitude, float period) {
    if (auto s = s_.lock()) {
        s->ease = e;
        s->amplitude = amplitude;
        s->period = period;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // Read only until the tween has started; later changes have no effect.
    if (auto s = s_.lock()) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto s = s_.lock()) {
        // 0 counts as one play and any negative count as endless.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    // A callback set after the start is never called, since the start happens once.
    if (auto s = s_.lock()) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto s = s_.lock()) s->onComplete = std::move(fn);
    return *this;
}

void Tween::kill() {
    // The value stays where the last frame left it and onComplete is not called.
    if (auto s = s_.lock()) s->dead = true;
}

void Tween::pause() {
    // Holds the delay as well, because advance() returns before counting it.
    if (auto s = s_.lock()) s->paused = true;
}

void Tween::resume() {
    if (auto s = s_.lock()) s->paused = false;
}

bool Tween::isActive() const {
    auto s = s_.lock();
    return s && !s->dead && s->target;
}

bool Tween::isPaused() const {
    auto s = s_.lock();
    return s && s->paused;
}

// ---- the system -------------------------------------------------------------------

Tweens::Tweens(Engine& e) : engine_(e) {
    e.addStage(Stage::Tweens, [this] { step(engine_.deltaTime()); });
}

Tweens::~Tweens() = default;

Tween Tweens::add(Object& target, SceneNode* owner, float duration, TweenChannel channel) {
    auto s = std::make_shared<TweenState>();
    s->target = &target;
    s->owner = owner;
    s->channel = std::move(channel);
    s->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    // Nothing runs before the stage's next pass over the tween, so ease, delay and loops chained
    // onto the returned handle are in place when it starts.
    list_.push_back(s);
    return Tween(s);
}

void Tweens::pauseAll(const SceneNode& node) {
    for (auto& s : list_)
        if (s->ownedBy(node)) s->paused = true;
}

// Also wakes tweens that were paused one by one through their handles.
void Tweens::resumeAll(const SceneNode& node) {
    for (auto& s : list_)
        if (s->ownedBy(node)) s->paused = false;
}

// When called from a callback, tweens later in the list are already skipped in the same pass.
void Tweens::kill(const SceneNode& node) {
    for (auto& s : list_)
        if (s->ownedBy(node)) s->dead = true;
}

void Tweens::killAll() {
    for (auto& s : list_) s->dead = true;
}

// Paused and delayed tweens count; ones awaiting the sweep do not.
std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(list_.begin(), list_.end(), [](const auto& s) { return !s->dead && s->target; }));
}

namespace {

// One frame of one tween. Callbacks may create, kill or destroy anything, so the
// target is looked at again after each of them.
void advance(TweenState& s, float dt) {
    if (s.dead || s.paused) return;
    if (!s.target) {
        s.dead = true;
        return;
    }
    if (!s.started) {
        if (s.delayElapsed + dt < s.delay) {
            s.delayElapsed += dt;
            return;
        }
        // Time beyond the delay goes to the first play: delay 1 with 0.75 waited and dt 0.5 starts
        // the tween 0.25 seconds in.
        dt -= s.delay - s.delayElapsed;
        s.delayElapsed = s.delay;
        s.started = true;
        // Done when the delay is over, not at creation, and before onStart runs.
        s.channel.capture();
        if (s.onStart) {
            auto fn = s.onStart;  // the callback may replace itself
            Engine::guarded("tween start", fn);
        }
        // If onStart paused the tween, elapsed is still 0 and it resumes from the very beginning.
        if (s.dead || s.paused) return;
        if (!s.target) {
            s.dead = true;
            return;
        }
    }
    s.elapsed += dt;
    // Plays so far decide the direction; an even count of yoyo plays ends at the start.
    bool endsAtEnd = s.loopType == LoopType::Restart || s.loops < 0 || s.loops % 2 == 1;
    // Kept apart because the play number is found by dividing by the duration. A finite count
    // falls through and finishes in this frame.
    if (s.duration <= 0) {
        if (s.loops < 0) {
            s.channel.finish(true);  // a zero-length endless loop just holds the end
            return;
        }
    } else if (s.loops < 0 || s.elapsed < s.duration * static_cast<float>(s.loops)) {
        // With duration 2 and elapsed 3.5, plays is 1 and u is 0.75. Yoyo runs odd plays
        // backwards, so the curve is read at 0.25 and retraces the way out.
        float plays = std::floor(s.elapsed / s.duration);
        float u = (s.elapsed - plays * s.duration) / s.duration;
        bool backwards = s.loopType == LoopType::Yoyo && std::fmod(plays, 2.0f) >= 1.0f;
        // Folding by two durations, not one, keeps odd plays odd: with duration 2, elapsed 7
        // becomes 3 and the direction stays.
        if (s.loops < 0) s.elapsed = std::fmod(s.elapsed, s.duration * 2);  // keeps float precision
        s.channel.apply(ease(s.ease, backwards ? 1 - u : u, s.amplitude, s.period));
        return;
    }
    s.channel.finish(endsAtEnd);
    // Set before onComplete, so inside the callback isActive() is already false.
    s.dead = true;
    if (s.onComplete) {
        // Copied because the callback may replace onComplete through its handle while it runs.
        auto fn = s.onComplete;
        Engine::guarded("tween complete", fn);
    }
}

}  // namespace

void Tweens::step(float dt) {
    if (dt > 0) {
        // Tweens added by callbacks during this pass wait for the next frame.
        std::size_t n = list_.size();
        for (std::size_t i = 0; i < n && i < list_.size(); ++i) {
            std::shared_ptr<TweenState> s = list_[i];  // the list may grow under us
            advance(*s, dt);
        }
    }
    // Runs at time scale 0 too, so killed tweens leave the list even while game time stands still.
    std::erase_if(list_, [](const auto& s) { return s->dead; });
}

// ---- factories ----------------------------------------------------------------------

namespace tween {

namespace {

Tweens& tweens() { return Engine::current().system<Tweens>(); }

Vec3 mixVec(Vec3 a, Vec3 b, float e) { return lerp(a, b, e); }
float mixFloat(float a, float b, float e) { return lerp(a, b, e); }

Tween nodeTween(SceneNode& n, float duration, TweenChannel ch) { return tweens().add(n, &n, duration, std::move(ch)); }

template <class Get, class Set>
Tween vecTween(SceneNode& n, Vec3 to, float duration, Get get, Set set) {
    return nodeTween(n, duration, makeTweenChannel<Vec3>(get, set, to, mixVec));
}

template <class Get, class Set>
Tween floatTween(SceneNode& n, float to, float duration, Get get, Set set) {
    return nodeTween(n, duration, makeTweenChannel<float>(get, set, to, mixFloat));
}

// Shortest way between two orientations; overshooting eases stop at the ends.
Quat mixQuat(Quat a, Quat b, float e) { return Quat::slerp(a, b, e); }

}  // namespace

Tween move(SceneNode& n, Vec3 to, float d) {
    // The lambdas here and below keep plain pointers. They rely on advance() checking the target
    // before it uses the channel.
    SceneNode* p = &n;
    return vecTween(
        n, to, d, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); });
}

namespace {
// One axis of the world (or local) position, the others left where they are.
Tween axisTween(SceneNode& n, float Vec3::*axis, bool local, float to, float d) {
    SceneNode* p = &n;
    auto get = [p, local] { return local ? p->localPosition() : p->position(); };
    return floatTween(
        n, to, d, [get, axis] { return get().*axis; },
        [p, get, axis, local](float v) {
            // Reads the position afresh and replaces one axis, so moveX and moveY can run on the
            // same node together without undoing each other.
            Vec3 w = get();
            w.*axis = v;
            if (local)
                p->setLocalPosition(w);
            else
                p->setPosition(w);
        });
}
}  // namespace

Tween moveX(SceneNode& n, float x, float d) { return axisTween(n, &Vec3::x, false, x, d); }
Tween moveY(SceneNode& n, float y, float d) { return axisTween(n, &Vec3::y, false, y, d); }
Tween moveZ(SceneNode& n, float z, float d) { return axisTween(n, &Vec3::z, false, z, d); }

Tween moveLocal(SceneNode& n, Vec3 to, float d) {
    SceneNode* p = &n;
    return vecTween(
        n, to, d, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); });
}

Tween moveLocalX(SceneNode& n, float x, float d) { return axisTween(n, &Vec3::x, true, x, d); }
Tween moveLocalY(SceneNode& n, float y, float d) { return axisTween(n, &Vec3::y, true, y, d); }

// The goal is an orientation, not an amount of turning: a three-quarter turn goes a quarter the
// other way, and a full turn shows no motion.
Tween rotate(SceneNode& n, Vec3 euler, float d) {
    SceneNode* p = &n;
    return nodeTween(n, d,
                     makeTweenChannel<Quat>([p] { return p->rotation(); }, [p](Quat q) { p->setRotation(q); },
                                            Quat::euler(euler), mixQuat));
}

Tween rotateLocal(SceneNode& n, Vec3 euler, float d) {
    SceneNode* p = &n;
    return nodeTween(n, d,
                     makeTweenChannel<Quat>([p] { return p->localRotation(); }, [p](Quat q) { p->setLocalRotation(q); },
                                            Quat::euler(euler), mixQuat));
}

Tween scale(SceneNode& n, Vec3 to, float d) {
    SceneNode* p = &n;
    return vecTween(
        n, to, d, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); });
}

Tween scale(SceneNode& n, float uniform, float d) { return scale(n, Vec3{uniform, uniform, uniform}, d); }

Tween scaleXY(SceneNode& n, float xy, float d) {
    SceneNode* p = &n;
    return nodeTween(n, d,
                     makeTweenChannel<Vec2>([p] { return p->localScale().xy(); },
                                            [p](Vec2 v) {
                                                // z is read back at each write, so another tween or
                                                // script may change it meanwhile.
                                                p->setLocalScale({v.x, v.y, p->localScale().z});
                                            },
                                            Vec2{xy, xy}, [](Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }));
}

Tween scaleX(SceneNode& n, float x, float d) {
    SceneNode* p = &n;
    return floatTween(
        n, x, d, [p] { return p->localScale().x; },
        [p](float v) {
            Vec3 s = p->localScale();
            s.x = v;
            p->setLocalScale(s);
        });
}

Tween color(SpriteView& view, Color to, float d) {
    SpriteView* v = &view;
    auto mix = [](Color a, Color b, float e) {
        Color c = Color::lerp(a, b, e);
        // Overshooting eases leave the 0..1 range: from 0 to 1, an eased 1.1 would give a channel
        // of 1.1, cut here to 1.
        return Color{clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
    };
    return tweens().add(view, &view.node(), d,
                        makeTweenChannel<Color>([v] { return v->color; }, [v](Color c) { v->color = c; }, to, mix));
}

Tween value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    // The owner may be a node or a component on one; for any other object the tween has no owning
    // node.
    SceneNode* node = dynamic_cast<SceneNode*>(&owner);
    if (!node)
        if (auto* c = dynamic_cast<Component*>(&owner)) node = &c->node();
    // Without a getter the tween starts from 0; without a setter it only keeps time for its
    // callbacks.
    if (!get) get = [] { return 0.0f; };
    if (!set) set = [](float) {};
    return tweens().add(owner, node, d, makeTweenChannel<float>(std::move(get), std::move(set), to, mixFloat));
}

// These match the owning node alone; tweens on its children carry on.
void pauseAll(const SceneNode& node) { tweens().pauseAll(node); }
void resumeAll(const SceneNode& node) { tweens().resumeAll(node); }
void kill(const SceneNode& node) { tweens().kill(node); }
void killAll() { tweens().killAll(); }

}  // namespace tween
}  // namespace boo
