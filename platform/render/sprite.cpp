/*
 * Turns picture paths into Sprite records without decoding texels: a lookup finds the file under
 * the roots, checks its PNG header for the size, applies an optional side file and caches the
 * result by path without ".png". Failures are cached too, so a bad path costs one disk search but
 * is noted again at each request. Scene data, folder listings and placeholders all go through
 * get(), while run-time pictures live in a list of their own. One counter numbers the sprites from
 * all these sources, so an id identifies one Sprite object.
 */
#include "platform/render/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"

namespace boo {

namespace {

// The size from a PNG's signature and IHDR chunk (the first 24 bytes).
bool pngSizeFromHeader(std::string_view hdr, int& w, int& h) {
    static constexpr std::string_view sig("\x89PNG\r\n\x1a\n", 8);
    // The length test comes first because substr throws when its start is past the end. The chunk
    // type sits at byte 12, the width at 16 and the height at 20, which is why 24 bytes are
    // needed.
    if (hdr.size() < 24 || hdr.substr(0, 8) != sig || hdr.substr(12, 4) != "IHDR") return false;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The cast stops a byte of 0x80 or more from being sign-extended over the higher bits
        // where char is signed. Bytes 00 00 04 38 give 1080.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(hdr[at + i]);
        return v;
    };
    std::uint32_t uw = be32(16), uh = be32(20);
    // Checked while still unsigned, so a huge value can't turn negative in the int; w and h stay
    // untouched on failure.
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

// Side files are a few numbers; anything near this size is not one.
constexpr std::size_t kMaxSideFileBytes = 64u << 10;

}  // namespace

bool readPngSize(const std::filesystem::path& file, int& w, int& h) {
    std::string hdr, err;
    return readFileHead(file, hdr, 24, err) && pngSizeFromHeader(hdr, w, h);
}

SpriteLibrary::SpriteLibrary(Engine&) {}

// Clearing the cache destroys its sprites, so pointers get() returned earlier must not be used
// afterwards. Placeholders and run-time sprites survive.
void SpriteLibrary::setRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    cache_.clear();
    broken_.clear();
    brokenSide_.clear();
}

// Earlier roots win, and within a root the exact path is tried before the one with the extension.
// An empty result means refused or not found.
std::filesystem::path SpriteLibrary::resolveFile(std::string_view path, std::string_view defaultExt) const {
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return {};
    for (auto& root : roots_) {
        std::filesystem::path p = root / std::filesystem::path(path);
        if (isReadableFile(p)) return p;
        if (!defaultExt.empty()) {
            std::filesystem::path q = p;
            // Appends rather than replaces, so "hero.v2" becomes "hero.v2.png".
            q += defaultExt;
            if (isReadableFile(q)) return q;
        }
    }
    return {};
}

namespace {

// Reads a side file "name.sprite.json" into the sprite; an empty result when it is
// sound, else what is wrong with it (the sprite keeps its defaults then).
std::string readSideFile(const std::filesystem::path& meta, Sprite& s) {
    std::string text, err;
    // A side file is optional, so its absence counts as sound.
    if (!readFile(meta, text, err, kMaxSideFileBytes)) return err == kNoSuchFile ? std::string() : err;
    // With exceptions off, a syntax error yields a discarded value, which the object test below
    // rejects.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return "not a JSON object";
    auto numbers = [](const Json& a, std::size_t n) {
        return a.is_array() && a.size() == n && std::all_of(a.begin(), a.end(), [](const Json& v) {
                   return v.is_number() && std::isfinite(v.get<double>());
               });
    };
    // Values go into a copy, so a fault in a later key can't leave the sprite half changed.
    Sprite out = s;
    if (j.contains("pivot")) {
        if (!numbers(j["pivot"], 2)) return "\"pivot\" wants [x, y]";
        out.pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
    }
    if (j.contains("pixelsPerUnit")) {
        const Json& v = j["pixelsPerUnit"];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return "\"pixelsPerUnit\" wants a number";
        // Zero, negative and fractional values below 1 become 1, which keeps later divisions by it
        // sound.
        out.pixelsPerUnit = std::max(1.0f, v.get<float>());
    }
    if (j.contains("border")) {
        if (!numbers(j["border"], 4)) return "\"border\" wants [left, bottom, right, top]";
        for (std::size_t i = 0; i < 4; ++i) out.border[i] = j["border"][i].get<float>();
    }
    s = out;
    return {};
}

// What is wrong with a picture file, or empty when its header reads as a PNG.
std::string pictureFault(const std::filesystem::path& file, int& w, int& h) {
    std::string hdr, err;
    if (!readFileHead(file, hdr, 24, err)) return "cannot be read (" + err + ")";
    if (hdr.empty()) return "is empty";
    if (!pngSizeFromHeader(hdr, w, h)) return "is not a PNG image";
    return {};
}

}  // namespace

