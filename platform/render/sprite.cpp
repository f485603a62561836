#include "platform/render/sprite.hpp"

#include <algorithm>
#include <fstream>

#include "platform/core/log.hpp"

namespace boo {

bool readPngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char hdr[24];
    if (!in.read(reinterpret_cast<char*>(hdr), sizeof hdr)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, hdr) || std::string(reinterpret_cast<char*>(hdr + 12), 4) != "IHDR")
        return false;
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    std::uint32_t uw = be32(hdr + 16), uh = be32(hdr + 20);
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

SpriteLibrary::SpriteLibrary(Engine&) {}

void SpriteLibrary::setRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    cache_.clear();
}

std::filesystem::path SpriteLibrary::resolveFile(std::string_view path, std::string_view defaultExt) const {
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return {};
    std::error_code ec;
    for (auto& root : roots_) {
        std::filesystem::path p = root / std::filesystem::path(path);
        if (std::filesystem::is_regular_file(p, ec)) return p;
        if (!defaultExt.empty()) {
            std::filesystem::path q = p;
            q += defaultExt;
            if (std::filesystem::is_regular_file(q, ec)) return q;
        }
    }
    return {};
}

const Sprite* SpriteLibrary::get(std::string_view path) {
    std::string key(path);
    if (key.size() > 4 && key.ends_with(".png")) key.resize(key.size() - 4);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    std::filesystem::path file = resolveFile(key, ".png");
    if (file.empty()) return nullptr;
    auto s = std::make_unique<Sprite>();
    if (!readPngSize(file, s->width, s->height)) {
        logWarn("not a PNG image: {}", file.string());
        return nullptr;
    }
    s->file = file;
    if (highDensity_) {
        std::filesystem::path hi = file;
        hi.replace_filename(file.stem().string() + "@2x.png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(hi, ec)) s->file = hi;
    }
    s->path = key;
    s->name = std::filesystem::path(key).filename().string();
    s->id = nextId_++;
    // A side file "name.sprite.json" may give pivot, pixels per unit and slice borders.
    std::filesystem::path meta = file;
    meta.replace_extension(".sprite.json");
    if (std::ifstream in(meta); in) {
        Json j = Json::parse(in, nullptr, false);
        if (j.is_object()) {
            if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2)
                s->pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
            if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
                s->pixelsPerUnit = std::max(1.0f, j["pixelsPerUnit"].get<float>());
            if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
                for (int i = 0; i < 4; ++i) s->border[i] = j["border"][static_cast<std::size_t>(i)].get<float>();
        } else {
            logWarn("ignored a broken sprite side file: {}", meta.string());
        }
    }
    const Sprite* out = s.get();
    cache_.emplace(key, std::move(s));
    return out;
}

std::vector<const Sprite*> SpriteLibrary::loadAll(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& root : roots_) {
        std::filesystem::path dir = root / std::filesystem::path(folder);
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".png" && !e.path().stem().string().ends_with("@2x"))
                names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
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
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) rgba.assign(
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    s->pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    s->id = nextId_++;
    runtime_.push_back(std::move(s));
    return runtime_.back().get();
}

void SpriteLibrary::release(const Sprite* s) {
    auto it = std::find_if(runtime_.begin(), runtime_.end(), [s](const auto& p) { return p.get() == s; });
    if (it == runtime_.end()) return;
    std::uint64_t id = (*it)->id;
    runtime_.erase(it);
    released.raise(id);
}

bool FieldCodec<const Sprite*>::read(const Sprite*& v, const Json& j, LoadContext&, std::string& err) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { err = "expected a sprite path"; return false; }
    v = Engine::current().system<SpriteLibrary>().get(j.get<std::string>());
    if (!v) { err = "missing sprite '" + j.get<std::string>() + "'"; return false; }
    return true;
}

}  // namespace boo
