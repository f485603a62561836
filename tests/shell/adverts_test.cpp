// The advert wrapper with its drawn stand-in network, and the rate prompt.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/rate_prompt.hpp"
#include "room/settings_keys.hpp"
#include "shell/back_button_script.hpp"
#include "shell_world.hpp"
#include "support/tune.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

// Runs the advert wrapper and the rate prompt through simulated time, taps and stored settings,
// then checks request counts, what is visible and what was saved. An advert request is answered
// only once the network has started, so most advert tests let half a second pass first. An
// interstitial holds the engine's time scale at 0 until it closes, which the tests use to see
// whether the game is stopped. The prompt tests set the clock by hand, and several worlds opened
// in turn on one data folder act as successive runs of the app.
TEST(Adverts, EveryRequestIsChildDirectedAndNonPersonalisedWhateverTheConsent) {
    // Here -1 leaves the consent key unwritten; 7 is a value outside the usual pair of 0 and 1.
    for (int consent : {-1, 0, 1, 7}) {
        SCOPED_TRACE(consent);
        ShellWorld w(test::fixtureScenes(), test::testDataDir());
        if (consent >= 0) w.settings().setInt(Ads::kConsentKey, consent);
        ads().initialise();
        w.seconds(0.5f);
        ASSERT_TRUE(ads().initialized());
        ads().showBanner();
        EXPECT_TRUE(ads().showInterstitial());
        ads().hideBanner();
        // One request for each of the four calls: initialise, showBanner, showInterstitial and
        // hideBanner.
        ASSERT_EQ(ads().requests().size(), 4u);
        for (const AdRequest& r : ads().requests()) {
            EXPECT_TRUE(r.childDirected);
            EXPECT_TRUE(r.nonPersonalised);
            // An unwritten key is reported as 0, while 7 is reported as 7, neither clamped nor
            // refused.
            EXPECT_EQ(r.storedConsent, std::max(consent, 0)) << "read at every request";
        }
    }
}

TEST(Adverts, AFailedStartIsTriedAgainUntilTheNetworkComesAndRepeatsAreHarmless) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir(), /*offline=*/true);
    ads().initialise();
    // A second call while the first attempt is still running must not add an attempt, hence the
    // count of 1 below.
    ads().initialise();
    w.seconds(0.5f);
    EXPECT_FALSE(ads().initialized());
    EXPECT_EQ(ads().count(AdCall::Initialise), 1u);
    ads().initialise();  // the menu asks again while a retry waits
    // The attempt failed within the first half second, so 2 s more is enough for the first retry.
    // The later waits add half a second to the delay for the same reason.
    w.seconds(2);
    EXPECT_EQ(ads().count(AdCall::Initialise), 2u) << "the first retry after 2 s";
    w.seconds(5.5f);
    EXPECT_EQ(ads().count(AdCall::Initialise), 3u) << "then after 5 s";
    // The connection returns during the 15 s wait, and the fourth attempt succeeds without another
    // call to initialise.
    w.device().reach = Reachability::ViaCarrier;
    w.seconds(15.5f);
    EXPECT_TRUE(ads().initialized());
    EXPECT_EQ(ads().count(AdCall::Initialise), 4u);
    ads().initialise();
    EXPECT_EQ(ads().count(AdCall::Initialise), 4u) << "started is started";
}

TEST(Adverts, AfterEveryRetryFailedTheNextRequestStartsAFreshRound) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir(), /*offline=*/true);
    ads().initialise();
    // The five delays add up to 112 s, and 5 s more leave room for the attempts themselves.
    w.seconds(2 + 5 + 15 + 30 + 60 + 5, 0.1f);
    // The first attempt plus one for each entry in the retry table.
    const std::size_t tries = 1 + std::size(Ads::kRetrySeconds);
    EXPECT_EQ(ads().count(AdCall::Initialise), tries);
    EXPECT_FALSE(ads().starting());
    // Twice the longest delay, so a further retry would have shown up in the count.
    w.seconds(120, 0.1f);
    EXPECT_EQ(ads().count(AdCall::Initialise), tries) << "given up";
    w.device().reach = Reachability::ViaLocalNetwork;
    ads().initialise();
    w.seconds(0.5f);
    EXPECT_TRUE(ads().initialized());
}

