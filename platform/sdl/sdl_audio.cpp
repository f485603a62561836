/*
 * Plays clips on SDL_mixer channels and tells voices apart by ids of its own. play finds or
 * decodes the chunk, claims an idle channel and records the new voice in owner; stop, setVolume
 * and playing look the channel up again through that table. A channel's next voice overwrites the
 * entry, so calls with an outdated id find nothing and leave the newer sound alone.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/log.hpp"
#include "platform/sdl/sdl_init.hpp"

namespace boo {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

int mixVolume(float v) {
    if (!(v > 0)) return 0;  // also NaN
    // Rounds to the mixer's steps of 0 to 128: 0.5 gives 64, and anything above 1 gives 128.
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioDevice::Impl {
    std::unique_ptr<sdl::Subsystem> audio;
    bool mixerOpen = false;
    // Which voice each channel carries now. Polled with Mix_Playing from this thread,
    // so nothing runs on the audio thread.
    std::vector<VoiceId> owner;
    std::unordered_map<std::uint64_t, ChunkPtr> chunks;  // null: the clip could not be decoded
    VoiceId next = 1;
    bool warnedBusy = false;

    // This body runs before the members are destroyed, so the mixer closes while the audio
    // subsystem is still up.
    ~Impl() {
        if (mixerOpen) {
            Mix_HaltChannel(-1);
            chunks.clear();  // a chunk must not be freed while it plays
            Mix_CloseAudio();
        }
    }

    int channelOf(VoiceId v) const {
        // Zero marks a channel without a voice in owner, so looking it up would match the first
        // such channel.
        if (v == 0) return -1;
        for (std::size_t ch = 0; ch < owner.size(); ++ch)
            if (owner[ch] == v) return static_cast<int>(ch);
        return -1;
    }

    Mix_Chunk* chunkOf(const SoundClip& clip) {
        auto it = chunks.find(clip.id);
        if (it == chunks.end()) {
            ChunkPtr c(clip.file.empty() ? nullptr : Mix_LoadWAV(clip.file.string().c_str()));
            if (!c) logWarn("cannot play sound '{}' ({}): {}", clip.path, clip.file.string(), Mix_GetError());
            // A failed load is stored too, as null, so it is neither retried nor logged again.
            it = chunks.emplace(clip.id, std::move(c)).first;
        }
        return it->second.get();
    }

    int freeChannel() {
        int ch = Mix_GroupAvailable(-1);
        // Doubles the channels when all are busy, from 32 to 64 to 128, and stops there. owner
        // grows with them, as it is indexed by channel.
        if (ch < 0 && static_cast<int>(owner.size()) < kMaxChannels) {
            owner.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(owner.size()) * 2)), 0);
            ch = Mix_GroupAvailable(-1);
        }
        return ch < static_cast<int>(owner.size()) ? ch : -1;
    }
};

SdlAudioDevice::SdlAudioDevice(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioDevice::~SdlAudioDevice() = default;

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    auto m = std::make_unique<Impl>();
    m->audio = std::make_unique<sdl::Subsystem>(SDL_INIT_AUDIO);
    if (!m->audio->ok()) {
        error = "no audio device (" + m->audio->error() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the sound card (") + Mix_GetError() + ")";
        return nullptr;
    }
    // From here on the destructor has to close the mixer; the early returns above leave the flag
    // false, so it does not try.
    m->mixerOpen = true;
    m->owner.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
    return std::make_unique<SdlAudioDevice>(Key{}, std::move(m));
}

VoiceId SdlAudioDevice::play(const SoundClip& clip, bool loop, float volume) {
    Impl& m = *impl_;
    Mix_Chunk* chunk = m.chunkOf(clip);
    if (!chunk) return 0;
    int ch = m.freeChannel();
    if (ch < 0) {
        if (!m.warnedBusy) logWarn("every sound channel is busy; '{}' is skipped", clip.path);
        // Stays set, so a crowded scene logs this once per device.
        m.warnedBusy = true;
        return 0;
    }
    // The volume goes on before the sound starts, so it never blips at the old one.
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        logWarn("cannot play sound '{}': {}", clip.path, Mix_GetError());
        return 0;
    }
    VoiceId id = m.next++;
    m.owner[static_cast<std::size_t>(ch)] = id;
    return id;
}

void SdlAudioDevice::stop(VoiceId v) {
    int ch = impl_->channelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    impl_->owner[static_cast<std::size_t>(ch)] = 0;
}

void SdlAudioDevice::setVolume(VoiceId v, float volume) {
    if (int ch = impl_->channelOf(v); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioDevice::playing(VoiceId v) const {
    int ch = impl_->channelOf(v);
    // A sound that ends by itself stays in owner, so the mixer has to be asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

int SdlAudioDevice::channelCount() const { return static_cast<int>(impl_->owner.size()); }

std::unique_ptr<AudioDevice> openSdlAudio(std::string& error) { return SdlAudioDevice::open(error); }

}  // namespace boo