const Sprite* SpriteLibrary::get(std::string_view path) {
    std::string key(path);
    if (key.size() > 4 && key.ends_with(".png")) key.resize(key.size() - 4);
    if (auto it = cache_.find(key); it != cache_.end()) {
        // The log got this line once, at the first load; a cached sprite still repeats the note.
        if (auto side = brokenSide_.find(key); side != brokenSide_.end()) note(side->second);
        return it->second.get();
    }
    if (auto it = broken_.find(key); it != broken_.end()) {
        note(it->second);
        return nullptr;
    }
    auto fault = [&](std::string why) {
        logWarn("{}", why);
        note(why);
        broken_.emplace(key, std::move(why));
        return nullptr;
    };
    std::filesystem::path file = resolveFile(key, ".png");
    if (file.empty()) return fault("missing picture '" + key + "'");
    auto s = std::make_unique<Sprite>();
    if (std::string why = pictureFault(file, s->width, s->height); !why.empty())
        return fault("damaged picture '" + key + "': " + file.string() + " " + why);
    s->file = file;
    // Only the file is switched to the large copy: width and height stay those of the small one,
    // so layout doesn't depend on screen density.
    if (highDensity_) {
        std::filesystem::path hi = file;
        hi.replace_filename(file.stem().string() + "@2x.png");
        int hw = 0, hh = 0;
        // A missing or damaged large copy is passed over for the sound small one.
        if (pictureFault(hi, hw, hh).empty()) s->file = hi;
    }
    s->path = key;
    s->name = std::filesystem::path(key).filename().string();
    s->id = nextId_++;
    s->loadScale = loadScale_;
    // A side file "name.sprite.json" may give pivot, pixels per unit and slice borders.
    std::filesystem::path meta = file;
    meta.replace_extension(".sprite.json");
    if (std::string why = readSideFile(meta, *s); !why.empty()) {
        // The picture itself is fine: it is used with the default pivot and borders.
        std::string line = "broken sprite side file " + meta.string() + ": " + why;
        logWarn("{}", line);
        note(line);
        brokenSide_.emplace(key, std::move(line));
    }
    const Sprite* out = s.get();
    cache_.emplace(key, std::move(s));
    return out;
}

// Rounds up to twelfths, with 4/12 as the least, so small changes of density mostly keep the same
// held size. 0.7 gives 8.4, then 9/12; 0.1 gives 4/12. The small subtraction keeps a float error
// just above 8 from becoming 9.
float heldScaleFor(float density) {
    if (!(density < 11.0f / 12.0f)) return 1;  // NaN too
    return std::max(std::ceil(density * 12.0f - 1e-3f), 4.0f) / 12.0f;
}

