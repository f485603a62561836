// A desktop window stood on its end (720 × 1280) shows the landscape game in a band
// across its middle, so every control stays on screen; phones are asked for landscape.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/input/input.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace boo {
namespace {

// Queues a left-button event at a point in window pixels. SDL copies the event, so the local may
// go. Nothing reaches the game until pumpEvents has read the queue and beginFrame has taken the
// new state over.
void click(int x, int y, Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
}

TEST(TallWindowDeathTest, TheGameSitsInALandscapeBandAndPressesInTheBarsTouchNothing) {
    // The threadsafe style runs the test binary anew for the child, so the SDL set-up and the
    // environment change stay out of the other tests. The alarm ends a child that hangs. Inside, a
    // failed check exits with its own number, which shows in the test output which step went
    // wrong.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The 720 × 540 band is centred in a height of 1280, so it begins at (1280 - 540) / 2 = 370. A
    // press at y = 100 is therefore in the upper bar, and one at y = 640 is 640 - 370 = 270 into
    // the band, half of its height.
    EXPECT_EXIT(
        {
            ::alarm(20);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            Engine engine;
            SdlWindow window(engine);
            std::string error;
            if (!window.open("Boohouse", 720, 1280, false, error)) std::_Exit(2);
            if (engine.screenWidth() != 720 || engine.screenHeight() != 540) std::_Exit(3);
            const char* orient = SDL_GetHint(SDL_HINT_ORIENTATIONS);
            if (!orient || std::string(orient).find("Portrait") != std::string::npos ||
                std::string(orient).find("Landscape") == std::string::npos)
                std::_Exit(4);
            Input& input = engine.system<Input>();
            click(360, 100, SDL_MOUSEBUTTONDOWN);  // in the bar above the band
            window.pumpEvents(input);
            input.beginFrame();
            if (input.touchCount() != 0) std::_Exit(5);
            click(360, 100, SDL_MOUSEBUTTONUP);
            window.pumpEvents(input);
            input.beginFrame();
            input.beginFrame();
            click(360, 640, SDL_MOUSEBUTTONDOWN);  // the middle of the window
            window.pumpEvents(input);
            input.beginFrame();
            if (!input.pointerDown()) std::_Exit(6);
            Vec3 p = input.pointerPosition();
            if (p.x != 360 || p.y != 270) std::_Exit(7);  // the middle of the band
            window.present(engine.system<Renderer>());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The counterpart of the band: at 1600 × 720 the engine's screen must equal the whole window, with
// nothing cut off in either direction.
TEST(TallWindowDeathTest, AWideWindowIsAllGame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(20);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            Engine engine;
            SdlWindow window(engine);
            std::string error;
            if (!window.open("Boohouse", 1600, 720, false, error)) std::_Exit(2);
            std::_Exit(engine.screenWidth() == 1600 && engine.screenHeight() == 720 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace boo
