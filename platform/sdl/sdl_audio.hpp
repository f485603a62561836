#pragma once
// Sound through SDL_mixer: every voice gets a mixer channel of its own. A clip is
// decoded on a thread of its own the first time it plays (the voice starts once it is
// in, a frame or two later) and kept while this room or the last one plays it; the
// music, long enough to be megabytes of samples, streams from its file instead.
// Without a sound card there is no device at all and the caller keeps the silent
// RecordingAudio.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio/audio_device.hpp"

namespace boo {

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the sound card; null with the reason in `error` when it cannot.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// 0 when the clip cannot be decoded or every channel is busy.
    VoiceId play(const SoundClip& clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    /// 0..1, mapped onto the mixer's volume steps.
    void setVolume(VoiceId v, float volume) override;
    /// True while the voice still sounds on its channel (a finished channel may since
    /// carry another voice), and while its clip is still being decoded.
    bool playing(VoiceId v) const override;
    /// Starts the voices whose clips have been decoded since.
    void update(float unscaledDt) override;
    /// Lets go of the decoded clips neither this scene nor the last one played.
    void sceneChanged() override;

    int channelCount() const;
    /// Waits for the clips being decoded and starts their voices (tests).
    void finishDecoding();
    /// Bytes of decoded samples held.
    std::size_t decodedBytes() const;
    /// The voice streams from its file (the music) rather than from decoded samples.
    bool streaming(VoiceId v) const;

private:
    struct Impl;
    struct Key {};  // only open() makes one

public:
    SdlAudioDevice(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

/// The factory the executable calls: the SDL mixer device, or null with the reason.
std::unique_ptr<AudioDevice> openSdlAudio(std::string& error);

}  // namespace boo
