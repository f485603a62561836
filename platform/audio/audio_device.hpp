#pragma once
// What a binding offers for sound: voices that play a clip once or in a loop at a
// volume. SoundChannel builds channels, one-shots and is-playing on top of it.
// Sound runs on real time: the time scale never touches it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace boo {

struct SoundClip;
using VoiceId = std::uint64_t;  // 0 = none

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual VoiceId play(const SoundClip& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual void setVolume(VoiceId v, float volume) = 0;
    virtual bool playing(VoiceId v) const = 0;
    /// Called once a frame with the real time that passed.
    virtual void update(float /*unscaledDt*/) {}
    /// A new scene has come: what only the old ones used may be let go.
    virtual void sceneChanged() {}
};

/// Keeps time like a real device (a clip plays for its length) but makes no sound,
/// and remembers every call: the headless binding and machines without a sound card.
class RecordingAudio : public AudioDevice {
public:
    struct Call {
        std::string what;  // "play", "stop", "volume"
        std::string clip;
        bool loop = false;
        float volume = 0;
        VoiceId voice = 0;
    };
    VoiceId play(const SoundClip& clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    bool playing(VoiceId v) const override;
    void update(float dt) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Clips that started playing (one entry per start), in order.
    std::vector<std::string> started() const;
    float volumeOf(VoiceId v) const;

private:
    struct Voice {
        VoiceId id;
        std::string clip;
        float left;  // seconds left; ignored when looping
        bool loop;
        float volume;
    };
    std::vector<Voice> voices_;
    std::vector<Call> calls_;
    VoiceId next_ = 1;
};

/// Holds the binding's device (a RecordingAudio until a binding sets one).
class Audio : public System {
public:
    explicit Audio(Engine& e);
    AudioDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<AudioDevice> d) { device_ = std::move(d); }
    /// The device as a recorder, when it is one (tests).
    RecordingAudio* recorder() { return dynamic_cast<RecordingAudio*>(device_.get()); }
    void onSceneLoaded(Scene&) override { device_->sceneChanged(); }

private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace boo
