/*
 * Checks the file layer that game data is read through, and the writers that stream text out.
 * Reads go through one process-wide file source, which a test swaps for its own with a scoped
 * guard, so the same calls can be run against the local disk, SDL, a source that lies about its
 * size, or a pretend app package. Built on that are checks that scenes, sprites and recordings use
 * the source and nothing else. Builds with SDL also cover the choice of data folder and the search
 * for bundled fonts.
 */
#include "platform/io/file_io.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/core/engine.hpp"
#include "platform/headless/install.hpp"
#include "platform/headless/session.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"
#include "temp_dir.hpp"

#ifdef BOO_FILES_WITH_SDL
#include <stdlib.h>

#include "platform/sdl/sdl_paths.hpp"
#endif

namespace boo {
namespace {

using test::readAll;
using test::TempDir;
using test::writeAll;
using ::testing::HasSubstr;

// Puts a source in place for one test and the previous one back afterwards.
class SourceInstalled {
public:
    // Only the address is kept, so the source must outlive this guard: declare the source first
    // and the guard after it.
    explicit SourceInstalled(const FileSource& s) : before_(&fileSource()) { setFileSource(&s); }
    ~SourceInstalled() { setFileSource(before_); }
    // A copy would put the old source back a second time, perhaps while another guard is still in
    // force.
    SourceInstalled(const SourceInstalled&) = delete;
    SourceInstalled& operator=(const SourceInstalled&) = delete;

private:
    const FileSource* before_;
};

// ---- whole files and headers, through every source this binary has ------------------

struct ReadCase {
    const char* name;
    const char* made;  // "file", "folder" or "" (nothing there)
    // A std::string and not a C string, because the contents may hold zero bytes.
    std::string bytes;
    // The limit is inclusive: 100 bytes pass a limit of 100 and 101 do not.
    std::size_t maxBytes;
    bool ok;
    const char* error;  // part of the error when not ok
};

// The tests below run once for each source returned here, so a new source gets the same checks by
// being added to the list.
std::vector<const FileSource*> sourcesUnderTest() {
#ifdef BOO_FILES_WITH_SDL
    return {&localFileSource(), &sdl::rwopsFileSource()};
#else
    return {&localFileSource()};
#endif
}

class ReadThrough : public ::testing::TestWithParam<const FileSource*> {};

TEST_P(ReadThrough, WholeFilesWithinTheirLimit) {
    std::string big(300u << 10, 'x');  // more than one read's worth
    // Every seventh byte gets the low eight bits of its offset, so a block that is lost, repeated
    // or out of place changes the contents and not just the length.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    // The explicit length of 6 keeps the zero byte and what follows it, where a plain literal
    // would stop after the first letter. The same 300 KiB file is read under a 1 MiB limit and
    // refused under 1000 bytes.
    const ReadCase cases[] = {
        {"nothing there", "", "", 100, false, "no such file"},
        {"a folder", "folder", "", 100, false, "no such file"},
        {"empty", "file", "", 100, true, ""},
        {"bytes of every kind", "file", std::string("a\0b\r\n\xff", 6), 100, true, ""},
        {"exactly the limit", "file", std::string(100, 'a'), 100, true, ""},
        {"one past the limit", "file", std::string(101, 'a'), 100, false, "too large"},
        {"many reads long", "file", big, 1u << 20, true, ""},
        {"far past the limit", "file", big, 1000, false, "too large"},
    };
    SourceInstalled use(*GetParam());
    for (const ReadCase& c : cases) {
        // A fresh folder for each case, so that "nothing there" cannot find the file of an earlier
        // one.
        TempDir dir;
        auto file = dir.path / "f.bin";
        if (std::string(c.made) == "file") writeAll(file, c.bytes);
        if (std::string(c.made) == "folder") std::filesystem::create_directory(file);
        // A marker that a successful read must replace, even with nothing for the empty file, and
        // a failed read must leave.
        std::string out = "untouched", err;
        bool ok = readFile(file, out, err, c.maxBytes);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << err;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes) << c.name;
        } else {
            EXPECT_THAT(err, HasSubstr(c.error)) << c.name;
            EXPECT_EQ(out, "untouched") << c.name << ": a failed read leaves the output alone";
        }
        // Readability does not depend on the limit: a file that is too large still counts, a
        // folder does not.
        EXPECT_EQ(isReadableFile(file), std::string(c.made) == "file") << c.name;
    }
}

