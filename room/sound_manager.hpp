#pragma once
// The scene's one sound manager: one-shot effects on the effect channel and eight
// independent loop channels, each carrying at most one repeating sound.

#include <cstdint>
#include <vector>

#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

/// The manager's named clips, as the scene names them.
struct SoundManagerDef {
    const SoundClip* buttonClick = nullptr;
    const SoundClip* SelectClick = nullptr;
    const SoundClip* hitPSEffect = nullptr;
    const SoundClip* ThinkSoundEffect = nullptr;
    const SoundClip* PlayGamesound = nullptr;
    const SoundClip* PlacementSound = nullptr;
    const SoundClip* ThingTapSound = nullptr;
    const SoundClip* NormalButtonSound = nullptr;
    const SoundClip* CranepickandDropSound = nullptr;
    const SoundClip* ParticleSoundAftertask = nullptr;
    const SoundClip* CharacterScreenInSound = nullptr;
    const SoundClip* CharacterScreenOutSound = nullptr;
    const SoundClip* ArrowSound = nullptr;
    const SoundClip* CandleOn = nullptr;
    const SoundClip* CandleOf = nullptr;
    const SoundClip* winSound = nullptr;
    const SoundClip* lossSound = nullptr;
    std::vector<const SoundClip*> arrayOfCheerUps;
    const SoundClip* LetsPlay = nullptr;
    const SoundClip* FireSound = nullptr;
    const SoundClip* Sitar = nullptr;
    const SoundClip* Drum = nullptr;
    const SoundClip* clockS = nullptr;
    const SoundClip* WashingmachineSound = nullptr;
};

class SoundManager : public Script {
public:
    static Ref<SoundManager>& instance() { return gameState().slot<Ref<SoundManager>>(); }

    // Channels.
    Ref<SoundChannel> effectSource;
    Ref<SoundChannel> loopSource;
    Ref<SoundChannel> OtherloopSource;
    Ref<SoundChannel> batOtherloopSource;
    Ref<SoundChannel> fireOtherloopSource;
    Ref<SoundChannel> owlOtherloopSource;
    Ref<SoundChannel> windOtherloopSource;
    Ref<SoundChannel> tvOtherloopSource;
    Ref<SoundChannel> CreepyHandOtherloopSource;

    const SoundManagerDef& def() const { return def_; }

    void awake() override;

    void PlayEffect(const SoundClip* clip);
    void PlayCherUp();
    void PlayLoop(const SoundClip* clip);
    void StopLoop();
    void PlayOtherLoop(const SoundClip* clip);
    void StopOtherLoop();
    void BatOtherLoop(const SoundClip* clip);
    void BatStopOtherLoop();
    void FireOtherLoop(const SoundClip* clip);
    void FireStopOtherLoop();
    void OwlOtherLoop(const SoundClip* clip);
    void OwlStopOtherLoop();
    void WindOtherLoop(const SoundClip* clip);
    void WindStopOtherLoop();
    void TvOtherLoop(const SoundClip* clip);
    void TvStopOtherLoop();
    void CreepyHandOtherLoop(const SoundClip* clip);
    void CreepyHandStopOtherLoop();

    /// The nine channels, effect channel first (the settings apply volumes to them).
    std::vector<SoundChannel*> channels() const;

    /// Start step of every loop: assign the clip, start only if not already playing.
    static void startLoop(SoundChannel* ch, const SoundClip* clip);
    /// Stop step of every loop: stop, then clear the clip.
    static void stopLoop(SoundChannel* ch);

private:
    friend struct DefAccess;
    SoundManagerDef def_;
    const SoundClip* lastEffect_ = nullptr;
    std::uint64_t lastEffectFrame_ = 0;
};

}  // namespace boo