TEST(Adverts, ABannerAskedForEarlyShowsOnceStartedUnlessHiddenMeanwhile) {
    {
        ShellWorld w(test::fixtureScenes(), test::testDataDir());
        // The banner is asked for before the network has started, so the request has to be
        // remembered until the start completes.
        ads().showBanner();
        EXPECT_FALSE(ads().bannerVisible());
        w.seconds(0.5f);
        EXPECT_TRUE(ads().bannerVisible());
        SceneNode* banner = ads().standIn()->bannerNode();
        ASSERT_NE(banner, nullptr);
        UiScreenRect r = layoutOf(*banner).rect;
        EXPECT_FLOAT_EQ(r.y, 0) << "along the bottom edge";
        // 960 is the middle of a screen 1920 wide.
        EXPECT_NEAR(r.x + r.w / 2, 960, 0.5f);
        EXPECT_TRUE(w.engine.system<Ui>().isPointerOver({960, 40})) << "a press on it stays off the room";
        SceneLoader::load("HallScene");
        w.frames(2);
        EXPECT_TRUE(ads().bannerVisible()) << "it stays across scenes until hidden";
    }
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    ads().showBanner();
    ads().hideBanner();
    w.seconds(0.5f);
    // Shows that the start did complete, so the banner is missing because hideBanner cancelled the
    // waiting request and not because the network was late.
    EXPECT_TRUE(ads().initialized());
    EXPECT_FALSE(ads().bannerVisible());
}

TEST(Adverts, AnInterstitialCoversTheGameUntilItsCloseButtonOrItsTimeIsUp) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    int clicks = 0;
    SceneNode& canvas = w.engine.activeScene().createNode("Canvas");
    canvas.addComponent<UiCanvas>();
    SceneNode& b = canvas.createChild("Button");
    b.addComponent<UiRect>().size = {300, 300};
    b.addComponent<UiImage>();
    // A large button behind the advert; its click count tells whether a tap got through.
    b.addComponent<UiButton>().addListener([&clicks] { ++clicks; });
    EXPECT_FALSE(ads().showInterstitial()) << "not before the network started";
    w.seconds(0.5f);
    ASSERT_TRUE(ads().initialized());

    // A scale other than 1, so that restoring the earlier value can be told from simply setting it
    // back to 1.
    w.engine.setTimeScale(0.5f);
    ASSERT_TRUE(ads().showInterstitial());
    EXPECT_FALSE(ads().showInterstitial()) << "one at a time";
    EXPECT_EQ(w.engine.timeScale(), 0);
    w.tap(b);
    EXPECT_EQ(clicks, 0) << "nothing behind the advert can be touched";
    w.tap(*ads().standIn()->closeButton());
    EXPECT_FALSE(ads().interstitialVisible());
    EXPECT_EQ(w.engine.timeScale(), 0.5f) << "game time runs on as it did";
    w.tap(b);
    EXPECT_EQ(clicks, 1);

    w.engine.setTimeScale(1);
    ASSERT_TRUE(ads().showInterstitial());
    // The advert must close between 7.5 and 8.1 s after it is shown. The time scale is 0 all that
    // while, so its countdown cannot run on scaled game time.
    w.seconds(7.5f);
    EXPECT_TRUE(ads().interstitialVisible());
    w.seconds(0.6f);
    EXPECT_FALSE(ads().interstitialVisible()) << "an unattended advert goes by itself";
    EXPECT_EQ(w.engine.timeScale(), 1);
}

TEST(Adverts, WithNoProviderNothingIsDrawnAndNoTimeIsLostButTheGameStillAsksByItsRules) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir(), /*offline=*/false, /*demoAds=*/false);
    EXPECT_EQ(ads().standIn(), nullptr);
    // Two visits, because the first asks for a banner only and the second also for an
    // interstitial.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        LoadingMenuScene::GoTo("HallScene");
        w.frames(2);
        ASSERT_EQ(w.sceneName(), "LoadingMenu");
        float frozen = 0;
        // The limit is the bar's 6 s plus a margin of 0.2 s; the loop ends sooner when the scene
        // changes. A bar held up by an advert would still be in LoadingMenu afterwards and fail
        // the check on the scene name.
        for (float t = 0; t < 6.2f && w.sceneName() == "LoadingMenu"; t += 1.0f / 60) {
            w.frames();
            EXPECT_FALSE(ads().bannerVisible());
            EXPECT_FALSE(ads().interstitialVisible());
            if (w.engine.timeScale() == 0) frozen += 1.0f / 60;
        }
        EXPECT_EQ(w.sceneName(), "HallScene") << "the bar's 6 s and not a moment more";
        EXPECT_EQ(frozen, 0) << "no advert stopped the game";
        EXPECT_EQ(w.engine.persistentScene().findPath("Adverts"), nullptr) << "nothing drawn";
        EXPECT_FALSE(w.engine.system<Ui>().isPointerOver({960, 40})) << "the bottom of the screen is the room's";
    }
    // The start counts as done even with no provider, so the requests are still made and counted.
    EXPECT_TRUE(ads().initialized());
    EXPECT_EQ(ads().count(AdCall::ShowBanner), 2u) << "asked on every visit";
    EXPECT_EQ(ads().count(AdCall::ShowInterstitial), 1u) << "asked on the second visit only";
}

