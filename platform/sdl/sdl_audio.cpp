#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/log.hpp"
#include "platform/sdl/sdl_init.hpp"

namespace boo {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;
// Mixer channel groups: free channels are handed out from the pool; a channel kept
// for a voice whose clip is still being decoded is out of it until the voice starts.
constexpr int kPool = 0;
constexpr int kKept = 1;
// Clips this long (the music) are streamed from their file while they play rather
// than decoded whole: seconds of sound held as samples would be megabytes.
constexpr float kStreamFrom = 15.0f;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

int mixVolume(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// Decodes clips on a thread of its own, so a first play never holds up a frame.
class Decoder {
public:
    struct Done {
        std::uint64_t clip;
        ChunkPtr chunk;  // null: it could not be decoded
        std::string file, error;
    };

#ifdef __EMSCRIPTEN__
    // The page has no threads: a clip is decoded when it is asked for.
    void request(std::uint64_t clip, std::string file) {
        ChunkPtr c(Mix_LoadWAV(file.c_str()));
        std::string error = c ? std::string() : std::string(Mix_GetError());
        done_.push_back({clip, std::move(c), std::move(file), std::move(error)});
    }
    std::vector<Done> take() {
        std::vector<Done> out;
        out.swap(done_);
        return out;
    }
    void drain() {}

private:
    std::vector<Done> done_;
};
#else
    Decoder()
        : thread_([this] {
              run();
              // SDL keeps its error text per thread and frees it only for threads it made.
              SDL_TLSCleanup();
          }) {}
    ~Decoder() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void request(std::uint64_t clip, std::string file) {
        {
            std::lock_guard lock(mutex_);
            todo_.push_back({clip, std::move(file)});
        }
        wake_.notify_one();
    }
    std::vector<Done> take() {
        std::lock_guard lock(mutex_);
        std::vector<Done> out;
        out.swap(done_);
        return out;
    }
    /// Waits until everything asked for is decoded (tests and shutdown).
    void drain() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return todo_.empty() && !busy_; });
    }

private:
    struct Job {
        std::uint64_t clip;
        std::string file;
    };
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !todo_.empty(); });
            if (quit_) return;
            Job job = std::move(todo_.front());
            todo_.pop_front();
            busy_ = true;
            lock.unlock();
            ChunkPtr c(Mix_LoadWAV(job.file.c_str()));
            std::string error = c ? std::string() : std::string(Mix_GetError());
            lock.lock();
            busy_ = false;
            done_.push_back({job.clip, std::move(c), std::move(job.file), std::move(error)});
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> todo_;
    std::vector<Done> done_;
    bool quit_ = false, busy_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};
#endif
}  // namespace

struct SdlAudioDevice::Impl {
    std::unique_ptr<sdl::Subsystem> audio;
    bool mixerOpen = false;
    // Which voice each channel carries now. Polled with Mix_Playing from this thread,
    // so nothing runs on the audio thread.
    std::vector<VoiceId> owner;
    struct Clip {
        ChunkPtr chunk;  // decoded samples, once they are in
        bool decoding = false;
        bool broken = false;        // could not be decoded: silence
        std::uint64_t lastUse = 0;  // the scene count when it last played
    };
    std::unordered_map<std::uint64_t, Clip> clips;
    // Voices asked for while their clip is still being decoded: they start when it is in.
    struct Waiting {
        VoiceId id;
        int channel;
        std::uint64_t clipId;
        std::string path;
        bool loop;
        float volume;
    };
    std::vector<Waiting> waiting;
    // The one streamed voice.
    MusicPtr music;
    VoiceId musicVoice = 0;
    std::uint64_t scenes = 0;
    VoiceId next = 1;
    bool warnedBusy = false;
    std::unique_ptr<Decoder> decoder;  // last: it goes first, before the mixer closes

