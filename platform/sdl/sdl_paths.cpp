#include "platform/sdl/sdl_paths.hpp"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/render/sprite.hpp"

namespace boo::sdl {

std::filesystem::path prefPath(const char* name) {
    // No organisation folder: the desktop's folder stays where it has always been.
    char* p = SDL_GetPrefPath("", name);
    if (!p) return {};
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

std::filesystem::path dataDir(std::string_view fromCommandLine, const char* name,
                              const std::filesystem::path& fallback) {
    if (!fromCommandLine.empty()) return std::filesystem::path(fromCommandLine);
    if (const char* env = std::getenv("BOOHOUSE_DATA_DIR"); env && *env) return env;
    std::filesystem::path pref = prefPath(name);
    return pref.empty() ? fallback : pref;
}

std::vector<std::filesystem::path> bundledFonts(const std::vector<std::filesystem::path>& assetRoots) {
    std::vector<std::filesystem::path> out;
    for (const char* name : {"fonts/Andika-Bold.ttf", "fonts/Quicksand-Bold.ttf"})
        for (const auto& root : assetRoots)
            if (auto file = root / name; isReadableFile(file)) out.push_back(file);
    return out;
}

std::vector<std::filesystem::path> bundledFonts() {
    Engine* engine = Engine::tryCurrent();
    return engine ? bundledFonts(engine->system<SpriteLibrary>().roots()) : std::vector<std::filesystem::path>{};
}

namespace {

class RwopsReader : public FileReader {
public:
    explicit RwopsReader(SDL_RWops* rw) : rw_(rw) {}
    ~RwopsReader() override { SDL_RWclose(rw_); }
    RwopsReader(const RwopsReader&) = delete;
    RwopsReader& operator=(const RwopsReader&) = delete;
    std::int64_t size() override { return SDL_RWsize(rw_); }
    std::size_t read(void* into, std::size_t n) override {
        auto* p = static_cast<char*>(into);
        std::size_t got = 0;
        while (got < n) {
            std::size_t r = SDL_RWread(rw_, p + got, 1, n - got);
            if (r == 0) {
                // SDL tells an error from the end only through its error text.
                const char* e = SDL_GetError();
                failed_ = e && *e;
                break;
            }
            got += r;
        }
        return got;
    }
    bool failed() const override { return failed_; }

private:
    SDL_RWops* rw_;
    bool failed_ = false;
};

class RwopsSource : public FileSource {
public:
    std::unique_ptr<FileReader> open(const std::filesystem::path& file, std::string& err) const override {
        std::error_code ec;
        // A folder opens as a file on some systems; it is never game data.
        if (std::filesystem::is_directory(file, ec)) {
            err = kNoSuchFile;
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) {
            // On a phone a packaged asset is not on the file system, so "not there"
            // is all an unopenable missing file can be called.
            err = std::filesystem::exists(file, ec) ? std::string("cannot open the file for reading: ") + SDL_GetError()
                                                    : std::string(kNoSuchFile);
            return nullptr;
        }
        SDL_ClearError();
        return std::make_unique<RwopsReader>(rw);
    }
};

const RwopsSource kRwops;

// Linking the binding is what makes its file source the game's: the same
// self-registration the scripts and components use.
const bool kInstalled = (setFileSource(&kRwops), true);

}  // namespace

const FileSource& rwopsFileSource() {
    (void)kInstalled;
    return kRwops;
}

}  // namespace boo::sdl