TEST(Adverts, TheBackKeyClosesAnInterstitialAndGoesNoFurther) {
    ShellWorld w(test::fixtureScenes(), test::testDataDir());
    auto& back = w.engine.activeScene().createNode("Back").addComponent<BackButtonScript>();
    test::tune(back).goToSceneName = "HallScene";
    const std::string here = w.sceneName();
    ads().initialise();
    w.seconds(0.5f);
    ASSERT_TRUE(ads().showInterstitial());
    ASSERT_EQ(w.engine.timeScale(), 0);
    w.backKey();
    EXPECT_FALSE(ads().interstitialVisible());
    EXPECT_EQ(w.engine.timeScale(), 1) << "game time runs on";
    // Two frames give a scene change time to happen, in case the key press had been passed on to
    // the back button script as well.
    w.frames(2);
    EXPECT_FALSE(back.spent()) << "the press that closed the advert does not also leave the scene";
    EXPECT_EQ(w.sceneName(), here);
    w.backKey();
    w.frames(2);
    EXPECT_EQ(w.sceneName(), "HallScene") << "the next press is the scene's again";
}

// ---- the rate prompt -------------------------------------------------------------------------

struct Prompted : ShellWorld {
    // In minutes, the unit of kDay. The clock below captures this and not the value, so a test
    // moves the prompt's time by assigning to now, even after construction.
    std::int64_t now = 1'000'000;
    explicit Prompted(const std::filesystem::path& data) : ShellWorld(test::fixtureScenes(), data) {
        prompt().setClock([this] { return now; });
    }
    RatePrompt& prompt() { return engine.system<RatePrompt>(); }
    void events(int n) {
        for (int i = 0; i < n; ++i) prompt().countEvent("won");
    }
};

constexpr int kDay = 24 * 60;

// Reads through a store of its own, so it sees what reached settings.json and not what a running
// world holds in memory. Call it once the world that wrote the data is gone.
int storedIn(const std::filesystem::path& data, std::string_view key) {
    SettingsStore s;
    EXPECT_TRUE(s.open(data / "settings.json"));
    return s.getInt(key);
}