TEST_P(ReadThrough, HeadersOfShortAndLongFiles) {
    SourceInstalled use(*GetParam());
    TempDir dir;
    writeAll(dir.path / "short", "0123");
    writeAll(dir.path / "long", std::string(5000, 'L'));
    std::string out, err;
    // The count is an upper bound: a file of 4 bytes gives all 4 and is no error when 24 were
    // asked for.
    ASSERT_TRUE(readFileHead(dir.path / "short", out, 24, err)) << err;
    EXPECT_EQ(out, "0123");
    ASSERT_TRUE(readFileHead(dir.path / "long", out, 24, err)) << err;
    EXPECT_EQ(out, std::string(24, 'L'));
    EXPECT_FALSE(readFileHead(dir.path / "none", out, 24, err));
    EXPECT_EQ(err, kNoSuchFile);
}

TEST_P(ReadThrough, FilesThatSayTheyAreEmptyAreReadToTheirEnd) {
    // The kernel's files report no size and still have lines to read.
    SourceInstalled use(*GetParam());
    std::string out, err;
    // A reader that trusted a reported size of zero would return nothing here, so it has to go on
    // until a read gives no more bytes.
    ASSERT_TRUE(readFile("/proc/self/status", out, err, 1u << 20)) << err;
    EXPECT_THAT(out, HasSubstr("Name:"));
}

INSTANTIATE_TEST_SUITE_P(Sources, ReadThrough, ::testing::ValuesIn(sourcesUnderTest()));

// ---- sources that misreport or fail -------------------------------------------------

// Hands out `total` bytes whatever size it claims, counting what was asked of it.
class OddSource : public FileSource {
public:
    // The negative value stands for a size that is not known. It is only a claim and has no effect
    // on what the reader hands out.
    std::int64_t claimedSize = -1;
    std::size_t total = 0;
    // The byte offset at which reads begin to fail; the default is never reached.
    std::size_t failAfter = SIZE_MAX;
    // Mutable because open is const and its readers see the source through a const reference. It
    // adds up over all readers of this source.
    mutable std::size_t handedOut = 0;

    std::unique_ptr<FileReader> open(const std::filesystem::path&, std::string&) const override {
        // The reader keeps a reference to this source, so the source must outlive it.
        return std::make_unique<Reader>(*this);
    }

private:
    class Reader : public FileReader {
    public:
        explicit Reader(const OddSource& s) : s_(s) {}
        std::int64_t size() override { return s_.claimedSize; }
        std::size_t read(void* into, std::size_t n) override {
            // Zero bytes is also what the end of the data looks like, so only failed() tells the
            // two apart.
            if (at_ >= s_.failAfter) {
                failed_ = true;
                return 0;
            }
            // Taking the smallest of the three keeps at_ from passing total or failAfter, so
            // neither subtraction can wrap around.
            std::size_t give = std::min({n, s_.total - at_, s_.failAfter - at_});
            std::memset(into, 'o', give);
            at_ += give;
            s_.handedOut += give;
            return give;
        }
        bool failed() const override { return failed_; }

    private:
        const OddSource& s_;
        std::size_t at_ = 0;
        bool failed_ = false;
    };
};

TEST(FileLayer, ASourceThatMisreportsItsSizeIsStillHeldToTheLimit) {
    struct Case {
        const char* name;
        std::int64_t claimed;
        std::size_t total, failAfter, maxBytes;
        bool ok;
        const char* error;
    };
    // Each row sets the claim against the real length. One claims 10 bytes, holds 5000 and must be
    // stopped by the limit of 100; another claims 90, holds 40 and must give 40 without padding.
    const Case cases[] = {
        {"size unknown, small", -1, 500, SIZE_MAX, 1000, true, ""},
        {"size unknown, endless", -1, std::size_t{1} << 30, SIZE_MAX, 1000, false, "too large"},
        {"claims less than it has", 10, 5000, SIZE_MAX, 100, false, "too large"},
        {"claims more than it has", 90, 40, SIZE_MAX, 100, true, ""},
        {"fails part way", -1, 5000, 300, 10000, false, "read failed"},
        {"no limit at all", -1, 70000, SIZE_MAX, SIZE_MAX, true, ""},
    };
    for (const Case& c : cases) {
        OddSource src;
        src.claimedSize = c.claimed;
        src.total = c.total;
        src.failAfter = c.failAfter;
        std::string out, err;
        EXPECT_EQ(readFile(src, "any", out, err, c.maxBytes), c.ok) << c.name << ": " << err;
        if (c.ok) {
            EXPECT_EQ(out.size(), std::min(c.total, c.failAfter)) << c.name;
        } else {
            EXPECT_THAT(err, HasSubstr(c.error)) << c.name;
        }
        // Hostile data is never pulled in far past the limit.
        if (c.maxBytes != SIZE_MAX) {
            // One byte over the limit is enough to tell a full file from one that is too long:
            // with a limit of 1000, at most 1001 bytes are taken. The case without a limit is left
            // out, since adding one to SIZE_MAX gives zero.
            EXPECT_LE(src.handedOut, c.maxBytes + 1) << c.name;
        }
    }
}

