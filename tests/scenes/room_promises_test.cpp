// Props that look like they do something do it, on the real rooms: the hall's
// frames change their picture on a tap like every frame of the house, a child let go
// over the hall's pouf sits on it, the toy chest shuts from a tap on its body as well
// as on its lid, and the fireplace's knobs each answer their own tap.

#include <gtest/gtest.h>

#include <set>

#include "support/containers.hpp"

namespace boo::test {
namespace {

TEST(HallFrames, EachTapShowsTheNextPictureGoingRoundAllThree) {
    RealRoom r("HallScene", RealRoom::wide());
    for (const char* path : {"Room/PictureFrameLeft", "Room/PictureFrameRight"}) {
        SCOPED_TRACE(path);
        SceneNode& frame = r.at(path);
        SpriteView& picture = *r.at(std::string(path) + "/Piece1").getComponent<SpriteView>();
        Vec3 middle = RealRoom::middleOf(frame);
        std::vector<const Sprite*> seen{picture.sprite};
        for (int i = 0; i < 3; ++i) {
            r.tap(middle);
            r.seconds(0.3f);
            seen.push_back(picture.sprite);
        }
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_NE(seen[i], seen[i - 1]) << "tap " << i << " changes the picture";
        std::set<const Sprite*> looks(seen.begin(), seen.end());
        EXPECT_EQ(looks.size(), 3u) << "the taps go round all three pictures";
    }
}

TEST(HallPouf, AChildLetGoOverItSits) {
    RealRoom r("HallScene", RealRoom::wide());
    SceneNode& wanda = r.at("Room/Wanda");
    SceneNode& seat = r.at("Room/Pouf/Seat/Point0");
    // Let go with the feet just over the cushion.
    Vec3 grip = RealRoom::middleOf(wanda);
    Vec3 lift = grip - wanda.position();
    ASSERT_EQ(r.carry(grip, seat.position() + lift + Vec3{0, 0.2f, 0}), &wanda);
    EXPECT_EQ(wanda.parent(), &seat) << "she sits on the pouf";
    EXPECT_FALSE(RealRoom::onDragLayer(wanda));
    // And gets up again with a press.
    EXPECT_TRUE(r.canTake(wanda));
}

TEST(ToyChest, ShutsFromItsBodyAsFromItsLid) {
    for (bool onBody : {true, false}) {
        SCOPED_TRACE(onBody ? "body" : "lid");
        RealRoom r("PlayGroundScene", RealRoom::wide());
        SceneNode& chest = r.at("Room/ToyChest");
        auto aim = aimAt(r, chest);
        ASSERT_TRUE(aim);
        r.tap(*aim);
        r.seconds(0.8f);
        ASSERT_FALSE(isShut(chest));
        Bounds body = chest.getComponent<SpriteView>()->bounds();
        Bounds lid = roomtaps::spriteBounds(r.at("Room/ToyChest/ChestLid"));
        // The chest's front, below what lies inside; or the raised lid.
        auto at = r.freePointIn(
            onBody ? Bounds::fromMinMax(body.min(), {body.max().x, body.min().y + body.size().y * 0.35f, 0}) : lid);
        ASSERT_TRUE(at);
        r.tap(*at);
        r.seconds(0.8f);
        EXPECT_TRUE(isShut(chest));
    }
}

TEST(FireplaceKnobs, EachAnswersATapAFingerFromItsMiddle) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    SceneNode& green = r.at("Room/Kitchen/Fireplace/GreenBtn");
    SceneNode& red = r.at("Room/Kitchen/Fireplace/RedBtn");
    SceneNode& flame = r.at("Room/Kitchen/Fireplace/Fire1");
    ASSERT_EQ(flame.localScale().x, 0) << "the fire starts out (wood lies on the hearth)";
    // Beside each knob's picture, where a child's fingertip lands on a near miss, and
    // on the side that faces the other knob.
    for (float dx : {0.4f, -0.4f}) {
        SCOPED_TRACE(dx);
        r.tap(green.position() + Vec3{dx, -0.35f, 0});
        r.seconds(2.5f);
        EXPECT_GT(flame.localScale().x, 0.5f) << "the green knob lights the fire";
        r.tap(red.position() + Vec3{dx, 0.35f, 0});
        r.seconds(2.5f);
        EXPECT_LT(flame.localScale().x, 0.05f) << "the red knob puts it out";
    }
}

}  // namespace
}  // namespace boo::test
