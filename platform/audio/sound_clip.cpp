#include "platform/audio/sound_clip.hpp"

#include <cstring>
#include <fstream>

#include "platform/render/sprite.hpp"

namespace boo {

float readWavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        std::uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return -1;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return -1;
            std::memcpy(&byteRate, fmt + 8, 4);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

const SoundClip* SoundLibrary::get(std::string_view path) {
    std::string key(path);
    if (key.size() > 4 && key.ends_with(".wav")) key.resize(key.size() - 4);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    auto file = Engine::current().system<SpriteLibrary>().resolveFile(key, ".wav");
    if (file.empty()) return nullptr;
    float len = readWavLength(file);
    if (len < 0) return nullptr;
    auto c = std::make_unique<SoundClip>();
    c->name = std::filesystem::path(key).filename().string();
    c->path = key;
    c->file = file;
    c->length = len;
    c->id = nextId_++;
    const SoundClip* out = c.get();
    cache_.emplace(key, std::move(c));
    return out;
}

bool FieldCodec<const SoundClip*>::read(const SoundClip*& v, const Json& j, LoadContext&, std::string& err) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { err = "expected a sound path"; return false; }
    v = Engine::current().system<SoundLibrary>().get(j.get<std::string>());
    if (!v) { err = "missing sound '" + j.get<std::string>() + "'"; return false; }
    return true;
}

}  // namespace boo
