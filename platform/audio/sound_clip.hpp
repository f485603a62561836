#pragma once
// Sound clips are Ogg Vorbis (as shipped) or WAV files under the asset roots. The
// library reads their length from the file; the binding's audio device decodes them
// when they first play. A missing or damaged sound is silence: it is logged once, the
// game goes on, and loaders report it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/engine.hpp"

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
/// Length in seconds of an Ogg Vorbis file; negative if it is not one.
float readOggLength(const std::filesystem::path& file);

class SoundLibrary : public System {
public:
    explicit SoundLibrary(Engine&) {}
    /// The clip of an asset path ("sounds/tap", "sounds/tap.ogg" or "sounds/tap.wav";
    /// without an extension the Ogg file is preferred); nullptr if it is missing or
    /// damaged (that is logged once and kept in faults()).
    const SoundClip* get(std::string_view path);
    /// Collects what is wrong with the sounds asked for (see SpriteLibrary::setFaultSink).
    void setFaultSink(std::vector<std::string>* sink) { sink_ = sink; }

private:
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> cache_;
    std::map<std::string, std::string, std::less<>> broken_;
    std::vector<std::string>* sink_ = nullptr;
    std::uint64_t nextId_ = 1;
};

template <>
struct FieldCodec<const SoundClip*> {
    static bool read(const SoundClip*& v, const Value& j, LoadContext&, std::string& err);
    static Value write(const SoundClip* const& v) { return v ? Value(v->path) : Value(); }
};

}  // namespace boo
