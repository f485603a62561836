// The rooms' lights glow: a halo behind each lit lamp or bulb while a bloom volume is
// on, as strong as the volume's faded value says, and none from a lamp switched off.

#include <algorithm>
#include <vector>

#include "platform/core/scene_node.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/glow_light.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"
#include "rooms/effects.hpp"
#include "rooms/room_world.hpp"

using namespace boo;
using test::RoomWorld;

namespace {

// What a frame draws, one entry per call: the picture, the middle and the alpha.
struct Call {
    const Sprite* sprite;
    Vec2 mid;
    Color color;
    float alpha;
    bool halo() const { return sprite && sprite->path == "runtime/halo"; }
};

struct Frame : RenderBackend {
    std::vector<Call> calls;
    void begin(int, int, Color) override { calls.clear(); }
    void drawTriangles(const Sprite* s, const Vertex* v, int n, const int*, int) override {
        Vec2 m{0, 0};
        for (int i = 0; i < n; ++i) m = m + Vec2{v[i].x, v[i].y} / static_cast<float>(n);
        calls.push_back({s, m, n > 0 ? v[0].color : Color{}, n > 0 ? v[0].color.a : 0});
    }
    void drawText(const std::string&, const ScreenRect&, float, Color, TextAlign) override {}
    void end() override {}

    std::vector<Call> halos() const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const Call& c) { return c.halo(); });
        return out;
    }
};

struct Drawn {
    explicit Drawn(RoomWorld& w) { w.engine.system<Renderer>().render(frame); }
    Frame frame;
};

// A room without lights of its own, and three pictures in the middle of the view.
struct Lights : RoomWorld {
    Lights() : RoomWorld("HallScene") {
        Vec3 mid = Camera::main()->node().position();
        bright = &lamp("Bright", {mid.x - 3, mid.y, 0}, 1.0f);
        dim = &lamp("Dim", {mid.x, mid.y, 0}, 0.5f);
        plain = &at("Room").createChild("Plain");
        plain->setPosition({mid.x + 3, mid.y, 0});
        auto& sv = plain->addComponent<SpriteView>();
        sv.sprite = engine.system<SpriteLibrary>().get("sprites/outdoor/fairy_bulb");
        sv.sortingOrder = 500;
    }
    SceneNode& lamp(const char* name, Vec3 at_, float brightness) {
        SceneNode& n = at("Room").createChild(name);
        n.setPosition(at_);
        auto& sv = n.addComponent<SpriteView>();
        sv.sprite = engine.system<SpriteLibrary>().get("sprites/outdoor/fairy_bulb");
        sv.color = Color{1, 0.8f, 0.3f, 1};
        sv.sortingOrder = 500;
        n.addComponent<GlowLight>().brightness = brightness;
        return n;
    }
    BloomEffectHandler& addVolume() {
        SceneNode& n = at("Room").createChild("Glow");
        n.addComponent<BloomVolume>();
        auto& h = n.addComponent<BloomEffectHandler>();
        step();
        return h;
    }
    SceneNode* bright;
    SceneNode* dim;
    SceneNode* plain;
};

// Where the middle of a node's picture is drawn, in the draw list's pixels.
Vec2 middleOf(const SceneNode& n) {
    Vec3 q = Camera::main()->worldToScreen(n.getComponent<SpriteView>()->bounds().center);
    return {q.x, static_cast<float>(Engine::current().screenHeight()) - q.y};
}

bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2; }

const Call* picture(const Frame& f, const SceneNode& n) {
    const Sprite* s = n.getComponent<SpriteView>()->sprite;
    for (const Call& c : f.calls)
        if (c.sprite == s && near(c.mid, middleOf(n))) return &c;
    return nullptr;
}

TEST(Glow, WithoutAVolumeNothingHasAHalo) {
    Lights w;
    w.step();
    EXPECT_TRUE(Drawn(w).frame.halos().empty());
}

TEST(Glow, OnlyTheBrightLightHasAHaloJustBehindItInItsColour) {
    Lights w;
    w.addVolume();
    Drawn d(w);
    auto halos = d.frame.halos();
    ASSERT_EQ(halos.size(), 1u) << "the dim light and the plain picture stay as they are";
    const Call* lamp = picture(d.frame, *w.bright);
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(near(halos[0].mid, lamp->mid));
    // A paler shade of the lamp's own colour (1, 0.8, 0.3): lighter, never darker, same hue.
    const Color& c = halos[0].color;
    EXPECT_EQ(c.r, 1);
    EXPECT_GT(c.g, 0.8f);
    EXPECT_GT(c.b, 0.3f);
    EXPECT_GT(c.g, c.b);
    EXPECT_LT(c.b, 0.9f) << "not plain white";
    auto at = [&](const Call* c) { return c - d.frame.calls.data(); };
    const Call* halo =
        &*std::find_if(d.frame.calls.begin(), d.frame.calls.end(), [](const Call& c) { return c.halo(); });
    EXPECT_EQ(at(halo) + 1, at(lamp)) << "drawn right behind its lamp, nothing between";
}