// ---- a game whose files are not in any folder (a phone's app package) ---------------

// Serves the files of a real folder under a name that exists nowhere on disk, and
// notes every file asked for.
class PackageSource : public FileSource {
public:
    // The mount is the path the game is told about, and real is the folder that the bytes come
    // from.
    PackageSource(std::filesystem::path mount, std::filesystem::path real)
        : mount_(std::move(mount)), real_(std::move(real)) {}
    // Paths relative to the mount, with forward slashes. As a set it shows that a file was read,
    // not how often.
    mutable std::set<std::string> opened;

    std::unique_ptr<FileReader> open(const std::filesystem::path& file, std::string& err) const override {
        // Works on the text of the paths alone, since the mount does not exist on disk. With a
        // mount of /m, the file /m/scenes/a.json becomes scenes/a.json, while /other/a.json
        // becomes ../other/a.json and is refused below.
        auto rel = file.lexically_normal().lexically_relative(mount_);
        if (rel.empty() || rel.begin()->string() == "..") {
            err = kNoSuchFile;
            return nullptr;
        }
        auto r = localFileSource().open(real_ / rel, err);
        // Noted only once the file has opened, so a failed attempt leaves no entry.
        if (r) opened.insert(rel.generic_string());
        return r;
    }

private:
    std::filesystem::path mount_, real_;
};

const std::filesystem::path kFixtures = std::filesystem::path(BOO_FIXTURES_DIR) / "io";

TEST(FileLayer, APackagedGameLoadsItsScenesAndPicturesFromTheSourceAlone) {
    const std::filesystem::path mount = "/nowhere-on-disk/boohouse";
    PackageSource package(mount, kFixtures);
    // Installed before the engine is made, so it is destroyed after the engine and the source
    // stays in place for the engine's whole life.
    SourceInstalled use(package);
    Engine engine;
    // The sprite roots and the scene folder are set before the first load, as the scene's pictures
    // are looked up under them.
    engine.system<SpriteLibrary>().setRoots({mount / "assets"});
    SceneLoader& loader = engine.system<SceneLoader>();
    loader.setSceneDir(mount / "scenes");
    loader.install();
    std::string err;
    ASSERT_TRUE(engine.loadNow("HouseOutDoor", &err)) << err;
    SceneNode* face = engine.activeScene().findPath("Boy/Head/Face");
    ASSERT_NE(face, nullptr);
    const Sprite* plate = face->getComponent<SpriteView>()->sprite;
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->width, 0);
    // Covers each kind of file that the load touches: the build list, the scene, a prefab it uses
    // and the pictures.
    for (const char* f : {"scenes/build.json", "scenes/HouseOutDoor.json", "scenes/prefabs/Character.json",
                          "assets/props/plate.png", "assets/props/cup.png"})
        EXPECT_TRUE(package.opened.count(f)) << f << " was not read through the source";
}

