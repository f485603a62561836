#pragma once
// The animation state machine of a node: a list of clips, each a state named after
// its clip. The first clip is the default state, played when the node first comes
// to life and again from its start every time the node is switched off and on.
// Runs on game time in Stage::Animation.
//
// The rewind to the default state happens when the node goes out, never when it
// comes back: a script that plays a state in its own activation step (a character
// sitting down again after a cupboard was closed and opened) keeps that state,
// whatever the order of the components on the node.
//
//  - play(name) switches to a state from its beginning; asking for the state that is
//    already playing changes nothing (restart() starts it over);
//  - a non-looping clip holds its last pose at its end, or goes on to its `next` state;
//  - each event fires once whenever the playhead passes its time, loop wraps included;
//  - switching the component off (enabled flag) freezes the pose; on, it resumes.
//  - a remembered room keeps the state it rests in: a state on its way to a next
//    one is kept as that next one, a held last pose comes back held, without events.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/remember.hpp"

namespace boo {

class AnimationPlayer : public Component, public Remembers {
public:
    /// The states, in order; clips[0] is the default. Set by scene data.
    std::vector<AnimationClip> clips;

    /// Switches to `state`; unknown names are logged and ignored.
    void play(const std::string& state);
    /// Plays the current state again from its beginning.
    void restart();
    /// Name of the state playing, "" when the player has no clips.
    const std::string& currentState() const;
    /// Seconds into the current state.
    float time() const { return time_; }
    /// A non-looping state has reached its end (and has no next state).
    bool finished() const { return finished_; }
    const AnimationClip* clip(std::string_view name) const;

    /// One step of the playhead; the Animation stage calls it.
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void remember(StateWriter& out) const override;
    void recall(const StateReader& in) override;

private:
    int index() const;
    void begin(int index);
    void sample(const AnimationClip& c, float t);
    void fire(const AnimationClip& c, float from, float to, bool includeFrom);
    SceneNode* targetOf(std::size_t track);

    int current_ = -1;
    float time_ = 0;
    bool fresh_ = true;  // events at the very start still due
    bool finished_ = false;
    unsigned serial_ = 0;  // bumped by every change of state, to notice one made by an event
    std::vector<Ref<SceneNode>> targets_;
    std::set<std::string> warned_;
};

}  // namespace boo