    ~Impl() {
        decoder.reset();
        if (mixerOpen) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            music.reset();
            clips.clear();  // a chunk must not be freed while it plays
            Mix_CloseAudio();
        }
    }

    int channelOf(VoiceId v) const {
        if (v == 0) return -1;
        for (std::size_t ch = 0; ch < owner.size(); ++ch)
            if (owner[ch] == v) return static_cast<int>(ch);
        return -1;
    }

    void allocate(int count) {
        int had = static_cast<int>(owner.size());
        int now = Mix_AllocateChannels(count);
        if (now > had) Mix_GroupChannels(had, now - 1, kPool);
        owner.resize(static_cast<std::size_t>(now), 0);
    }

    int freeChannel(const std::string& path) {
        int ch = Mix_GroupAvailable(kPool);
        if (ch < 0 && static_cast<int>(owner.size()) < kMaxChannels) {
            allocate(static_cast<int>(owner.size()) * 2);
            ch = Mix_GroupAvailable(kPool);
        }
        if (ch < 0 || ch >= static_cast<int>(owner.size())) {
            if (!warnedBusy) logWarn("every sound channel is busy; '{}' is skipped", path);
            warnedBusy = true;
            return -1;
        }
        return ch;
    }

    void release(int ch) {
        owner[static_cast<std::size_t>(ch)] = 0;
        Mix_GroupChannel(ch, kPool);
    }

    // Starts a decoded clip as voice `id` on channel `ch` (-1: any free one); false if
    // it cannot.
    bool start(VoiceId id, Mix_Chunk* chunk, const std::string& path, bool loop, float volume, int ch = -1) {
        if (ch < 0) ch = freeChannel(path);
        if (ch < 0) return false;
        Mix_GroupChannel(ch, kPool);  // playing, it is not free
        // The volume goes on before the sound starts, so it never blips at the old one.
        Mix_Volume(ch, mixVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            logWarn("cannot play sound '{}': {}", path, Mix_GetError());
            release(ch);
            return false;
        }
        owner[static_cast<std::size_t>(ch)] = id;
        return true;
    }

    // The music slot: a long clip plays from its file; false when it cannot (the slot
    // is taken, or the file does not open as music) and the clip is decoded instead.
    bool stream(VoiceId id, const SoundClip& clip, bool loop, float volume) {
        if (clip.length < kStreamFrom || (musicVoice && Mix_PlayingMusic())) return false;
        MusicPtr m(Mix_LoadMUS(clip.file.string().c_str()));
        if (!m) return false;
        Mix_HaltMusic();
        Mix_VolumeMusic(mixVolume(volume));
        if (Mix_PlayMusic(m.get(), loop ? -1 : 1) != 0) return false;
        music = std::move(m);
        musicVoice = id;
        return true;
    }

    void collect() {
        if (!decoder) return;
        for (Decoder::Done& d : decoder->take()) {
            Clip& c = clips[d.clip];
            c.decoding = false;
            c.chunk = std::move(d.chunk);
            c.broken = !c.chunk;
            if (c.broken) logWarn("cannot play sound {}: {}", d.file, d.error);
        }
        std::erase_if(waiting, [this](const Waiting& w) {
            Clip& c = clips[w.clipId];
            if (c.decoding) return false;
            if (!c.chunk || !start(w.id, c.chunk.get(), w.path, w.loop, w.volume, w.channel)) release(w.channel);
            return true;
        });
    }

    bool chunkPlaying(const Mix_Chunk* chunk) const {
        for (std::size_t ch = 0; ch < owner.size(); ++ch)
            if (Mix_Playing(static_cast<int>(ch)) && Mix_GetChunk(static_cast<int>(ch)) == chunk) return true;
        return false;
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
    m->mixerOpen = true;
    m->allocate(kChannels);
    m->decoder = std::make_unique<Decoder>();
    return std::make_unique<SdlAudioDevice>(Key{}, std::move(m));
}

VoiceId SdlAudioDevice::play(const SoundClip& clip, bool loop, float volume) {
    Impl& m = *impl_;
    std::error_code ec;
    if (clip.file.empty() || !std::filesystem::is_regular_file(clip.file, ec)) {
        logWarn("cannot play sound '{}': no file {}", clip.path, clip.file.string());
        return 0;
    }
    m.collect();
    Impl::Clip& c = m.clips[clip.id];
    if (c.broken) return 0;
    c.lastUse = m.scenes;
    VoiceId id = m.next++;
    if (m.stream(id, clip, loop, volume)) return id;
    if (c.chunk) return m.start(id, c.chunk.get(), clip.path, loop, volume) ? id : 0;
    // The voice keeps a channel from now on, so that it is refused now rather than
    // later when every channel is busy.
    int ch = m.freeChannel(clip.path);
    if (ch < 0) return 0;
    m.owner[static_cast<std::size_t>(ch)] = id;
    Mix_GroupChannel(ch, kKept);
    if (!c.decoding) {
        c.decoding = true;
        m.decoder->request(clip.id, clip.file.string());
    }
    m.waiting.push_back({id, ch, clip.id, clip.path, loop, volume});
    return id;
}

void SdlAudioDevice::stop(VoiceId v) {
    Impl& m = *impl_;
    if (v == 0) return;
    if (v == m.musicVoice) {
        Mix_HaltMusic();
        m.music.reset();
        m.musicVoice = 0;
        return;
    }
    std::erase_if(m.waiting, [v](const Impl::Waiting& w) { return w.id == v; });
    int ch = m.channelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m.release(ch);
}

void SdlAudioDevice::setVolume(VoiceId v, float volume) {
    Impl& m = *impl_;
    if (v == 0) return;
    if (v == m.musicVoice) Mix_VolumeMusic(mixVolume(volume));
    for (auto& w : m.waiting)
        if (w.id == v) w.volume = volume;
    if (int ch = m.channelOf(v); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioDevice::playing(VoiceId v) const {
    const Impl& m = *impl_;
    if (v == 0) return false;
    if (v == m.musicVoice) return Mix_PlayingMusic() != 0;
    for (const auto& w : m.waiting)
        if (w.id == v) return true;  // it sounds as soon as it is decoded
    int ch = m.channelOf(v);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::update(float) { impl_->collect(); }

void SdlAudioDevice::sceneChanged() {
    Impl& m = *impl_;
    // Sounds neither this scene nor the last one played are let go: the next room
    // decodes its own again, and memory stays what two rooms need however long the
    // child plays.
    ++m.scenes;
    std::erase_if(m.clips, [&m](const auto& kv) {
        const Impl::Clip& c = kv.second;
        return !c.decoding && c.chunk && c.lastUse + 1 < m.scenes && !m.chunkPlaying(c.chunk.get());
    });
}

void SdlAudioDevice::finishDecoding() {
    if (impl_->decoder) impl_->decoder->drain();
    impl_->collect();
}

int SdlAudioDevice::channelCount() const { return static_cast<int>(impl_->owner.size()); }

std::size_t SdlAudioDevice::decodedBytes() const {
    std::size_t n = 0;
    for (const auto& [id, c] : impl_->clips)
        if (c.chunk) n += c.chunk->alen;
    return n;
}

bool SdlAudioDevice::streaming(VoiceId v) const { return v != 0 && v == impl_->musicVoice; }

std::unique_ptr<AudioDevice> openSdlAudio(std::string& error) { return SdlAudioDevice::open(error); }

}  // namespace boo