TEST(FileLayer, SpriteSideFilesAndRecordingsComeThroughTheSource) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "props");
    // The 24 bytes are the PNG signature (8), the chunk length (4), the name IHDR (4), then width
    // and height as big-endian numbers: 0x28 is 40 and 0x1e is 30. The length is given because the
    // literal contains zero bytes.
    writeAll(dir.path / "props/bear.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x28\0\0\0\x1e", 24));
    writeAll(dir.path / "props/bear.sprite.json", R"({"pivot": [0.5, 0], "pixelsPerUnit": 50})");
    writeAll(dir.path / "props/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24));
    // Spaces before an empty object are still valid JSON, so its size of just over 1 MiB is the
    // only reason to refuse it.
    writeAll(dir.path / "props/huge.sprite.json", std::string(1u << 20, ' ') + "{}");
    writeAll(dir.path / "session.txt", "boohouse-input 1\nsize 800 600\nframe 0.016\nframe 0.017\n");
    const std::filesystem::path mount = "/nowhere-on-disk/data";
    PackageSource package(mount, dir.path);
    SourceInstalled use(package);

    Engine engine;
    SpriteLibrary& sprites = engine.system<SpriteLibrary>();
    sprites.setRoots({mount});
    const Sprite* bear = sprites.get("props/bear");
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->width, 40);
    EXPECT_EQ(bear->height, 30);
    EXPECT_FLOAT_EQ(bear->pivot.y, 0);
    EXPECT_FLOAT_EQ(bear->pixelsPerUnit, 50);
    // A side file far too big for what it holds is refused; the picture keeps its defaults.
    std::vector<std::string> faults;
    sprites.setFaultSink(&faults);
    const Sprite* huge = sprites.get("props/huge");
    // The sink points at a local vector that is destroyed before the engine, so it is taken away
    // as soon as the call is done.
    sprites.setFaultSink(nullptr);
    ASSERT_NE(huge, nullptr);
    EXPECT_FLOAT_EQ(huge->pivot.y, 0.5f);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_THAT(faults[0], HasSubstr("too large"));

    std::string err;
    auto rec = loadRecording((mount / "session.txt").string(), err);
    ASSERT_TRUE(rec) << err;
    EXPECT_EQ(rec->width, 800);
    EXPECT_EQ(rec->frames.size(), 2u);
    EXPECT_FALSE(loadRecording((mount / "gone.txt").string(), err));
    // The error has to name the file that could not be read.
    EXPECT_THAT(err, HasSubstr("gone.txt"));
}

// ---- writing as it goes -------------------------------------------------------------

TEST(FileWriter, WritesWholeEmptiesOnOpenAndReportsWhatNeverLanded) {
    TempDir dir;
    auto file = dir.path / "out.txt";
    // Leftover text, so that an open which failed to empty the file would show up in the search
    // for "old" below.
    writeAll(file, "old content that is longer");
    std::string err;
    {
        FileWriter w;
        ASSERT_TRUE(w.open(file, err)) << err;
        // Many small writes, whose first and last lines are both looked for afterwards to show
        // that neither end was lost.
        for (int i = 0; i < 5000; ++i) w.write("line " + std::to_string(i) + "\n");
        EXPECT_TRUE(w.close());
    }
    std::string text = readAll(file);
    EXPECT_EQ(text.substr(0, 7), "line 0\n");
    EXPECT_THAT(text, HasSubstr("line 4999\n"));
    EXPECT_EQ(text.find("old"), std::string::npos);

    FileWriter nowhere;
    EXPECT_FALSE(nowhere.open(dir.path / "no-folder" / "x.txt", err));
    EXPECT_THAT(err, HasSubstr("no-folder"));

    // A full disk: the writes are taken, the close says they were lost.
    FileWriter full;
    // On Linux this device opens normally and fails every write for lack of space, so the loss can
    // only appear once data is pushed out.
    ASSERT_TRUE(full.open("/dev/full", err)) << err;
    full.write("a session");
    EXPECT_FALSE(full.close());
    // The failure stays readable after the close.
    EXPECT_FALSE(full.ok());
}

TEST(FileWriter, ARecordingWrittenAsItGoesReadsBack) {
    TempDir dir;
    auto file = (dir.path / "rec.txt").string();
    std::string err;
    {
        SessionRecorder rec;
        ASSERT_TRUE(rec.open(file, 1024, 768, err)) << err;
        InputEvent down{InputEvent::Kind::Down, 0, {10, 20}};
        for (int i = 0; i < 3000; ++i) {
            // An event or a resize belongs to the frame recorded after it. Events come before
            // frames 0, 100, 200 and so on, so frame 0 has one and frame 2999 has none.
            if (i % 100 == 0) rec.event(down);
            if (i == 1500) rec.resize(800, 600);
            rec.frame(1.0f / 60);
        }
        rec.close();
    }
    auto back = loadRecording(file, err);
    ASSERT_TRUE(back) << err;
    // The opening size is kept apart from later resizes: it stays 1024 although frame 1500 changes
    // the width to 800.
    EXPECT_EQ(back->width, 1024);
    ASSERT_EQ(back->frames.size(), 3000u);
    EXPECT_EQ(back->frames[0].events.size(), 1u);
    EXPECT_EQ(back->frames[2999].events.size(), 0u);
    ASSERT_TRUE(back->frames[1500].size);
    EXPECT_EQ(back->frames[1500].size->first, 800);
}

#ifdef BOO_FILES_WITH_SDL
// ---- the data folder ----------------------------------------------------------------