TEST(Glow, TheHaloFollowsTheFadedValueAndNeverDiesWhileTheLightIsOn) {
    Lights w;
    auto& h = w.addVolume();
    auto alpha = [&] {
        auto halos = Drawn(w).frame.halos();
        return halos.size() == 1 ? halos[0].alpha : -1.0f;
    };
    // The start-up fade from 0.4 dims a brighter glow to the lamp's steady one.
    float start = alpha();
    w.seconds(4);
    float mid = alpha();
    w.seconds(5);
    float steady = alpha();
    ASSERT_EQ(h.value(), 0);
    EXPECT_GT(start, mid);
    EXPECT_GT(mid, steady);
    EXPECT_GT(steady, 0.3f) << "a lit lamp keeps glowing after the fade";
    w.seconds(10);
    EXPECT_EQ(alpha(), steady) << "and stays so";

    // The rise after BloomValueSetToZero brightens it past where it began.
    h.BloomValueSetToZero();
    w.seconds(10);
    float half = alpha();
    w.seconds(11);
    float top = alpha();
    EXPECT_GT(half, steady);
    EXPECT_GT(top, half);
    EXPECT_GT(top, start);

    // The volume's intensity scales it; at 0 there is none.
    BloomVolume& v = *w.at("Room/Glow").getComponent<BloomVolume>();
    v.intensity = 0.5f;
    EXPECT_NEAR(alpha(), top * 0.5f, 0.01f);
    v.intensity = 0;
    EXPECT_TRUE(Drawn(w).frame.halos().empty());
}

TEST(Glow, AHiddenLightHasNoHalo) {
    Lights w;
    w.addVolume();
    w.bright->getComponent<SpriteView>()->color.a = 0;  // a blink's dark phase
    EXPECT_TRUE(Drawn(w).frame.halos().empty());
    w.bright->getComponent<SpriteView>()->color.a = 1;
    w.bright->setActive(false);
    EXPECT_TRUE(Drawn(w).frame.halos().empty());
}

// The real rooms: a lamp glows while it is on and not once a tap switched it off.
struct LampCase {
    const char* scene;
    const char* lamp;     // the node a tap switches
    Vec3 tapOffset;       // where its box is, from the node
    const char* litLook;  // the node that shows while it is on
    bool startsOn;
};

class RoomLamps : public ::testing::TestWithParam<LampCase> {};

TEST_P(RoomLamps, GlowsOnlyWhileOn) {
    const LampCase& c = GetParam();
    RoomWorld w(c.scene);
    SceneNode& lamp = w.at(c.lamp);
    w.panTo(lamp.position().x);
    SceneNode& lit = w.at(std::string(c.lamp) + "/" + c.litLook);
    // Its halo may reach past the screen's edge and be cut, so it is told by the count.
    auto halos = [&] { return Drawn(w).frame.halos().size(); };
    EXPECT_EQ(lit.activeInHierarchy(), c.startsOn);
    std::size_t before = halos();
    w.tap(lamp.position() + c.tapOffset);
    ASSERT_EQ(lit.activeInHierarchy(), !c.startsOn) << "the tap switched it";
    std::size_t after = halos();
    if (c.startsOn)
        EXPECT_EQ(after + 1, before) << "switched off, its halo is gone";
    else
        EXPECT_EQ(after, before + 1) << "switched on, it glows";
    w.tap(lamp.position() + c.tapOffset);
    EXPECT_EQ(halos(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomLamps,
    ::testing::Values(LampCase{"ToyandKitchenScene", "Room/Kitchen/PendantLampLeft", {0, -2, 0}, "ShadeOn", true},
                      LampCase{"ToyandKitchenScene", "Room/ToyRoom/WallLampLeft", {0, 0, 0}, "ShadeOn", true},
                      LampCase{"HouseOutDoor", "Room/LampPostLeft", {0, 3.4f, 0}, "LampLight", false},
                      LampCase{"WashroomScene", "Room/WallLampLeft", {0, 0.2f, 0}, "LampGlow", true}),
    [](const auto& info) {
        std::string s = std::string(info.param.scene) + "_" + info.param.lamp;
        std::replace_if(
            s.begin(), s.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return s;
    });

// The toy room's fairy bulbs glow in the colour they dance to.
TEST(Glow, TheToyRoomsPartyBulbsGlowInTheirOwnColours) {
    RoomWorld w("ToyandKitchenScene");
    SceneNode& garland = w.at("Room/ToyRoom/PartyLights3");
    w.panTo(garland.position().x);
    Drawn d(w);
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        SceneNode& bulb = w.at("Room/ToyRoom/PartyLights3/Bulb" + std::to_string(i));
        const Call* pic = picture(d.frame, bulb);
        ASSERT_NE(pic, nullptr) << bulb.name() << " is in view";
        auto at = pic - d.frame.calls.data();
        if (at > 0 && d.frame.calls[static_cast<std::size_t>(at - 1)].halo()) ++lit;
    }
    EXPECT_EQ(lit, 5);
}

}  // namespace

namespace {

// The toy-room clock opens the card game; every 6 s it gives a little pulse, so a
// child sees it is something to tap, and it always comes back to its own size.
TEST(Pulse, TheClockPulsesEverySixSecondsAndKeepsItsSize) {
    RoomWorld w("ToyandKitchenScene");
    SceneNode& clock = w.at("Room/Divider/Clock");
    std::vector<int> dips;  // frames at which a pulse was at its smallest
    float last = 1;
    bool falling = false;
    for (int f = 0; f < 14 * 60; ++f) {
        w.step();
        float s = clock.localScale().x;
        if (s < last)
            falling = true;
        else if (falling && s > last) {
            dips.push_back(f);
            EXPECT_NEAR(last, 0.8f, 0.02f);
            falling = false;
        }
        last = s;
    }
    ASSERT_EQ(dips.size(), 2u);
    EXPECT_NEAR((dips[1] - dips[0]) / 60.0f, 6, 0.1f);
    EXPECT_EQ(clock.localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
