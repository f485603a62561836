#pragma once
// Sound through SDL_mixer: every voice gets a mixer channel of its own; clips are
// decoded the first time they play and kept. Without a sound card there is no
// device at all and the caller keeps the silent RecordingAudio.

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
    /// carry another voice).
    bool playing(VoiceId v) const override;

    int channelCount() const;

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
