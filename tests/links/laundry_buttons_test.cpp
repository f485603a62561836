// The washing machine's two buttons are drawn small on the machine; a finger that
// lands beside the picture, within a small child's reach, still presses them.

#include <gtest/gtest.h>

#include "links/links_world.hpp"
#include "minigames/laundry_working.hpp"
#include "platform/render/camera.hpp"

namespace boo::test {
namespace {

TEST(LaundryButtons, TakeAFingerSizedPressBesideTheirPicture) {
    RoomWorld w("LaundryMachineGame");
    auto* game = w.engine.findObjectOfType<LaundryWorking>();
    ASSERT_TRUE(game);
    game->DetergentWork();  // the box pours its powder, then the green button arms
    w.seconds(6);
    for (const char* button : {"GreenBtn", "RedBtn"}) {
        SCOPED_TRACE(button);
        if (std::string(button) == "RedBtn") w.seconds(LaundryWorking::kWashSeconds + 0.5f);
        SceneNode& b = w.at(button);
        auto* shape = b.getComponent<CollisionShape>();
        ASSERT_TRUE(shape) << "armed";
        Vec3 size = shape->worldBounds().size();
        EXPECT_GE(size.x, 1.2f - 1e-3f);
        EXPECT_GE(size.y, 1.2f - 1e-3f);
        // 0.55 units below the button's middle: past its picture, inside the finger's box.
        Vec3 at = b.position() + Vec3{0, -0.55f, 0};
        Vec3 s = Camera::main()->worldToScreen(at);
        w.press({s.x, s.y});
        w.release({s.x, s.y});
        w.frames(2);
        EXPECT_FALSE(b.getComponent<CollisionShape>()) << "the press was the button's: it disarmed";
    }
}

}  // namespace
}  // namespace boo::test
