// The window: no display is a one-line error, SDL's dummy display opens and takes
// the engine's screen size, quit requests end the loop; finger ids stay small.
// Window tests run in a child process with an alarm, so a stuck video driver
// fails the test instead of hanging the suite.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sdl/finger_ids.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace boo {
namespace {

constexpr unsigned kAlarmSeconds = 20;

TEST(SdlWindowDeathTest, NoDisplayGivesAOneLineError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A driver that does not exist, and a machine without a display where SDL would
    // otherwise settle for its invisible offscreen driver.
    for (const char* driver : {"no_such_driver", ""}) {
        SCOPED_TRACE(testing::Message() << "SDL_VIDEODRIVER='" << driver << "'");
        EXPECT_EXIT(
            {
                ::alarm(kAlarmSeconds);
                if (*driver) {
                    ::setenv("SDL_VIDEODRIVER", driver, 1);
                } else {
                    ::unsetenv("SDL_VIDEODRIVER");
                    ::unsetenv("DISPLAY");
                    ::unsetenv("WAYLAND_DISPLAY");
                }
                Engine engine;
                SdlWindow window(engine);
                std::string error;
                bool opened = window.open("Boohouse", 320, 200, false, error);
                bool ok = !opened && !error.empty() && error.find('\n') == std::string::npos && !window.isOpen() &&
                          window.backend() == nullptr;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(SdlWindowDeathTest, DummyDisplayOpensAndQuitEndsTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(kAlarmSeconds);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            Engine engine;
            engine.setScreenSize(1, 1);
            SdlWindow window(engine);
            std::string error;
            if (!window.open("Boohouse", 320, 200, false, error)) std::_Exit(2);
            if (engine.screenWidth() != 320 || engine.screenHeight() != 200) std::_Exit(3);
            Input& input = engine.system<Input>();
            if (!window.pumpEvents(input)) std::_Exit(4);
            window.present(engine.system<Renderer>());
            window.waitForEvent(5);
            SdlDevice device("com.boohouse.test", true);
            device.quit();  // arrives as a quit event
            if (window.pumpEvents(input)) std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlWindowDeathTest, RequestQuitEndsTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(kAlarmSeconds);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            Engine engine;
            SdlWindow window(engine);
            std::string error;
            if (!window.open("Boohouse", 320, 200, false, error)) std::_Exit(2);
            window.requestQuit();
            window.waitForEvent(60000);  // returns at once: nothing left to wait for
            std::_Exit(window.pumpEvents(engine.system<Input>()) ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FingerIds, FingersTakeTheSmallestFreeId) {
    FingerIds ids;
    EXPECT_EQ(ids.press(7, 1000), 0);
    EXPECT_EQ(ids.press(7, 2000), 1);
    EXPECT_EQ(ids.press(7, 1000), 0) << "a finger already down keeps its id";
    EXPECT_EQ(ids.press(9, 1000), 2) << "the same finger number on another device is another finger";
    EXPECT_EQ(ids.lift(7, 1000), 0);
    EXPECT_EQ(ids.find(7, 1000), std::nullopt);
    EXPECT_EQ(ids.find(7, 2000), 1);
    EXPECT_EQ(ids.press(7, 3000), 0) << "a lifted id is free again";
    EXPECT_EQ(ids.lift(7, 4242), std::nullopt) << "a lift of a finger never seen is ignored";
    EXPECT_EQ(ids.liftAll(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(ids.press(7, 2000), 0);
}

}  // namespace
}  // namespace boo
