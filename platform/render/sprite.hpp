#pragma once
// Sprites: a picture (one image file, or pixels made at run time) with its pivot,
// pixels-per-unit and nine-slice borders. The library finds image files under the
// asset roots, reads their size from the file header and leaves the pixels to the
// renderer, so a headless run never decodes an image it does not draw.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace boo {

struct Sprite {
    std::string name;            // file name without extension ("cup")
    std::string path;            // asset path as scene data names it ("props/cup")
    std::filesystem::path file;  // file on disk; empty for run-time pixels
    int width = 0, height = 0;   // pixels
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};                           // nine-slice: left, bottom, right, top (pixels)
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // RGBA, run-time sprites only
    std::uint64_t id = 0;                                     // unique per sprite, for renderer caches
    /// A renderer holds the picture at this fraction of the file's size: a screen
    /// smaller than the art's shows no more (the sizes above stay the file's).
    float loadScale = 1;

    Vec2 sizeUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

/// The fraction of its size a picture is held at for a screen that shows `density`
/// of its texels: rounded up to twelfths, from a third, whole from eleven twelfths.
float heldScaleFor(float density);

/// Reads width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::filesystem::path& file, int& w, int& h);

class SpriteLibrary : public System {
public:
    explicit SpriteLibrary(Engine&);

    /// Folders searched in order for asset paths (the cooked folder, then the sources).
    void setRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    /// The sprite of an asset path ("props/cup" or "props/cup.png"); nullptr if the
    /// file is missing or damaged (that is logged once and kept in faults()).
    const Sprite* get(std::string_view path);
    /// The sprite of an asset path, or, when its file is missing or damaged, a
    /// checkered placeholder of the same path that shows where the picture belongs.
    const Sprite* getOrPlaceholder(std::string_view path);
    /// While a sink is set, every picture asked for that is missing or damaged, or
    /// whose side file is broken, adds a line to it (again each time it is asked
    /// for): a loader sets one around each field it reads. Null stops it.
    void setFaultSink(std::vector<std::string>* sink) { sink_ = sink; }
    /// Every sprite in a folder, ordered by file name (ordinal).
    std::vector<const Sprite*> loadAll(std::string_view folder);
    /// A sprite from run-time pixels (RGBA, w×h), pivot centred, 100 px per unit.
    const Sprite* fromPixels(std::string name, int w, int h, std::vector<std::uint8_t> rgba);
    /// Frees a sprite made by fromPixels (anything else is left alone). Renderers
    /// hear `released` with its id and drop what they keep for it; the pointer is
    /// dangling afterwards, so only the owner of a run-time sprite releases it.
    void release(const Sprite* s);
    std::size_t runtimeCount() const { return runtime_.size(); }
    Event<std::uint64_t> released;

    /// The art is drawn for a screen 1080 px high. A taller one draws from the
    /// name@2x.png copies where they exist; a smaller one has its pictures held scaled
    /// down to what it shows, in twelfths (sizes stay those of 1x). For sprites looked
    /// up from now on; those handed out before stay valid as they are.
    void setScreenHeight(int pixels);

    /// A file path for any asset (sounds, fonts, clips) under the roots; empty if missing.
    std::filesystem::path resolveFile(std::string_view path, std::string_view defaultExt = "") const;

private:
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> cache_;
    std::vector<std::unique_ptr<Sprite>> runtime_;
    std::vector<std::unique_ptr<Sprite>> retired_;  // read before a density change, still held
    std::uint64_t nextId_ = 1;
    bool highDensity_ = false;
    float loadScale_ = 1;
    std::map<std::string, std::string, std::less<>> broken_;  // asset path → why
    std::map<std::string, std::string, std::less<>> brokenSide_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> placeholders_;
    std::vector<std::string>* sink_ = nullptr;
    void note(const std::string& why) {
        if (sink_) sink_->push_back(why);
    }
};

/// Scene data names a sprite by its asset path; null clears it. A missing or damaged
/// picture reads as its placeholder (the game goes on; loaders report the fault).
template <>
struct FieldCodec<const Sprite*> {
    static bool read(const Sprite*& v, const Value& j, LoadContext&, std::string& err);
    static Value write(const Sprite* const& v) { return v ? Value(v->path) : Value(); }
};

}  // namespace boo