// Sets or clears an environment variable for one test.
class EnvSet {
public:
    // A null value clears the variable, while an empty string sets it to empty; the data folder
    // cases need both.
    EnvSet(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be good once the
        // variable is changed.
        if (const char* v = ::getenv(name)) before_ = v;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvSet() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvSet(const EnvSet&) = delete;
    EnvSet& operator=(const EnvSet&) = delete;

private:
    // Not copied, so the name must outlive this object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set at all, so that the destructor unsets it and does not
    // leave it set to an empty string.
    std::optional<std::string> before_;
};

TEST(DataFolder, TheCommandLineThenTheEnvironmentThenThePlatformsFolder) {
    TempDir home;
    // Points the per-user data folder into the temporary one, so the test does not create anything
    // in the real home folder.
    EnvSet xdg("XDG_DATA_HOME", home.path.c_str());
    // Joining an empty part adds a trailing slash, which counts when two paths are compared.
    const auto pref = home.path / "boohouse-test" / "";
    struct Case {
        const char* name;
        const char* flag;
        const char* env;
        std::filesystem::path want;
    };
    const Case cases[] = {
        {"nothing named", "", nullptr, pref},
        {"an empty variable is no choice", "", "", pref},
        {"the environment", "", "/tmp/from-env", "/tmp/from-env"},
        {"the command line first", "/tmp/from-flag", "/tmp/from-env", "/tmp/from-flag"},
    };
    for (const Case& c : cases) {
        // Lives for one case only, so the variable is put back before the next case sets it.
        EnvSet env("BOOHOUSE_DATA_DIR", c.env);
        EXPECT_EQ(sdl::dataDir(c.flag, "boohouse-test", "/fallback"), c.want) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(pref)) << "the platform's folder is made when first asked for";
}

TEST(Fonts, TheGamesOwnFontsComeWithItsAssetsBestFirst) {
    TempDir other;
    std::filesystem::create_directories(other.path / "fonts");
    writeAll(other.path / "fonts/Quicksand-Bold.ttf", std::string("\0\1\0\0", 4));
    const std::filesystem::path cooked = BOO_COOKED_DIR;
    // The order of fonts comes before the order of folders. Andika is first although only the
    // second folder has it, and the two copies of Quicksand then follow in folder order.
    auto fonts = sdl::bundledFonts({other.path, cooked});
    ASSERT_EQ(fonts.size(), 3u) << "the build bundles both fonts with the cooked assets";
    EXPECT_EQ(fonts[0], cooked / "fonts/Andika-Bold.ttf");
    EXPECT_EQ(fonts[1], other.path / "fonts/Quicksand-Bold.ttf");
    EXPECT_EQ(fonts[2], cooked / "fonts/Quicksand-Bold.ttf");
    std::string head, err;
    // Four bytes are enough to tell the file type without loading the font.
    ASSERT_TRUE(readFileHead(fonts[0], head, 4, err)) << err;
    EXPECT_EQ(head, std::string("\0\1\0\0", 4)) << "a TrueType file";
    // Their licence travels with them.
    EXPECT_TRUE(isReadableFile(cooked / "fonts/Andika-Bold.copyright"));
    // Nothing is looked for outside the asset folders.
    EXPECT_TRUE(sdl::bundledFonts({other.path / "none"}).empty());
    EXPECT_TRUE(sdl::bundledFonts().empty()) << "no engine, no asset folders";
}

TEST(Fonts, ARunningGameFindsThemInItsOwnAssetFolders) {
    const std::filesystem::path cooked = BOO_COOKED_DIR;
    struct Case {
        const char* name;
        RuntimeOptions opts;
        std::filesystem::path want;
    };
    TempDir installed;
    std::filesystem::create_directories(installed.path / "assets/fonts");
    writeAll(installed.path / "assets/fonts/Andika-Bold.ttf", std::string("\0\1\0\0", 4));
    const Case cases[] = {
        {"from the build tree", defaultOptions(), cooked / "fonts/Andika-Bold.ttf"},
        {"installed", installedOptions(installed.path), installed.path / "assets/fonts/Andika-Bold.ttf"},
    };
    for (const Case& c : cases) {
        Engine engine;
        installSystems(engine, c.opts);
        // Called without folders, it takes them from the running engine, so the systems must be
        // installed first.
        auto fonts = sdl::bundledFonts();
        ASSERT_FALSE(fonts.empty()) << c.name;
        EXPECT_EQ(fonts[0], c.want) << c.name;
    }
}

// No guard is used here: this checks the source the program starts with. It holds in any test
// order because the guards above put back what they replaced.
TEST(DataFolder, TheBindingReadsThroughSdl) { EXPECT_EQ(&fileSource(), &sdl::rwopsFileSource()); }
#endif

}  // namespace
}  // namespace boo