TEST(RatePrompt, AsksOnlyWhenSessionsEventsAndTimeAllowIt) {
    struct Case {
        const char* why;
        // The two Ago values are subtracted from now. A startedAgo of -kDay therefore stores
        // 1,000,000 + 1,440 = 1,001,440, a first session that lies in the future.
        int sessions, events, startedAgo, shown, shownAgo;
        bool due;
    };
    // Sessions as stored before this one, which counts too; times in minutes before now.
    const Case cases[] = {
        {"too few sessions", 1, 9, 10 * kDay, RatePrompt::kNeverShown, 0, false},
        {"too few events", 2, 4, 10 * kDay, RatePrompt::kNeverShown, 0, false},
        {"too soon after the first session", 2, 5, kDay - 60, RatePrompt::kNeverShown, 0, false},
        {"all met", 2, 5, kDay + 60, RatePrompt::kNeverShown, 0, true},
        {"asked three days ago", 5, 9, 30 * kDay, RatePrompt::kShown, 3 * kDay, false},
        {"asked eight days ago", 5, 9, 30 * kDay, RatePrompt::kShown, 8 * kDay, true},
        {"already rated", 5, 9, 30 * kDay, RatePrompt::kRated, 30 * kDay, false},
        {"the clock went back", 5, 9, -kDay, RatePrompt::kNeverShown, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Prompted p(test::testDataDir());
        // Written before showIfDue, which counts the present session on top: a stored 2 becomes 3
        // and is enough, a stored 1 becomes 2 and is not.
        p.settings().setInt("NrOfSessions", c.sessions);
        p.settings().setInt("NrOfEvents", c.events);
        p.settings().setInt("TimeSinceStart", static_cast<int>(p.now - c.startedAgo));
        p.settings().setInt("FirstShow", c.shown);
        p.settings().setInt("TimeSinceOpen", static_cast<int>(p.now - c.shownAgo));
        EXPECT_EQ(p.prompt().showIfDue(), c.due);
        EXPECT_EQ(p.prompt().visible(), c.due);
        // The session is counted whether or not the prompt was due.
        EXPECT_EQ(p.settings().getInt("NrOfSessions"), c.sessions + 1);
    }
}

TEST(RatePrompt, CountsAcrossRunsShowsOncePerRunAndNeverAgainAfterRating) {
    auto data = test::testDataDir();
    const std::int64_t start = 1'000'000;
    for (int session = 0; session < 3; ++session) {
        Prompted p(data);
        // The sessions start 0, 480 and 960 minutes after the first. By the third there are three
        // sessions and six events, enough by the table above, so only the time, still short of a
        // day, holds the prompt back.
        p.now = start + session * kDay / 3;
        p.events(2);
        EXPECT_FALSE(p.prompt().showIfDue()) << "session " << session;
    }
    EXPECT_EQ(storedIn(data, "NrOfSessions"), 3);
    EXPECT_EQ(storedIn(data, "NrOfEvents"), 6);
    EXPECT_EQ(storedIn(data, "TimeSinceStart"), start) << "the first session's time";
    {
        Prompted p(data);
        // 1,441 minutes after the first session, which makes the time condition true as well.
        p.now = start + kDay + 1;
        EXPECT_TRUE(p.prompt().showIfDue());
        EXPECT_EQ(p.settings().getInt("FirstShow"), RatePrompt::kShown);
        // Showing the prompt starts the event count again from 0.
        EXPECT_EQ(p.settings().getInt("NrOfEvents"), 0);
        p.tap(*p.prompt().closeButton());
        EXPECT_FALSE(p.prompt().visible());
        EXPECT_TRUE(p.device().opened.empty());
        // More than enough events, so a lack of them cannot be the reason for the refusal.
        p.events(10);
        EXPECT_FALSE(p.prompt().showIfDue()) << "not twice in one run";
    }
    {
        Prompted p(data);
        // This is 11,519 minutes after the last showing, almost eight days. No events are added in
        // this run: the ten counted after that showing were stored and carry over.
        p.now = start + 9 * kDay;
        ASSERT_TRUE(p.prompt().showIfDue());
        int asked = 0;
        // A grown-up who answers the gate at once.
        p.prompt().setLinkGate([&asked](std::function<void()> pass) {
            ++asked;
            pass();
            return true;
        });
        p.tap(*p.prompt().rateButton());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(p.device().opened, (std::vector<std::string>{"market://details?id=com.boohouse.toyhouse"}));
        EXPECT_FALSE(p.prompt().visible());
    }
    Prompted p(data);
    p.now = start + 90 * kDay;
    // Sessions, events and time are all plentiful here, which leaves the stored rating as the only
    // thing that can refuse.
    p.events(50);
    EXPECT_FALSE(p.prompt().showIfDue()) << "rated: never again";
}

TEST(RatePrompt, TheRateButtonLeavesTheAppOnlyThroughAGrownUpGate) {
    for (bool withGate : {false, true}) {
        Prompted p(test::testDataDir());
        // With every rule at zero the prompt is due at once, and the test needs no stored history.
        p.prompt().setRules({0, 0, 0, 0});
        p.events(1);
        ASSERT_TRUE(p.prompt().showIfDue());
        if (withGate) p.prompt().setLinkGate([](std::function<void()>) { return true; });  // asked, not answered
        p.tap(*p.prompt().rateButton());
        EXPECT_TRUE(p.device().opened.empty()) << (withGate ? "the gate was not answered" : "no gate in the scene");
        // The prompt closes on the tap even though the store page was not opened.
        EXPECT_FALSE(p.prompt().visible());
        // A tap that did not get through the gate is not stored as a rating, so the prompt may ask
        // again in a later run.
        EXPECT_NE(p.settings().getInt("FirstShow"), RatePrompt::kRated);
    }
}

TEST(RatePrompt, NeverAppearsOverAnAdvert) {
    Prompted p(test::testDataDir());
    // These three values satisfy the sessions, events and time rules, so the open advert is the
    // only reason left to refuse. A start at minute 1 is long past when now is 1,000,000.
    p.settings().setInt("NrOfSessions", 9);
    p.settings().setInt("NrOfEvents", 9);
    p.settings().setInt("TimeSinceStart", 1);
    ads().initialise();
    p.seconds(0.5f);
    ASSERT_TRUE(ads().showInterstitial());
    EXPECT_FALSE(p.prompt().showIfDue());
    ads().standIn()->closeInterstitial();
    // The refused call did not use up the one showing allowed in a run.
    EXPECT_TRUE(p.prompt().showIfDue());
}

TEST(StoredKeys, TheGamesKeysAndThePromptsKeysNeverMeet) {
    // Both sets of keys live in the same settings store, where a shared name would let one side
    // overwrite the other's value; hence every pair is compared.
    for (auto game : keys::all)
        for (auto prompt : RatePrompt::kKeys) EXPECT_NE(game, prompt);
    EXPECT_EQ(keys::ConsentSet, Ads::kConsentKey) << "the adverts read the key the menu writes";
}

}  // namespace
