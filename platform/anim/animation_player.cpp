/*
 * Plays one of a node's clips at a time and writes its values onto the node and its children. Each
 * advance moves the time, samples the tracks, then fires the events the step passed, so called
 * operations see the new pose. Sampling and events can run scripts that switch the state or
 * disable the player. Every state start therefore raises serial_, and advance, sample and fire
 * compare it with the value they began with and stop when it differs.
 */
#include "platform/anim/animation_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animators.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

namespace {
// At most this many whole passes of a looping clip are played out in one frame.
constexpr int kMaxWraps = 64;
}  // namespace

// The first clip of that name wins. The pointer leads into clips and lasts only until that list
// changes.
const AnimationClip* AnimationPlayer::clip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

int AnimationPlayer::index() const {
    if (current_ >= 0 && current_ < static_cast<int>(clips.size())) return current_;
    return clips.empty() ? -1 : 0;  // clips given after activation: the default state
}

const std::string& AnimationPlayer::currentState() const {
    static const std::string none;
    int i = index();
    return i >= 0 ? clips[static_cast<std::size_t>(i)].name : none;
}

// Asking for the current state changes nothing, even if it has finished; restart() is the way to
// run it again. An unknown name keeps the current state and logs a warning.
void AnimationPlayer::play(const std::string& state) {
    if (state == currentState() && !state.empty()) return;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == state) {
            begin(static_cast<int>(i));
            return;
        }
    logWarn("{} has no animation state '{}'", node().path(), state);
}

// A one-shot "Opening" with next "Open" is saved as "Open". Only one step is followed, and a next
// that names no clip leaves the state itself to be saved.
void AnimationPlayer::remember(StateWriter& out) const {
    int i = index();
    if (i < 0) return;
    const AnimationClip* c = &clips[static_cast<std::size_t>(i)];
    // Where a one-shot is heading, not a moment of it.
    if (!c->loop && !c->next.empty())
        if (const AnimationClip* n = clip(c->next)) c = n;
    if (c == &clips.front()) return;  // the default: what a fresh room shows anyway
    out.set("state", c->name);
}

void AnimationPlayer::recall(const StateReader& in) {
    std::string state = in.get("state", "");
    const AnimationClip* c = clip(state);
    if (!c) return;  // a state this look no longer has: the default stays
    play(state);
    // Looping clips and those with a next state simply run from their start, as play() left them.
    if (!c->loop && c->next.empty()) {
        // Straight to its held last pose; its events belonged to the moment it played.
        time_ = c->length;
        fresh_ = false;
        finished_ = true;
        sample(*c, time_);
    }
}

void AnimationPlayer::restart() {
    if (int i = index(); i >= 0) begin(i);
}

// Sets no pose; that waits for the next advance, where fresh_ lets events at time 0 fire. Raising
// serial_ even for the same index makes a restart visible to calls still running. The cached
// targets are indexed by the old clip's tracks, so they must go.
void AnimationPlayer::begin(int index) {
    current_ = index;
    time_ = 0;
    fresh_ = true;
    finished_ = false;
    ++serial_;
    targets_.clear();
}

// A state chosen by play() before this point is kept.
void AnimationPlayer::awake() {
    if (current_ < 0 && !clips.empty()) begin(0);
}

void AnimationPlayer::onEnable() { Engine::current().system<Animators>().add(this); }

void AnimationPlayer::onDisable() {
    if (Animators* a = Animators::find()) a->remove(this);
    // The node went out (the flag is still on): it comes back in its default state.
    if (enabled()) {
        if (clips.empty())
            current_ = -1;
        else
            begin(0);
    }
}

// Needs current_ to be a valid index. Found nodes are cached per track; an empty Ref is looked up
// again on each call, so a child added later is still picked up.
SceneNode* AnimationPlayer::targetOf(std::size_t track) {
    const AnimationClip& c = clips[static_cast<std::size_t>(current_)];
    if (c.tracks[track].target.empty()) return &node();  // the player's own node
    if (targets_.size() != c.tracks.size()) targets_.assign(c.tracks.size(), Ref<SceneNode>());
    Ref<SceneNode>& r = targets_[track];
    if (!r) r = node().findChild(c.tracks[track].target);
    return r.get();
}

namespace {

struct Mixed {
    float v[4] = {0, 0, 0, 0};
    const AnimKey* step = nullptr;  // the key in force, for step properties
};

// Finds the first key later than t and mixes it with the one before: values 0 at t 0 and 1.5 at t
// 1 give 0.75 at t 0.5. Outside the keys both ends are the same key, so the span is 0 and the
// first or last value holds.
Mixed evaluate(const AnimTrack& tr, float t) {
    Mixed m;
    const auto& keys = tr.keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.t; });
    const AnimKey& k1 = after == keys.end() ? keys.back() : *after;
    const AnimKey& k0 = after == keys.begin() ? keys.front() : *(after - 1);
    m.step = &k0;
    float span = k1.t - k0.t;
    float u = span > 0 ? std::clamp((t - k0.t) / span, 0.0f, 1.0f) : 0.0f;
    for (int i = 0; i < tr.count; ++i) m.v[i] = lerp(k0.v[i], k1.v[i], u);
    return m;
}

}  // namespace

