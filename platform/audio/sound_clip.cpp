/*
 * Turns asset paths into clips whose length is read from the file's headers, without decoding any
 * audio. A lookup strips the extension, tries the caches of good and broken sounds, then resolves
 * and measures the file, remembering either outcome. Scene loading goes through the same lookup
 * and accepts a null clip for a sound that failed.
 */
#include "platform/audio/sound_clip.hpp"

#include <cstring>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

// No sound of the game comes near this; a bigger file is not read whole to time it.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ": 176400 bytes at
// 88200 bytes per second give 2 seconds.
float readWavLength(const std::filesystem::path& file) {
    std::string bytes, err;
    if (!readFile(file, bytes, err, kMaxSoundFileBytes)) return -1;
    std::istringstream in(bytes);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
    std::uint32_t byteRate = 0;
    // Bounds the walk to 64 chunks, so a file with endless tiny chunks is given up as unreadable.
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        std::uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return -1;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return -1;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Sixteen bytes of the chunk are already consumed, and odd-sized chunks carry a
            // padding byte: size 17 skips 2 more, size 16 skips none.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // A "data" chunk that comes before any "fmt " also ends here, since the rate is still
            // 0.
            if (byteRate == 0) return -1;
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

float readOggLength(const std::filesystem::path& file) {
    std::string data, err;
    if (!readFile(file, data, err, kMaxSoundFileBytes)) return -1;
    // First page: "OggS", then the identification header "\x01vorbis" with the rate.
    if (data.size() < 58 || data.compare(0, 4, "OggS") != 0) return -1;
    std::size_t segments = static_cast<unsigned char>(data[26]);
    // A page header is 27 bytes plus one per segment; with 1 segment the packet starts at 28 and
    // its sample rate, 12 bytes in, at 40.
    std::size_t packet = 27 + segments;
    if (data.size() < packet + 16 || data.compare(packet, 7, "\x01vorbis") != 0) return -1;
    auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
        return v;
    };
    std::uint32_t rate = le32(packet + 12);
    if (rate == 0) return -1;
    // The last page's granule position is the number of samples.
    std::size_t last = data.rfind("OggS");
    // The granule position fills bytes 6 to 13 of the page, so 14 bytes must remain.
    if (last == std::string::npos || last + 14 > data.size()) return -1;
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | static_cast<unsigned char>(data[last + 6 + static_cast<std::size_t>(i)]);
    // All bits set means no packet ends on this page, so it gives no sample count.
    if (granule == ~std::uint64_t{0}) return -1;
    // Dividing as double keeps large sample counts exact until the result is narrowed: 441000
    // samples at 44100 give 10 seconds.
    return static_cast<float>(static_cast<double>(granule) / rate);
}

const SoundClip* SoundLibrary::get(std::string_view path) {
    // The key loses its extension, so "sounds/tap" and "sounds/tap.ogg" share one cache entry.
    std::string key(path);
    std::string ext;
    for (const char* e : {".ogg", ".wav"})
        if (key.size() > 4 && key.ends_with(e)) {
            ext = e;
            key.resize(key.size() - 4);
        }
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    // A known failure repeats its message to the current sink, but is neither logged again nor
    // looked up on disk.
    if (auto it = broken_.find(key); it != broken_.end()) {
        if (sink_) sink_->push_back(it->second);
        return nullptr;
    }
    // The message is moved into the map last, after the log and the sink have used it.
    auto fault = [&](std::string why) {
        logWarn("{}; it stays silent", why);
        if (sink_) sink_->push_back(why);
        broken_.emplace(key, std::move(why));
        return nullptr;
    };
    SpriteLibrary& files = Engine::current().system<SpriteLibrary>();
    std::filesystem::path file;
    for (const char* e : {".ogg", ".wav"})
        if (file.empty() && (ext.empty() || ext == e)) file = files.resolveFile(key + e);
    // With no extension given and neither variant found, the bare key is tried as a file name.
    if (file.empty() && ext.empty()) file = files.resolveFile(key);
    if (file.empty()) return fault("missing sound '" + key + "'");
    std::error_code ec;
    float len = -1;
    // If the size cannot be read, ec is set and the length readers below decide.
    if (std::filesystem::file_size(file, ec) == 0 && !ec)
        return fault("damaged sound '" + key + "': " + file.string() + " is empty");
    len = file.extension() == ".ogg" ? readOggLength(file) : readWavLength(file);
    if (len < 0) return fault("damaged sound '" + key + "': " + file.string() + " is not a sound file");
    auto c = std::make_unique<SoundClip>();
    c->name = std::filesystem::path(key).filename().string();
    c->path = key;
    c->file = file;
    c->length = len;
    c->id = nextId_++;
    // The pointer is taken before ownership moves into the cache; the clip itself stays at the
    // same address.
    const SoundClip* out = c.get();
    cache_.emplace(key, std::move(c));
    return out;
}

bool FieldCodec<const SoundClip*>::read(const SoundClip*& v, const Value& j, LoadContext&, std::string& err) {
    if (j.isNull()) {
        v = nullptr;
        return true;
    }
    if (!j.isString()) {
        err = "expected a sound path";
        return false;
    }
    // A missing or damaged sound is silence; the loader reports it.
    v = Engine::current().system<SoundLibrary>().get(j.asString());
    return true;
}

}  // namespace boo
