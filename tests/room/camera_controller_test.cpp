#include <gtest/gtest.h>

#include "room_fixture.hpp"

using namespace boo;

namespace {

float camX(test::Room& r) { return r.cam->position().x; }

TEST(CameraPan, LimitsKeepTheViewInsideTheBackground) {
    test::Room r;  // background 40 wide, view 20 wide
    auto* cc = CameraController::instance().get();
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(cc->minX(), -10);
    EXPECT_FLOAT_EQ(cc->maxX(), 10);
}

TEST(CameraPan, TheRoomFollowsTheFingerOneToOneAndStopsAtTheEdges) {
    test::Room r;  // 50 px per unit
    r.press({500, 250});
    r.drag({400, 250});  // finger left 2 units: camera right 2
    EXPECT_NEAR(camX(r), 2, 1e-4);
    EXPECT_FLOAT_EQ(r.cam->position().z, -10);
    r.drag({-2000, 250});  // far beyond the right edge
    EXPECT_NEAR(camX(r), 10, 1e-4);
    r.drag({450, 250});  // back again: measured from the pan's start
    EXPECT_NEAR(camX(r), 1, 1e-4);
    r.release({450, 250});
    r.drag({100, 250});
    EXPECT_NEAR(camX(r), 1, 1e-4) << "no pan without a press";
}

TEST(CameraPan, LocksPopupsAndControlsHoldTheRoom) {
    {
        test::Room r;
        r.press({500, 250});
        CameraController::stop() = true;  // something took the press
        r.drag({100, 250});
        EXPECT_FLOAT_EQ(camX(r), 0);
        CameraController::stop() = false;  // following resumes where the finger's whole move says
        r.drag({400, 250});
        EXPECT_NEAR(camX(r), 2, 1e-4);
    }
    {
        test::Room r;
        CameraController::stop() = true;
        r.press({500, 250});
        CameraController::stop() = false;
        r.drag({100, 250});
        EXPECT_FLOAT_EQ(camX(r), 0) << "a press refused at its start never pans";
    }
    {
        test::Room r;
        GameManager::Instance().ForUI = true;
        r.press({500, 250});
        r.drag({100, 250});
        EXPECT_FLOAT_EQ(camX(r), 0);
    }
    {
        test::Room r;
        r.press({990, 490});  // on the button
        r.drag({100, 490});
        EXPECT_FLOAT_EQ(camX(r), 0);
    }
}

TEST(CameraPan, AWiderScreenShrinksTheRangeAndANarrowBackgroundCentres) {
    {
        test::Room r;
        r.engine.setScreenSize(2000, 500);  // view 40 wide: no room to pan
        r.frames();
        EXPECT_FLOAT_EQ(CameraController::instance()->minX(), 0);
        EXPECT_FLOAT_EQ(CameraController::instance()->maxX(), 0);
    }
    {
        test::Room r(12);  // narrower than the 20-unit view
        r.press({500, 250});
        r.drag({100, 250});
        EXPECT_FLOAT_EQ(camX(r), 0);
    }
}

}  // namespace
