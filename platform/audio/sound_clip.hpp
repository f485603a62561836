#pragma once
// Sound clips are WAV files under the asset roots. The library reads their length
// from the header; the binding's audio device decodes them when they first play.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"

namespace boo {

struct SoundClip {
    std::string name;  // file name without extension
    std::string path;  // asset path as scene data names it ("sounds/tap")
    std::filesystem::path file;
    float length = 0;  // seconds
    std::uint64_t id = 0;
};

/// Length in seconds of a PCM WAV file; negative if it is not one.
float readWavLength(const std::filesystem::path& file);

class SoundLibrary : public System {
public:
    explicit SoundLibrary(Engine&) {}
    /// The clip of an asset path ("sounds/tap" or "sounds/tap.wav"); nullptr if missing.
    const SoundClip* get(std::string_view path);

private:
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> cache_;
    std::uint64_t nextId_ = 1;
};

template <>
struct FieldCodec<const SoundClip*> {
    static bool read(const SoundClip*& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const SoundClip* const& v) { return v ? Json(v->path) : Json(nullptr); }
};

}  // namespace boo