void SpriteLibrary::setScreenHeight(int pixels) {
    constexpr float kArtHeight = 1080;
    bool high = pixels > 1100;
    // A 720 px screen holds two thirds of every side.
    float scale = heldScaleFor(static_cast<float>(pixels) / kArtHeight);
    if (high == highDensity_ && scale == loadScale_) return;
    highDensity_ = high;
    loadScale_ = scale;
    // Old sprites are kept alive because callers may still hold their pointers; the next get()
    // builds a new one with a new id.
    for (auto& [path, sprite] : cache_) retired_.push_back(std::move(sprite));
    cache_.clear();
}

const Sprite* SpriteLibrary::getOrPlaceholder(std::string_view path) {
    if (const Sprite* s = get(path)) return s;
    std::string key(path);
    if (key.size() > 4 && key.ends_with(".png")) key.resize(key.size() - 4);
    // Kept apart from the cache, so get() still reports the picture as missing.
    if (auto it = placeholders_.find(key); it != placeholders_.end()) return it->second.get();
    // Magenta and white squares: nobody takes it for the real picture.
    constexpr int kSide = 64, kCell = 16;
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // At y = 0, x = 0 to 15 is even and magenta, and x = 16 to 31 is odd and white.
            bool odd = ((x / kCell) + (y / kCell)) % 2 != 0;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
            p[0] = 255;
            p[1] = odd ? 255 : 0;
            p[2] = 255;
            p[3] = 255;
        }
    auto s = std::make_unique<Sprite>();
    s->name = std::filesystem::path(key).filename().string();
    s->path = key;  // written back as the path scene data gave
    s->width = s->height = kSide;
    s->pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(px));
    s->id = nextId_++;
    const Sprite* out = s.get();
    placeholders_.emplace(key, std::move(s));
    return out;
}

std::vector<const Sprite*> SpriteLibrary::loadAll(std::string_view folder) {
    std::vector<std::string> names;
    for (auto& root : roots_) {
        FolderListing list = listFolder(root / std::filesystem::path(folder));
        if (!list.error.empty()) logError("cannot list the pictures of '{}': {}", folder, list.error);
        for (auto& m : list.missing)
            logError("pictures of '{}': the folder index names {} but it is not there", folder, m);
        for (auto& f : list.files) {
            std::filesystem::path p(f);
            // Large copies are skipped because get() picks them itself.
            if (p.extension() == ".png" && !p.stem().string().ends_with("@2x")) names.push_back(p.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    // Sorting first brings equal names together, so a picture present in several roots is returned
    // once, from the first root that has it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<const Sprite*> out;
    std::string base(folder);
    if (!base.empty() && base.back() != '/') base += '/';
    for (auto& n : names)
        if (const Sprite* s = get(base + n)) out.push_back(s);
    return out;
}

const Sprite* SpriteLibrary::fromPixels(std::string name, int w, int h, std::vector<std::uint8_t> rgba) {
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->path = "runtime/" + name;
    s->width = w;
    s->height = h;
    // A buffer of the wrong length is replaced by a fully transparent one of the right size.
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    s->pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    s->id = nextId_++;
    runtime_.push_back(std::move(s));
    return runtime_.back().get();
}

// Compares addresses only, so null or a sprite loaded from a file is ignored.
void SpriteLibrary::release(const Sprite* s) {
    auto it = std::find_if(runtime_.begin(), runtime_.end(), [s](const auto& p) { return p.get() == s; });
    if (it == runtime_.end()) return;
    // Copied before the erase destroys the sprite; listeners receive the id, not a pointer.
    std::uint64_t id = (*it)->id;
    runtime_.erase(it);
    released.raise(id);
}

bool FieldCodec<const Sprite*>::read(const Sprite*& v, const Value& j, LoadContext&, std::string& err) {
    if (j.isNull()) {
        v = nullptr;
        return true;
    }
    if (!j.isString()) {
        err = "expected a sprite path";
        return false;
    }
    // A missing picture still reads successfully, as a placeholder; only a value of the wrong type
    // fails.
    v = Engine::current().system<SpriteLibrary>().getOrPlaceholder(j.asString());
    return true;
}

}  // namespace boo
