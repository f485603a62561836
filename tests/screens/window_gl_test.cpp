// The window's own OpenGL renderer draws every scene as SDL's OpenGL renderer does:
// each scene is shown in a real window both ways, with opaque texels sorted by depth
// every frame, and the two pictures may differ only by rounding. Needs a display
// (ctest runs it under Xvfb); without one it is skipped. BOO_GL_TEST_DUMP=folder writes
// both pictures of every scene there as PPM files, to look at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "support/every_scene.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

constexpr int kW = 800, kH = 450;

struct Shot {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    bool ownGl = false;
};

// Opens a window the given way on the world as it stands, shows its frame until every
// picture is in, and reads it back. Empty when there is no display.
Shot show(World& w, bool ownGl, float sortFrom, std::string& err) {
    if (ownGl)
        ::unsetenv("BOO_RENDERER");
    else
        ::setenv("BOO_RENDERER", "sdl", 1);
    Shot shot;
    {
        SdlWindow window(w.engine);
        SdlRenderOptions o;
        o.sortFrom = sortFrom;
        o.loadBudgetMs = -1;  // every picture in the first frame
        window.setRenderOptions(o);
        if (window.open("gl test", kW, kH, false, err)) {
            Renderer& r = w.engine.system<Renderer>();
            for (int i = 0; i < 2; ++i) window.present(r);  // the second frame sorts by the first
            r.render(*window.backend());
            window.backend()->readPixels(shot.rgba, shot.w, shot.h);
            shot.ownGl = window.backend()->ownGl();
        }
    }
    ::unsetenv("BOO_RENDERER");
    return shot;
}

// One connection to the display for the whole run: windows come and go quickly, and
// a fresh connection for each can be refused while the display is busy.
struct Display {
    bool ok = false;
    Display() {
        if (!std::getenv("DISPLAY")) return;
        for (int attempt = 0; attempt < 5 && !ok; ++attempt) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                const char* d = SDL_GetCurrentVideoDriver();
                ok = d && std::string(d) != "offscreen" && std::string(d) != "dummy";
                if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
            if (!ok) SDL_Delay(200);
        }
    }
    ~Display() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool haveDisplay() {
    static Display d;
    return d.ok;
}

class WindowGl : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowGl, DrawsAsSdlsRendererDoes) {
    const std::string scene = GetParam();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(haveDisplay()) << "the display " << std::getenv("DISPLAY") << " could not be opened";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    World w;
    ASSERT_TRUE(w.engine.loadNow(scene, &err)) << err;
    w.frames(3);
    // The same frame both ways: the world does not move in between.
    Shot sdl = show(w, false, 0, err);
    ASSERT_FALSE(sdl.rgba.empty()) << err;
    ASSERT_FALSE(sdl.ownGl);
    // Sorted by depth every frame, and never.
    for (float sortFrom : {0.0f, -1.0f}) {
        SCOPED_TRACE(sortFrom == 0 ? "sorted" : "unsorted");
        Shot own = show(w, true, sortFrom, err);
        ASSERT_FALSE(own.rgba.empty()) << err;
        ASSERT_TRUE(own.ownGl) << "no own OpenGL renderer on this display";
        ASSERT_EQ(own.w, sdl.w);
        ASSERT_EQ(own.h, sdl.h);
        std::size_t differ = 0;
        int most = 0;
        for (std::size_t i = 0; i + 3 < own.rgba.size(); i += 4) {
            int d = 0;
            for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(own.rgba[i + c]) - int(sdl.rgba[i + c])));
            differ += d > 0;
            most = std::max(most, d);
        }
        if (const char* dump = std::getenv("BOO_GL_TEST_DUMP")) {
            for (const Shot* sh : {&sdl, &own}) {
                std::ofstream out(std::string(dump) + "/" + scene + (sh == &own ? "_own" : "_sdl") + ".ppm",
                                  std::ios::binary);
                out << "P6\n" << sh->w << " " << sh->h << "\n255\n";
                for (std::size_t i = 0; i + 3 < sh->rgba.size(); i += 4)
                    out.write(reinterpret_cast<const char*>(&sh->rgba[i]), 3);
            }
        }
        EXPECT_LE(most, 2) << scene << ": " << differ << " pixels differ";
        EXPECT_LT(differ, own.rgba.size() / 4 / 100) << scene;
    }
}

std::vector<std::string> quietBuildList() {
    log::setQuiet(true);
    return buildList();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, WindowGl, ::testing::ValuesIn(quietBuildList()), sceneTestName);

}  // namespace
}  // namespace boo::test
