// A child dropped on the character bar while it slides takes the look of where the
// bar is going: open (full size, hands out, draggable once the bar is up) or shut
// (tiny, still, hands hidden). On the real kitchen, with one finger: the button,
// then a child carried down onto the moving bar.

#include <gtest/gtest.h>

#include "platform/headless/session.hpp"
#include "support/real_room.hpp"

namespace boo::test {
namespace {

constexpr float kFloorY = -2.9f;

struct Slide {
    const char* what;
    bool opening;
};

void PrintTo(const Slide& s, std::ostream* os) { *os << s.what; }

class DroppedWhileTheBarSlides : public ::testing::TestWithParam<Slide> {};

bool handsShown(CharacterManager& c) {
    for (std::size_t slot = 0; slot < 2; ++slot)
        if (SceneNode* h = c.hand(slot); !h || !h->activeSelf()) return false;
    return true;
}

TEST_P(DroppedWhileTheBarSlides, TakesTheLookOfWhereTheBarGoes) {
    const bool opening = GetParam().opening;
    RealRoom r;
    SceneNode& kid = r.kid(1);
    CharacterManager& c = RealRoom::cm(kid);
    // A child comes out onto the kitchen floor first.
    r.openBar();
    r.carryBy(kid, {Camera::main()->node().position().x + 3, kFloorY, 0});
    ASSERT_FALSE(c.isInCharacterBar);
    if (opening) {
        r.tapButton();
        r.seconds(0.9f);
        ASSERT_FALSE(r.bar().isCharacterPanelOpen);
    }

    r.tapButton();  // the bar starts to slide
    ASSERT_TRUE(r.bar().moving());
    Vec3 from = kid.position() + Vec3{0, 0.6f, 0} * kid.lossyScale().y;
    r.press(r.px(from));
    ASSERT_EQ(ItemMover::selectedItem().get(), &kid);
    Vec3 offset = kid.position() - from;
    Vec3 barMiddle;
    for (int i = 1; i <= 8; ++i) {
        // The bar moves under the finger: aim at where it is now.
        barMiddle = r.bar().myBarRenderer->bounds().center;
        r.drag(r.px(lerp(from, barMiddle - offset, static_cast<float>(i) / 8)));
    }
    barMiddle = r.bar().myBarRenderer->bounds().center;
    r.release(r.px(barMiddle - offset));
    ASSERT_TRUE(r.bar().moving()) << "let go while the bar still slides";
    ASSERT_TRUE(c.isInCharacterBar) << "the bar took the child in";

    r.seconds(1);
    ASSERT_FALSE(r.bar().moving());
    ASSERT_EQ(r.bar().isCharacterPanelOpen, opening);
    float want = opening ? r.bar().def().characterScalingUpFactor : r.bar().def().characterScalingDownFactor;
    EXPECT_NEAR(kid.localScale().x, want, 1e-3f);
    EXPECT_EQ(handsShown(c), opening);
    EXPECT_EQ(c.isAllowToDrag, opening);
    EXPECT_EQ(kid.getComponent<CollisionShape>()->enabled(), opening);

    if (!opening) return;
    // Out of the open bar it is a child like any other, hands ready.
    Vec3 room{kid.position().x, kFloorY, 0};
    r.carryBy(kid, room);
    EXPECT_FALSE(c.isInCharacterBar);
    EXPECT_TRUE(handsShown(c)) << "the hands came out of the bar too";
    EXPECT_TRUE(c.hand(0)->getComponent<CollisionShape>()->enabled()) << "and can take what the child is given";
}

INSTANTIATE_TEST_SUITE_P(Kitchen, DroppedWhileTheBarSlides,
                         ::testing::Values(Slide{"opening", true}, Slide{"closing", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The same, as recorded sessions of a child's touches in the kitchen.
struct Recorded {
    const char* session;
    bool inBar;      // where Wanda ends
    float scale;     // her scale there
    bool handsOut;   // her hands shown
    bool draggable;  // she can be picked up
};

void PrintTo(const Recorded& r, std::ostream* os) { *os << r.session; }

class ARecordedDropOnTheSlidingBar : public ::testing::TestWithParam<Recorded> {};

TEST_P(ARecordedDropOnTheSlidingBar, EndsAsTheSessionShows) {
    const Recorded& want = GetParam();
    RealRoom r;
    std::string err;
    Ref<SceneNode> wanda = &r.at(std::string(kBar) + "/Point2/Wanda");
    auto rec = loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/characters/sessions/" + want.session, err);
    ASSERT_TRUE(rec) << err;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) r.input().push(ev);
        r.engine.frame(f.dt);
    }
    ASSERT_TRUE(wanda);
    CharacterManager& c = RealRoom::cm(*wanda);
    EXPECT_EQ(c.isInCharacterBar, want.inBar);
    EXPECT_NEAR(wanda->localScale().x, want.scale, 1e-3f);
    EXPECT_EQ(handsShown(c), want.handsOut);
    EXPECT_EQ(c.isAllowToDrag, want.draggable);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

INSTANTIATE_TEST_SUITE_P(Kitchen, ARecordedDropOnTheSlidingBar,
                         ::testing::Values(
                             // Taken in while the bar slid up, then carried out again: a full-size child with hands.
                             Recorded{"wanda_dropped_on_the_opening_bar.txt", false, 0.7f, true, true},
                             // Taken in while the bar slid away: tiny and still in the shut bar.
                             Recorded{"wanda_dropped_on_the_closing_bar.txt", true, 0.1f, false, false}),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("opening") : std::string("closing");
                         });

}  // namespace
}  // namespace boo::test