void AnimationPlayer::sample(const AnimationClip& c, float t) {
    unsigned serial = serial_;
    // Tracks apply in list order, so a later one wins where two set the same thing. A track whose
    // target is not found is skipped.
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const AnimTrack& tr = c.tracks[i];
        if (tr.keys.empty()) continue;
        SceneNode* n = targetOf(i);
        if (!n || !n->alive()) continue;
        Mixed m = evaluate(tr, t);
        switch (tr.property) {
            case AnimProperty::Position: {
                // Starts from the present position so that two-component keys leave z alone.
                Vec3 p = n->position();
                p.x = m.v[0];
                p.y = m.v[1];
                if (tr.count == 3) p.z = m.v[2];
                n->setPosition(p);
                break;
            }
            case AnimProperty::LocalPosition: {
                Vec3 p = n->localPosition();
                p.x = m.v[0];
                p.y = m.v[1];
                if (tr.count == 3) p.z = m.v[2];
                n->setLocalPosition(p);
                break;
            }
            case AnimProperty::Rotation:
                if (tr.count == 1 && n->localRotation().x == 0 && n->localRotation().y == 0) {
                    // Turning about z alone, as nearly every 2D prop does: the angles about x
                    // and y are zero, so there is nothing to read back (the same rotation as
                    // the general way, without its inverse trigonometry).
                    n->setLocalRotation(Quat::axisAngle({0, 0, 1}, m.v[0]));
                } else if (tr.count == 1) {
                    Vec3 e = n->localEulerAngles();
                    e.z = m.v[0];
                    n->setLocalEulerAngles(e);
                } else {
                    n->setLocalEulerAngles({m.v[0], m.v[1], m.v[2]});
                }
                break;
            case AnimProperty::Scale: {
                Vec3 s = n->localScale();
                s.x = m.v[0];
                s.y = m.v[1];
                if (tr.count == 3) s.z = m.v[2];
                n->setLocalScale(s);
                break;
            }
            case AnimProperty::Color:
                if (auto* sv = n->getComponent<SpriteView>()) sv->color = {m.v[0], m.v[1], m.v[2], m.v[3]};
                break;
            case AnimProperty::Sprite:
                if (auto* sv = n->getComponent<SpriteView>()) sv->sprite = m.step->sprite;
                break;
            case AnimProperty::Active:
                if (n->activeSelf() != m.step->on) {
                    n->setActive(m.step->on);
                    // Switching nodes runs their scripts, which may switch this player.
                    if (serial_ != serial || !isActiveAndEnabled()) return;
                }
                break;
        }
    }
}

// Covers times after from up to and including to, and from itself only if includeFrom is set. With
// steps 0 to 0.5 and 0.5 to 1, an event at 0.5 fires in the first step and not again in the
// second.
void AnimationPlayer::fire(const AnimationClip& c, float from, float to, bool includeFrom) {
    unsigned serial = serial_;
    std::size_t count = clips.size();
    SceneNode& n = node();
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const AnimEvent& ev = c.events[i];
        if (ev.t > to) break;
        if (ev.t < from || (ev.t == from && !includeFrom)) continue;
        std::string fn = ev.function;  // the call may change the clips
        // The set limits the warning to once per name for this player.
        if (!Registry::instance().callOnNode(n, fn, ev.arg) && warned_.insert(fn).second)
            logWarn("animation event '{}' of {} found no operation on the node", fn, n.path());
        if (!alive() || serial_ != serial || clips.size() != count || !isActiveAndEnabled()) return;
    }
}

void AnimationPlayer::advance(float dt) {
    if (index() < 0) return;
    if (index() != current_) begin(0);
    // Written as a negation so that a NaN dt is turned away too. A dt of 0 goes on and can show
    // the first pose.
    if (finished_ || !(dt >= 0)) return;
    unsigned serial = serial_;
    std::size_t idx = static_cast<std::size_t>(current_);
    float from = time_, len = clips[idx].length;
    bool first = fresh_;
    fresh_ = false;
    auto same = [&] { return alive() && serial_ == serial && isActiveAndEnabled() && idx < clips.size(); };

    if (clips[idx].loop && len > 0) {
        float t = from + dt;
        int wraps = t >= len ? static_cast<int>(std::floor(t / len)) : 0;
        // Length 1, time 0.75 and dt 1.5 give t 2.25, so 2 wraps and a new time of 0.25. Events
        // then fire from 0.75 to 1, once over the whole clip, and from 0 to 0.25.
        time_ = wraps ? std::fmod(t, len) : t;
        sample(clips[idx], time_);
        if (!same()) return;
        if (wraps == 0) {
            fire(clips[idx], from, t, first);
            return;
        }
        fire(clips[idx], from, len, first);
        for (int w = 1; w < std::min(wraps, kMaxWraps) && same(); ++w) fire(clips[idx], 0, len, true);
        if (same()) fire(clips[idx], 0, time_, true);
        return;
    }

    float t = std::min(from + dt, len);
    time_ = t;
    sample(clips[idx], t);
    if (!same()) return;
    fire(clips[idx], from, t, first);
    // An event that switched the state takes precedence over next. Time left past the end is not
    // carried over; the next state starts at 0.
    if (!same() || from + dt < len) return;
    finished_ = true;
    const std::string next = clips[idx].next;
    if (next.empty()) return;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == next) {
            begin(static_cast<int>(i));
            return;
        }
    // The prefix keeps state names apart from the event names held in the same set.
    if (warned_.insert("next:" + next).second)
        logWarn("{}: animation state '{}' names a missing next state '{}'", node().path(), clips[idx].name, next);
}

}  // namespace boo
