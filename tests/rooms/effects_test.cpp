// The rooms' little effects: blinking sprites, dancing lights, the glow, the touch
// sparkle and the pulse.

#include "rooms/effects.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/render/bloom.hpp"
#include "platform/render/sprite_view.hpp"
#include "rooms/room_world.hpp"

using namespace boo;
using test::RoomWorld;

namespace {

// Every test here starts from a fresh HouseOutDoor world. `sprite` gives its picture the colour
// (0.2, 0.3, 0.4, 1), which no effect tested here writes, so both a change and the lack of one can
// be seen.
struct Effects : RoomWorld {
    Effects() : RoomWorld("HouseOutDoor") {}
    SceneNode& sprite(const char* name) {
        SceneNode& n = at("Room").createChild(name);
        n.addComponent<SpriteView>().color = Color{0.2f, 0.3f, 0.4f, 1};
        return n;
    }
};

TEST(Effects, ABlinkingSpriteAlternatesInvisibleAndWhiteInPhasesOfAtMostOneSecond) {
    Effects w;
    SceneNode& star = w.sprite("Star");
    // The scene may be running tasks of its own, so the test compares with this count instead of
    // expecting exactly one.
    std::size_t before = w.engine.runningTasks();
    star.addComponent<BlinkEffect>();
    EXPECT_EQ(w.engine.runningTasks(), before + 1);
    auto& sv = *star.getComponent<SpriteView>();
    int phases = 0, longest = 0, run = 0;
    // The sprite's alpha is 0 or 1 here, so -1 makes the first frame count as the start of a
    // phase.
    float lastAlpha = -1;
    for (int f = 0; f < 600; ++f) {
        w.step();
        EXPECT_EQ(sv.color.r, 1);
        EXPECT_TRUE(sv.color.a == 0 || sv.color.a == 1);
        if (sv.color.a != lastAlpha) {
            ++phases;
            run = 0;
            lastAlpha = sv.color.a;
        }
        // The run is raised before it is compared, so the frame that begins a phase counts as 1.
        longest = std::max(longest, ++run);
    }
    // More than 10 phases in 600 frames means at least 11, about 54 frames each on average; a
    // blink that used the full second each time would fail.
    EXPECT_GT(phases, 10);
    EXPECT_LE(longest, 61) << "no phase is longer than a second";

    // Switched off and on again, it still blinks with one loop, not two.
    star.setActive(false);
    EXPECT_EQ(w.engine.runningTasks(), before);
    star.setActive(true);
    EXPECT_EQ(w.engine.runningTasks(), before + 1);
}

TEST(Effects, DancingLightsTakeTheirColoursFromTheList) {
    Effects w;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    SceneNode& bulb = w.sprite("Bulb");
    auto& lights = bulb.addComponent<DacingLights>();
    lights.ColorToChange.colours = {red, green, blue};
    // The list was filled after the component had joined an active node. Switching the bulb off
    // and on starts the loop afresh with the colours in place, and counting while it is off leaves
    // just that loop as the difference.
    bulb.setActive(false);
    std::size_t before = w.engine.runningTasks();
    bulb.setActive(true);
    EXPECT_EQ(w.engine.runningTasks(), before + 1) << "one loop per activation";
    std::set<std::tuple<float, float, float>> seen;
    auto& sv = *bulb.getComponent<SpriteView>();
    // Twenty seconds give each of the three colours time to come up. A blend between two colours,
    // or the sprite's first colour left standing for a frame, would add a fourth entry to the set.
    for (int f = 0; f < 60 * 20; ++f) {
        w.step();
        seen.insert({sv.color.r, sv.color.g, sv.color.b});
    }
    EXPECT_EQ(seen.size(), 3u) << "every colour of the list, and nothing else";
    EXPECT_TRUE(seen.count({1, 0, 0}) && seen.count({0, 1, 0}) && seen.count({0, 0, 1}));

    SceneNode& single = w.sprite("Single");
    single.setActive(false);
    single.addComponent<DacingLights>().ColorToChange.colours = {green};
    single.setActive(true);
    w.seconds(3);
    EXPECT_EQ(single.getComponent<SpriteView>()->color, green) << "one colour: it keeps it";
}

TEST(Effects, ADancingLightWithoutColoursIsAFaultOfTheScene) {
    LightColours c;
    // The least context the codec can be given: a colour list names no nodes, so resolving one may
    // return null.
    struct Ctx : LoadContext {
        SceneNode n;
        SceneNode* resolveNode(std::string_view) override { return nullptr; }
        SceneNode& self() override { return n; }
    } ctx;
    std::string err;
    EXPECT_FALSE(FieldCodec<LightColours>::read(c, Json::array(), ctx, err));
    EXPECT_NE(err.find("at least one colour"), std::string::npos);
    EXPECT_TRUE(FieldCodec<LightColours>::read(c, Json::parse(R"(["#ff0000"])"), ctx, err)) << err;

    Effects w;
    SceneNode& bulb = w.sprite("Bulb");
    bulb.addComponent<DacingLights>();  // left empty by code: nothing happens, nothing breaks
    w.seconds(2);
    EXPECT_EQ(bulb.getComponent<SpriteView>()->color, (Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST(Effects, TheSparkleShowsWhereThePressBeganForAsLongAsItLasts) {
    Effects w;
    // The sparkle is a child of the node that carries the component, so it can be switched off
    // while that node stays active.
    SceneNode& host = w.at("Room").createChild("Touch");
    SceneNode& sparkle = host.createChild("Sparkle");
    sparkle.addComponent<SpriteView>();
    host.addComponent<VFX>().Vfx = &sparkle;
    w.step();
    EXPECT_FALSE(sparkle.activeSelf());
    Vec3 at{2, 1, 0};
    w.input().fingerDown(0, w.px(at));
    w.step();
    EXPECT_TRUE(sparkle.activeSelf());
    EXPECT_NEAR(sparkle.position().x, at.x, 1e-3);
    EXPECT_NEAR(sparkle.position().y, at.y, 1e-3);
    // The drag goes from x = 2 to x = 5, and the sparkle must still stand at 2.
    w.input().fingerMove(0, w.px(at + Vec3{3, 0, 0}));
    w.step(5);
    EXPECT_TRUE(sparkle.activeSelf());
    EXPECT_NEAR(sparkle.position().x, at.x, 1e-3) << "it does not follow the drag";
    w.input().fingerUp(0, w.px(at + Vec3{3, 0, 0}));
    w.step();
    EXPECT_FALSE(sparkle.activeSelf());
}

struct Glow : Effects {
    Glow() {
        SceneNode& n = at("Room").createChild("Glow");
        n.addComponent<BloomVolume>();
        bloom = &n.addComponent<BloomEffectHandler>();
        // One frame lets the start-up fade begin, so the tests find a value just under or at 0.4.
        step();
    }
    BloomEffectHandler* bloom;
};

TEST(Effects, TheGlowFadesOutAtStartAndRisesToJustAboveOne) {
    Glow g;
    EXPECT_NEAR(g.bloom->value(), 0.4f, 0.01f);
    g.seconds(7.5f);
    EXPECT_GT(g.bloom->value(), 0) << "the fade-out takes 8 s";
    g.seconds(1);
    EXPECT_EQ(g.bloom->value(), 0);
    EXPECT_FALSE(g.bloom->BloomOffCheck);

    g.bloom->BloomValueSetToZero();
    g.seconds(10);
    // The rise is 0.05 a second: 0.5 after 10 s and 1 after 20 s. The next wait ends at 20.5 s,
    // just past the top; one frame adds less than 0.001, so the value stays under 1.01.
    EXPECT_NEAR(g.bloom->value(), 0.5f, 0.02f);
    g.seconds(10.5f);
    EXPECT_GT(g.bloom->value(), 1);
    EXPECT_LT(g.bloom->value(), 1.01f);
    EXPECT_FALSE(g.bloom->BloomOnCheck);
    g.seconds(2);
    EXPECT_LT(g.bloom->value(), 1.01f) << "and stays there";
}

TEST(Effects, TheGlowSwitchedOffDuringItsFadeRisesAgain) {
    Glow g;
    g.seconds(2);
    // The fade must still be running here, or the call below would meet a finished fade and prove
    // nothing about cutting one short.
    ASSERT_TRUE(g.bloom->BloomOffCheck);
    g.bloom->BloomValueSetToZero();
    g.seconds(5);
    EXPECT_NEAR(g.bloom->value(), 0.25f, 0.02f) << "not pinned at 0";
    EXPECT_FALSE(g.bloom->BloomOffCheck);
}

TEST(Effects, ThePulseShrinksAndComesBackWithoutFlatteningThePicture) {
    Effects w;
    SceneNode& pic = w.sprite("Round");
    auto& pulse = w.at("Room").createChild("Pulse").addComponent<AnimationaHandler>();
    pulse.roundSprite = &pic;
    pulse.RoundAnim();
    float smallest = 1;
    // The whole pulse, down to 0.8 and back to exactly 1, has to fit in these 27 frames, 0.45 s.
    // The z scale is checked in each of them, not just at the end.
    for (int f = 0; f < 27; ++f) {
        w.step();
        smallest = std::min(smallest, pic.localScale().x);
        EXPECT_EQ(pic.localScale().z, 1);
    }
    EXPECT_NEAR(smallest, 0.8f, 1e-3);
    EXPECT_EQ(pic.localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
