#pragma once
// An on/off prop: a lamp, a radio, a shower. A tap on its box flips a set of nodes
// (the glow, the lit shade), or starts and stops particle effects with a sound, or
// fires a one-shot burst. It reads the pointer itself, so it asks the room's press
// rule whether a press is its own, and holds the camera while the finger is down.
// It remembers its state while hidden and plays it again when shown.

#include <string>
#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/remember.hpp"
#include "platform/core/task.hpp"

namespace boo {

class SceneNode;

struct SwitcherObjectDef {
    std::vector<Ref<SceneNode>> arrayOfToTurnOn;
    bool isAlreadyOn = false;
};

class SwitcherObject : public Script, public Remembers {
public:
    const SwitcherObjectDef& def() const { return def_; }
    bool isParticleSystemBased = false;
    std::vector<Ref<ParticleEffect>> arrayOfParticleSystems;
    bool isParticleLoopBased = true;
    const SoundClip* tappingSound = nullptr;
    /// True while off: the next tap switches on.
    bool touchCount = true;
    bool isTapped = false;

    SwitcherObject() { wantsUpdate(); }
    void start() override;
    void update() override;
    void onEnable() override;

    /// The tap test and the toggle, for a press at world point `loc`.
    void Tapped(Vec3 loc);
    /// The toggle without the tap test (bound to controls or animation events).
    void CustomCallFromOthers();

    bool isOn() const { return !touchCount; }
    /// What is wrong with the scene data, or "" (a one-shot burst with no effect to time it).
    std::string dataFault() const;

    /// On or off (a one-shot burst has no state to keep).
    void remember(StateWriter& out) const override;
    void recall(const StateReader& in) override;

private:
    friend struct DefAccess;
    SwitcherObjectDef def_;
    void toggle();
    SoundChannel* channel();
    void stopSound();
    DelayedTask endBurst(float seconds);
    Ref<SoundChannel> audioSourceObject;
    /// Put back as the room was left, once start has set the scene's state.
    void applyRecalled();
    int recalledOn_ = -1;  // -1 nothing recalled
};

}  // namespace boo
