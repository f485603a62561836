// Every scene looks as it did: each scene of the build list plays a short scripted
// session (frames, then a finger dragging across the room) and
//  - the renderer's draw list equals the plain one (every drawable of the tree in
//    tree order, stably sorted by layer name, order and tree index), frame by frame;
//  - its screenshot matches the checksum recorded in screens.txt, as long as the
//    scene's files are those the checksum was made from.
// BOO_SCREENS_WRITE=path writes a fresh checksum list instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/scene_node.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/offscreen.hpp"
#include "screens/plain_draw_list.hpp"
#include "support/every_scene.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

namespace fs = std::filesystem;

std::uint64_t fnv(const void* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

std::uint64_t fileHash(const fs::path& f, std::uint64_t h) {
    std::ifstream in(f, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fnv(s.data(), s.size(), h);
}

// The scene file and every prefab: a checksum only speaks for the data it was made from.
std::uint64_t sceneInputsHash(const std::string& scene) {
    fs::path dir = fs::path(BOO_SOURCE_DIR) / "scenes";
    std::uint64_t h = fileHash(dir / (scene + ".json"), 1469598103934665603ull);
    std::vector<fs::path> prefabs;
    for (auto& e : fs::recursive_directory_iterator(dir / "prefabs"))
        if (e.is_regular_file()) prefabs.push_back(e.path());
    std::sort(prefabs.begin(), prefabs.end());
    for (auto& p : prefabs) h = fileHash(p, h);
    return h;
}

std::map<std::string, std::pair<std::string, std::string>> readChecksums(const fs::path& f) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    std::ifstream in(f);
    std::string scene, pixels, inputs;
    while (in >> scene >> pixels >> inputs) out[scene] = {pixels, inputs};
    return out;
}

std::string hex(std::uint64_t v) {
    std::ostringstream o;
    o << std::hex << v;
    return o.str();
}

class Screens : public ::testing::TestWithParam<std::string> {};

TEST_P(Screens, DrawListAndScreenshotAreUnchanged) {
    const std::string scene = GetParam();
    World w;
    std::string err;
    ASSERT_TRUE(w.engine.loadNow(scene, &err)) << err;
    Renderer& r = w.engine.system<Renderer>();
    Recorder rec;
    auto checkFrame = [&](const char* when) {
        // Built once and kept, then sent: the same calls as building it straight away.
        r.prepare();
        std::uint64_t kept = r.lastFingerprint();
        r.render(rec);
        Recorder direct;
        r.render(direct);
        ASSERT_EQ(rec.calls, direct.calls) << scene << " " << when;
        ASSERT_EQ(kept, r.lastFingerprint()) << scene << " " << when;
        auto plain = plainWorldList(w.engine);
        ASSERT_GE(rec.calls.size(), plain.size()) << scene << " " << when;
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(rec.calls[i], plain[i]) << scene << " " << when << ": draw " << i << " differs";
    };
    checkFrame("at load");
    for (int i = 0; i < 30; ++i) w.frames();
    checkFrame("after 30 frames");
    // A finger sweeps across the room: props get picked up, carried and dropped.
    for (float x : {400.0f, 800.0f, 1200.0f}) {
        w.press({x, 300});
        for (int i = 1; i <= 12; ++i) {
            w.drag({x + static_cast<float>(i) * 15, 300 + static_cast<float>(i) * 8});
            if (i % 4 == 0) checkFrame("while dragging");
        }
        w.release({x + 180, 396});
        w.frames(10);
        checkFrame("after a drop");
    }

    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderToPixels(r, 800, 360, px));
    std::string pixels = hex(fnv(px.data(), px.size())), inputs = hex(sceneInputsHash(scene));
    fs::path list = fs::path(BOO_SOURCE_DIR) / "tests/screens/screens.txt";
    if (const char* out = std::getenv("BOO_SCREENS_WRITE")) {
        std::ofstream(out, std::ios::app) << scene << " " << pixels << " " << inputs << "\n";
        return;
    }
    auto sums = readChecksums(list);
    auto it = sums.find(scene);
    if (it == sums.end() || it->second.second != inputs)
        GTEST_SKIP() << scene << "'s files changed since its checksum was made; the draw list was compared";
    EXPECT_EQ(pixels, it->second.first) << scene << " looks different";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Screens, ::testing::ValuesIn(buildList()), sceneTestName);

}  // namespace
}  // namespace boo::test
