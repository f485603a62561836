/*
 * Imitates a sound device with a list of voices and a log of calls. play() adds a voice, update()
 * counts its time down and drops it when its length has passed, and stop() removes it early. Audio
 * starts out with this device and updates whichever one it holds once a frame.
 */
#include "platform/audio/audio_device.hpp"

#include <algorithm>

#include "platform/audio/sound_clip.hpp"

namespace boo {

VoiceId RecordingAudio::play(const SoundClip& clip, bool loop, float volume) {
    VoiceId id = next_++;
    voices_.push_back({id, clip.path, clip.length, loop, volume});
    calls_.push_back({"play", clip.path, loop, volume, id});
    return id;
}

void RecordingAudio::stop(VoiceId v) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
    // Stopping a voice that is unknown or has already ended is ignored and leaves no entry in the
    // log.
    if (it == voices_.end()) return;
    calls_.push_back({"stop", it->clip, it->loop, it->volume, v});
    voices_.erase(it);
}

void RecordingAudio::setVolume(VoiceId v, float volume) {
    for (auto& x : voices_)
        if (x.id == v) {
            x.volume = volume;
            calls_.push_back({"volume", x.clip, x.loop, volume, v});
        }
}

bool RecordingAudio::playing(VoiceId v) const {
    return std::any_of(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
}

float RecordingAudio::volumeOf(VoiceId v) const {
    for (auto& x : voices_)
        if (x.id == v) return x.volume;
    return 0;
}

void RecordingAudio::update(float dt) {
    for (auto& x : voices_) x.left -= dt;
    // A clip that runs out is dropped without a "stop" entry; looping voices stay until stopped.
    std::erase_if(voices_, [](const Voice& x) { return !x.loop && x.left <= 0; });
}

std::vector<std::string> RecordingAudio::started() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.what == "play") out.push_back(c.clip);
    return out;
}

Audio::Audio(Engine& e) : device_(std::make_unique<RecordingAudio>()) {
    // device_ is looked up on each run, so a device set later is updated without registering
    // again.
    e.addStage(Stage::Animation, [this, &e] { device_->update(e.unscaledDeltaTime()); });
}

}  // namespace boo
