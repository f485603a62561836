// The icon slots and the grown-up gate on the game's own main menu, with the feed
// served by a test server: what a child's tap does, what a grown-up's answer does.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "net_world.hpp"
#include "pictures.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/offscreen.hpp"
#include "promo/server_icon_ad.hpp"
#include "promo/ts_icon_ads.hpp"
#include "room/settings_keys.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell/shell_world.hpp"

using namespace boo;
using namespace boo::test;

namespace {

// Plays the game's menu against a local test server to check which icons appear and what may open
// a link. The constructor serves a feed of three records and their pictures, then starts the feed;
// a test that needs another reply replaces the route before it loads the menu. run() moves
// requests and frames on together until a slot shows its icon. A tap on the icon opens the gate,
// type() answers it, and the links and pings that follow are read from device().opened and the
// server's hit counts.
struct IconMenu : ShellWorld {
    std::unique_ptr<TestServer> server = std::make_unique<TestServer>();

    explicit IconMenu(bool ping = false, bool offline = false) : ShellWorld(gameScenes(), testDataDir(), offline) {
        settings().setInt(keys::Privacy, 1);
        server->route("/feed",
                      {200, "[" + record(1, "com.maker.one", server->url("/one.png"), true, server->url("/hit1")) +
                                ", " + record(2, "com.maker.two", server->url("/two.png"), false) + ", " +
                                record(3, "com.maker.three", server->url("/three.jpg")) + "]"});
        server->route("/one.png", {200, pngFile(180, 180)});
        server->route("/two.png", {200, pngFile(180, 180)});
        server->route("/three.jpg", {200, jpegFile(120, 120)});
        server->route("/hit1", {200, "ok"});
        IconFeed::Config c = testConfig(server->url("/feed"));
        c.ping = ping;
        feed().start(c);
    }
    IconFeed& feed() { return engine.system<IconFeed>(); }
    Http& http() { return engine.system<Http>(); }
    // A failed ASSERT here returns from load only; the calling test goes on to its next line.
    void load(const char* scene = "MainMenu") {
        std::string err;
        ASSERT_TRUE(engine.loadNow(scene, &err)) << err;
    }
    void run(float s) {
        // The small margin absorbs float error in the sum, so run(1) takes 30 steps even if 30 ×
        // 1/30 lands just short of 1. Requests are settled before each frame, so that frame can
        // act on their replies.
        for (float t = 0; t < s - 1e-4f; t += 1.0f / 30) {
            test::settle(http());
            frames(1, 1.0f / 30);
        }
    }
    TSIconAds* slot(const std::string& path) { return node(path)->getComponent<TSIconAds>(); }
    GrownUpGate& gate() { return *GrownUpGate::instance().get(); }
    /// Types a number on the gate's keys, as a finger would.
    void type(int n) {
        // Compared before the first tap, while the gate still holds the question that n was chosen
        // for. A wrong number closes the gate on its last digit, so only the right one goes on to
        // Enter.
        bool right = n == gate().answer();
        for (char ch : std::to_string(n)) tap("GrownUpGate/Panel/Card/Key" + std::string(1, ch));
        if (right) tap("GrownUpGate/Panel/Card/Enter");  // the right digits wait for the tick
    }
    // Stays at two digits, as the answer has: 42 gives 43, but 99 gives 98, because 100 would need
    // a third key.
    int wrongAnswer() { return gate().answer() == 99 ? 98 : gate().answer() + 1; }
};

TEST(IconSlots, ShowTheirOwnRecordOnceFetchedActiveAndReady) {
    IconMenu m;
    m.load();
    TSIconAds* one = m.slot("Menu/IconAd1");
    TSIconAds* two = m.slot("Menu/IconAd2");
    EXPECT_FALSE(one->node().getComponent<UiImage>()->enabled()) << "hidden until its icon is there";
    EXPECT_FALSE(one->node().getComponent<UiButton>()->enabled());
    m.run(2);
    ASSERT_TRUE(one->showingAd);
    EXPECT_EQ(one->shownAd()->bundle_id, "com.maker.one");
    EXPECT_TRUE(one->node().getComponent<UiImage>()->enabled());
    EXPECT_EQ(one->node().getComponent<UiImage>()->sprite, one->sprite());
    EXPECT_TRUE(m.node("Menu/IconAd1/Frame")->activeSelf());
    EXPECT_FALSE(two->showingAd) << "record 2 is inactive";
    EXPECT_FALSE(m.node("Menu/IconAd2/Frame")->activeSelf());
    // The inactive record's picture is not even requested, so the slot is empty by choice and not
    // because a download failed.
    EXPECT_EQ(m.server->hits("/two.png"), 0);
    EXPECT_TRUE(m.slot("Popups/ExitPopup/IconAd3")->showingAd == false) << "the popup is closed";

    // Hidden and shown again (scene data may do it), it keeps its icon and its one click.
    m.node("Menu/IconAd1")->setActive(false);
    m.frames();
    m.node("Menu/IconAd1")->setActive(true);
    m.frames();
    EXPECT_TRUE(one->node().getComponent<UiButton>()->enabled());
    EXPECT_EQ(one->node().getComponent<UiImage>()->sprite, one->sprite());
    int opened = 0;
    // Added after the slot was hidden and shown again, so it counts how often the button fires for
    // one tap from then on.
    one->node().getComponent<UiButton>()->addListener([&] { ++opened; });
    m.tap("Menu/IconAd1");
    EXPECT_TRUE(m.gate().isOpen());
    m.tap("GrownUpGate/Panel/Card/Close");
    EXPECT_EQ(opened, 1);

    // The exit popup's slot shows its JPEG icon once the popup opens.
    m.input().backKey(true);
    m.frames();
    m.input().backKey(false);
    m.run(1.5f);
    EXPECT_TRUE(m.slot("Popups/ExitPopup/IconAd3")->showingAd);
}

TEST(IconSlots, SpritesAreFreedWithTheMenuAndTheFeedIsNotFetchedAgain) {
    std::vector<std::uint64_t> freed;  // outlives the engine, which frees sprites to the end
    IconMenu m;
    m.load();
    m.run(2);
    auto& lib = m.engine.system<SpriteLibrary>();
    // Only record 1 has a sprite: record 2 is inactive and the popup with the third slot has not
    // been opened.
    EXPECT_EQ(lib.runtimeCount(), 1u);
    lib.released.subscribe(Callback<std::uint64_t>([&](std::uint64_t id) { freed.push_back(id); }, &freed));
    // The id is copied now because the sprite itself is gone once the next scene has loaded.
    std::uint64_t id = m.slot("Menu/IconAd1")->sprite()->id;
    m.load("LoadingMenu");
    EXPECT_EQ(lib.runtimeCount(), 0u);
    EXPECT_EQ(freed, (std::vector<std::uint64_t>{id}));
    m.load();
    m.run(2);
    EXPECT_TRUE(m.slot("Menu/IconAd1")->showingAd);
    // The feed belongs to the engine and not to the scene, so the second menu takes its icon from
    // what is already held: one request each, for two visits.
    EXPECT_EQ(m.server->hits("/feed"), 1);
    EXPECT_EQ(m.server->hits("/one.png"), 1);
}

TEST(IconSlots, AMenuUnloadedMidRequestIsNotCalledAndTheNextMenuGetsTheIcons) {
    IconMenu m;
    // Replaces the constructor's route before the menu loads, so the picture's reply is held back
    // by 300 ms.
    m.server->route("/one.png", {200, pngFile(180, 180), {}, Reply::Mode::Delay, 300});
    m.load();
    m.run(0.2f);
    m.load("LoadingMenu");  // the menu goes while its picture is on its way
    m.run(1);
    // The picture was finished with no menu there to take it, and the feed keeps it for the next
    // one.
    EXPECT_TRUE(m.feed().showable(1));
    m.load();
    m.run(1.6f);
    EXPECT_TRUE(m.slot("Menu/IconAd1")->showingAd);
}

TEST(GrownUpGate, AChildsTapOnAnIconNeverOpensALink) {
    IconMenu m(/*ping=*/true);
    m.load();
    m.run(2);
    ASSERT_TRUE(m.slot("Menu/IconAd1")->showingAd);
    // Taps anywhere and on the keys: the gate opens, takes one try and closes.
    for (int round = 0; round < 5; ++round) {
        m.tap("Menu/IconAd1");
        ASSERT_TRUE(m.gate().isOpen());
        // ForUI must be true for as long as the gate is open and false again after each way out,
        // or the game behind would stay in the wrong state.
        EXPECT_TRUE(GameManager::Instance().ForUI);
        m.tap("Menu/Privacy");  // under the gate's shade: nothing
        EXPECT_FALSE(m.node("Popups/PrivacyBox")->activeSelf());
        m.type(m.wrongAnswer());
        EXPECT_FALSE(m.gate().isOpen()) << "one try";
        EXPECT_FALSE(GameManager::Instance().ForUI);
    }
    m.tap("Menu/IconAd1");
    m.tap("GrownUpGate/Panel/Card/Close");
    EXPECT_FALSE(m.gate().isOpen());
    m.tap("Menu/IconAd1");
    m.backKey();
    EXPECT_FALSE(m.gate().isOpen()) << "the back key closes it too";
    EXPECT_FALSE(m.node("Popups/ExitPopup")->activeSelf()) << "and does not open the exit popup";
    // A second of frames gives a late link or ping time to arrive before the counts are read.
    m.run(1);
    EXPECT_TRUE(m.device().opened.empty());
    EXPECT_EQ(m.server->hits("/hit1"), 0) << "no ping without the grown-up";
}

TEST(GrownUpGate, TheRightAnswerOpensExactlyTheStoreLinkAndPingsOnlyWhenPingsAreOn) {
    for (bool ping : {false, true}) {
        SCOPED_TRACE(ping);
        IconMenu m(ping);
        m.load();
        m.run(2);
        m.tap("Menu/IconAd1");
        m.type(m.gate().answer());
        EXPECT_FALSE(m.gate().isOpen());
        m.run(0.5f);
        // Comparing the whole list checks the link's exact text and also that nothing else was
        // opened.
        EXPECT_EQ(m.device().opened, (std::vector<std::string>{"market://details?id=com.maker.one"}));
        EXPECT_EQ(m.server->hits("/hit1"), ping ? 1 : 0);
    }
}

TEST(GrownUpGate, AFailingPingStillOpensTheStore) {
    IconMenu m(true);
    m.server->route("/hit1", {500, "down"});
    m.load();
    m.run(2);
    m.tap("Menu/IconAd1");
    m.type(m.gate().answer());
    m.run(1);
    EXPECT_EQ(m.device().opened, (std::vector<std::string>{"market://details?id=com.maker.one"}));
    EXPECT_EQ(m.server->hits("/hit1"), 1) << "tried once, never again";
    // Thirty seconds of game time, 900 frames, in which a retry would show up as a second hit.
    m.run(30);
    EXPECT_EQ(m.server->hits("/hit1"), 1);
}

TEST(GrownUpGate, StandsBeforeTheRateButtonAndThePrivacyPage) {
    IconMenu m;
    m.settings().setString(keys::PrivacyPolicyUrl, "https://maker.example/privacy");
    m.load();
    m.frames();
    m.tap("Menu/Rate");
    ASSERT_TRUE(m.gate().isOpen());
    EXPECT_TRUE(m.device().opened.empty());
    m.type(m.gate().answer());
    m.tap("Menu/Privacy");
    m.tap("Popups/PrivacyBox/Card/Read");  // the game's own page: nothing to guard
    EXPECT_FALSE(m.gate().isOpen());
    m.tap("PrivacyPage/Page/Card/Web");
    ASSERT_TRUE(m.gate().isOpen());
    EXPECT_TRUE(GameManager::Instance().ForUI);
    m.type(m.wrongAnswer());
    // The one entry is from the Rate button answered correctly above; the wrong answer for the web
    // page has added nothing.
    EXPECT_EQ(m.device().opened, (std::vector<std::string>{"market://details?id=com.boohouse.toyhouse"}));
    m.run(10.5f);  // a wrong answer shuts the gate for ten seconds
    m.tap("PrivacyPage/Page/Card/Web");
    m.type(m.gate().answer());
    EXPECT_EQ(m.device().opened.size(), 2u);
    EXPECT_EQ(m.device().opened.back(), "https://maker.example/privacy");
    m.tap("PrivacyPage/Page/Card/Close");
    EXPECT_TRUE(m.node("Popups/PrivacyBox")->activeSelf()) << "the box waits for its tick";
}

TEST(GrownUpGate, AsksInWordsAndShowsTheDigitsTyped) {
    IconMenu m;
    m.load();
    m.frames();
    m.tap("Menu/Rate");
    const std::string& q = m.node("GrownUpGate/Panel/Card/Question")->getComponent<UiText>()->text;
    EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
    EXPECT_NE(q.find(" times "), std::string::npos) << q;
    // The tens digit of the answer. For 42 it taps Key4, expects 4 in the first box, and the gate
    // stays open for the second digit.
    int first = m.gate().answer() / 10;
    m.tap("GrownUpGate/Panel/Card/Key" + std::to_string(first));
    EXPECT_EQ(m.node("GrownUpGate/Panel/Card/Box0/Digit")->getComponent<UiText>()->text, std::to_string(first));
    EXPECT_TRUE(m.gate().isOpen());
}

TEST(IconSlots, OfflineTheMenuPlaysTheSameAndShowsNoIcons) {
    IconMenu m(false, /*offline=*/true);
    m.load();
    m.run(5);
    EXPECT_EQ(m.server->hits("/feed"), 0);
    EXPECT_FALSE(m.slot("Menu/IconAd1")->showingAd);
    EXPECT_FALSE(m.node("Menu/IconAd1")->getComponent<UiButton>()->enabled());
}

TEST(ScaleIcons, SizesToTheCameraAndPinsToTheLeftEdge) {
    World w;
    auto scene = std::make_unique<Scene>("S");
    SceneNode& cam = scene->createNode("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;
    SceneNode& holder = scene->createNode("Holder");
    holder.setLocalPosition({3, 2, 0});
    // Kept inactive until the scene and its camera are in the engine, so the component does its
    // sizing on setActive(true), when there is a main camera to measure by.
    holder.setActive(false);
    holder.addComponent<ScaleIcons>();
    w.engine.replaceScene(std::move(scene));
    w.frames();
    holder.setActive(true);
    EXPECT_FLOAT_EQ(holder.localScale().x, 900);
    EXPECT_FLOAT_EQ(holder.localScale().z, 1);
    // Only x is pinned: it moves from 3 to the camera's left edge, while y keeps the 2 it was
    // given.
    EXPECT_NEAR(holder.position().x, Camera::main()->bottomLeftWorld().x, 1e-3);
    EXPECT_FLOAT_EQ(holder.position().y, 2);
}

}  // namespace

namespace {

// The menu as a child sees it: icons in their corner, then the gate in front.
TEST(IconSlots, ScreenshotsShowTheIconsAndTheGate) {
    IconMenu m;
    m.load();
    m.run(2);
    auto dir = std::filesystem::temp_directory_path() / "boohouse-promo-shots";
    std::filesystem::create_directories(dir);
    auto shoot = [&](const char* name) {
        std::string err;
        auto file = dir / name;
        EXPECT_TRUE(renderToPng(m.engine.system<Renderer>(), m.engine.screenWidth(), m.engine.screenHeight(),
                                file.string(), err))
            << err;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto img = decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                               ImageRules{16, 4096});
        EXPECT_TRUE(img);
        // A failed decode gives an empty image of width 0. The ASSERT_GT after each shot stops the
        // test there, before pixel() would index into no data.
        return img.value_or(DecodedImage{});
    };
    auto pixel = [](const DecodedImage& img, const SceneNode& n, float across = 0.5f) {
        UiScreenRect r = layoutOf(n).rect;
        // The layout measures y up from the bottom and the image counts rows from the top, so y is
        // turned over. In a 720 px image a rect with y 100 and height 40 has its middle at 120,
        // which is row 719 - 120 = 599.
        int x = static_cast<int>(r.x + r.w * across), y = img.height - 1 - static_cast<int>(r.y + r.h / 2);
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    DecodedImage menu = shoot("menu_icons.png");
    ASSERT_GT(menu.width, 0);
    auto c = pixel(menu, *m.node("Menu/IconAd1"));
    EXPECT_NEAR(c[0], 250, 12);  // the middle of the served icon
    EXPECT_NEAR(c[1], 170, 12);
    EXPECT_NEAR(c[2], 60, 12);
    m.tap("Menu/IconAd1");
    m.frames();
    DecodedImage gate = shoot("gate_open.png");
    ASSERT_GT(gate.width, 0);
    auto key = pixel(gate, *m.node("GrownUpGate/Panel/Card/Key5"), 0.2f);  // beside the digit
    // Compares two channels and not an exact colour, so the key's shade may change as long as it
    // has more blue than green.
    EXPECT_GT(key[2], key[1]) << "a purple key over the menu";
}

}  // namespace
