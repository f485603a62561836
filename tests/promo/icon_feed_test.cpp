// The icon feed against a scripted server on 127.0.0.1: good feeds, failing and
// hostile servers, redirects, bad records and bad pictures, offline runs.

#include <gtest/gtest.h>

#include "net_world.hpp"
#include "pictures.hpp"
#include "platform/services/image_decode.hpp"

using namespace boo;
using namespace boo::test;

namespace {

using Mode = Reply::Mode;
using State = IconFeed::State;

// Runs the icon feed against a scripted local server in simulated time, and checks the state it
// ends in together with the requests the server saw. Where an answer matters, its route is set
// before the feed starts, so the first request finds it. Server errors, unreadable bodies and
// timeouts are expected to be retried within a limit, while 403, 404 and a refused redirect end
// the feed at once. Later tests follow the records on to their pictures, where one failed fetch is
// final.
std::string goodFeed(NetWorld& w) {
    // The links carry the port of this world's server, so the text has to be built anew for each
    // world. Record 2 is marked inactive.
    return "[" + record(1, "com.maker.one", w.url("/one.png")) + ", " +
           record(2, "com.maker.two", w.url("/two.png"), false) + "]";
}

struct FeedCase {
    const char* name;
    Reply reply;
    State state;
    int hits;  // feed requests the server saw over five simulated minutes
    // Stays 0 in this table, as even its one Fetched case is an empty list.
    std::size_t records = 0;
};

TEST(IconFeed, EachKindOfAnswerEndsInItsStateAfterABoundedNumberOfRequests) {
    const std::string big(10 * 1024 * 1024, '[');
    const FeedCase cases[] = {
        {"500", {500, "oops"}, State::GaveUp, IconFeed::kMaxAttempts},
        {"503", {503, "busy"}, State::GaveUp, IconFeed::kMaxAttempts},
        {"404 is not asked again", {404, "gone"}, State::GaveUp, 1},
        {"403 is not asked again", {403, "no"}, State::GaveUp, 1},
        {"garbage", {200, "hello}{,"}, State::GaveUp, IconFeed::kMaxAttempts},
        {"html", {200, "<html><body>Maintenance</body></html>"}, State::GaveUp, IconFeed::kMaxAttempts},
        {"empty", {200, ""}, State::GaveUp, IconFeed::kMaxAttempts},
        {"an object", {200, "{}"}, State::GaveUp, IconFeed::kMaxAttempts},
        {"deep nesting", {200, std::string(5000, '[') + std::string(5000, ']')}, State::GaveUp, IconFeed::kMaxAttempts},
        {"an empty list", {200, "[]"}, State::Fetched, 1, 0},
        {"truncated",
         {200, R"([{"id": 1, "bundle_id": "com.a.b")", {}, Mode::Truncate},
         State::GaveUp,
         IconFeed::kMaxAttempts},
        {"10 MB", {200, big}, State::GaveUp, IconFeed::kMaxAttempts},
        {"204", {204, ""}, State::GaveUp, IconFeed::kMaxAttempts},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so hits, attempts and waiting times start from nothing.
        NetWorld w;
        w.server->route("/feed", c.reply);
        w.startFeed();
        // Long enough to use up the tries and then show that no more follow, since the hits are
        // compared exactly.
        w.run(300);
        EXPECT_EQ(w.feed().state(), c.state);
        EXPECT_EQ(w.server->hits("/feed"), c.hits);
        // No case here redirects, so one attempt is one request and the feed's own count must
        // match the server's.
        EXPECT_EQ(w.feed().attempts(), c.hits);
        EXPECT_EQ(w.feed().fetchedAds().size(), c.records);
        // An empty list still counts as fetched; this flag follows the state, not the number of
        // ads.
        EXPECT_EQ(w.feed().adsFetched(), c.state == State::Fetched);
    }
}

TEST(IconFeed, AStalledOrDrippingServerTimesOutAndIsTriedAgainLater) {
    for (Mode mode : {Mode::HangAfterHeaders, Mode::Drip}) {
        NetWorld w;
        // Spaces before [] are valid JSON, so the body would be accepted if it arrived whole; only
        // the slowness can make it fail.
        w.server->route("/feed", {200, std::string(200, ' ') + "[]", {}, mode});
        w.startFeed();
        w.run(1);
        EXPECT_EQ(w.server->hits("/feed"), 1);
        EXPECT_EQ(w.feed().state(), State::BackingOff) << "a timeout is a failure";
        // The wait must still have time to run, so the single hit above was not read just before a
        // second try.
        EXPECT_GT(w.feed().nextTryIn(), 0.5);
    }
}

TEST(IconFeed, ARefusedPortBacksOffTwoFourEightSecondsAndThenGivesUp) {
    NetWorld w;
    // A port that refuses connections fails without waiting for a timeout, so the gaps between
    // attempts show the back-off itself.
    IconFeed::Config c = testConfig("http://127.0.0.1:" + std::to_string(TestServer::refusedPort()) + "/feed");
    w.feed().start(c);
    std::vector<double> at;
    int seen = 0;
    // 3000 steps of 0.1 s make five simulated minutes. An attempt is only noticed after the step
    // it falls in, so its recorded time is coarse by about a step.
    for (int i = 0; i < 3000; ++i) {
        w.settle();
        w.frames(1, 0.1f);
        if (w.feed().attempts() != seen) {
            seen = w.feed().attempts();
            at.push_back(w.engine.unscaledTime());
        }
    }
    ASSERT_EQ(at.size(), static_cast<std::size_t>(IconFeed::kMaxAttempts));
    EXPECT_EQ(w.feed().state(), State::GaveUp);
    for (std::size_t i = 1; i < at.size(); ++i) {
        // With a first wait of 2 s, i = 1, 2, 3 gives 2, 4 and 8 s, until kMaxBackoff caps it.
        double want = std::min(IconFeed::kMaxBackoff, IconFeed::kFirstBackoff * (1 << (i - 1)));
        // A wait may be 20% off either way, with slack for the 0.1 s steps. For a 4 s wait the gap
        // must lie between 3.09 and 5.01 s. The upper bound applies the cap again after the 20%,
        // so a lengthened wait may not pass kMaxBackoff.
        EXPECT_GE(at[i] - at[i - 1], want * 0.8 - 0.11) << i;
        EXPECT_LE(at[i] - at[i - 1], std::min(IconFeed::kMaxBackoff, want * 1.2) + 0.21) << i;
    }
}

TEST(IconFeed, AGoodFeedIsFetchedOnceAndOnlyTheActiveRecordsPicturesAreFetched) {
    NetWorld w;
    w.server->route("/feed", {200, goodFeed(w)});
    w.server->route("/one.png", {200, pngFile(64, 64)});
    // Served as well, so that no hits below means the feed chose not to ask, not that the picture
    // was missing.
    w.server->route("/two.png", {200, pngFile(64, 64)});
    w.startFeed();
    w.run(120);
    ASSERT_EQ(w.feed().state(), State::Fetched);
    ASSERT_EQ(w.feed().fetchedAds().size(), 2u);
    EXPECT_EQ(w.server->hits("/feed"), 1);
    EXPECT_EQ(w.server->hits("/one.png"), 1);
    EXPECT_EQ(w.server->hits("/two.png"), 0) << "an inactive record's picture is not fetched";
    auto one = w.feed().showable(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->bundle_id, "com.maker.one");
    EXPECT_EQ(one->myTexture->width, 64);
    // Record 2 is in the feed but inactive, and record 3 is not in the feed; both give nothing to
    // show.
    EXPECT_FALSE(w.feed().showable(2));
    EXPECT_FALSE(w.feed().showable(3));
    // A second start (another menu) changes nothing.
    w.feed().start(testConfig(w.url("/feed")));
    w.run(5);
    EXPECT_EQ(w.server->hits("/feed"), 1);
}

TEST(IconFeed, NothingButHostAndAFixedUserAgentIsSent) {
    NetWorld w;
    w.server->route("/feed", {200, "[]"});
    w.startFeed();
    w.run(1);
    auto reqs = w.server->requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The whole list is compared, so one extra header, such as a cookie or Accept, fails the test.
    EXPECT_EQ(reqs[0],
              (std::vector<std::string>{"GET /feed HTTP/1.1", "Host: 127.0.0.1:" + std::to_string(w.server->port()),
                                        std::string("User-Agent: ") + Http::kUserAgent}));
}

struct RedirectCase {
    const char* name;
    std::string location;  // "$" is the server's address
    State state;
};

TEST(IconFeed, RedirectsAreFollowedByHandAndEveryHopIsChecked) {
    const RedirectCase cases[] = {
        {"same host", "$/feed2", State::Fetched},
        {"relative", "/feed2", State::Fetched},
        {"other host", "http://localhost:PORT/feed2", State::GaveUp},
        {"plain http elsewhere", "http://example.com/feed", State::GaveUp},
        {"a file", "file:///etc/passwd", State::GaveUp},
        {"loop", "$/loop", State::GaveUp},
    };
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetWorld w;
        // Needs the port of the current world, so it is made inside the loop. "$/feed2" becomes
        // the server's address with /feed2 behind it, while "/feed2" passes unchanged and stays
        // relative.
        auto expand = [&](std::string s) {
            if (s.starts_with("$")) s = w.url("") + s.substr(1);
            if (auto at = s.find("PORT"); at != std::string::npos) s.replace(at, 4, std::to_string(w.server->port()));
            return s;
        };
        w.server->route("/feed", {302, "", {"Location: " + expand(c.location)}});
        // Sends the feed back to where it began, so following the loop further would show as a
        // second hit on /feed.
        w.server->route("/loop", {302, "", {"Location: " + w.url("/feed")}});
        // The "other host" case points here on the same port, so it would end in Fetched if the
        // hop were followed; only the host name stops it.
        w.server->route("/feed2", {200, "[]"});
        w.startFeed();
        w.run(300);
        EXPECT_EQ(w.feed().state(), c.state);
        EXPECT_EQ(w.server->hits("/feed"), 1) << "never retried, and a loop stops before its second round";
    }
}

TEST(IconFeed, OfflineNothingIsSentAndOnlineTheFeedIsFetchedOnce) {
    RuntimeOptions o = defaultOptions();
    o.offline = true;
    NetWorld w(o);
    w.server->route("/feed", {200, "[]"});
    w.startFeed();
    w.run(60);
    EXPECT_EQ(w.server->hits("/feed"), 0);
    EXPECT_EQ(w.feed().state(), State::WaitingForNetwork);
    // The wait for a network is bounded, which is what lets the feed notice the change made below.
    EXPECT_LE(w.feed().nextTryIn(), IconFeed::kMaxOfflineWait + 0.01);
    w.device().reach = Reachability::ViaLocalNetwork;
    // Just over one full wait, so the feed must have looked again by now.
    w.run(IconFeed::kMaxOfflineWait + 0.5);
    EXPECT_EQ(w.server->hits("/feed"), 1);
    w.run(300);
    EXPECT_EQ(w.server->hits("/feed"), 1);
    EXPECT_EQ(w.feed().state(), State::Fetched);
}

TEST(IconFeed, NoAddressOrAnAddressThatIsNotHttpsLeavesTheIconsOff) {
    for (const char* address : {"", "http://cdn.example/feed", "ftp://x/y", "javascript:alert(1)"}) {
        SCOPED_TRACE(address);
        NetWorld w;
        IconFeed::Config c;
        c.address = address;  // the production configuration: no plain http anywhere
        w.feed().start(c);
        w.run(5);
        EXPECT_EQ(w.feed().state(), State::Off);
        // Nothing was even handed to the HTTP service: the address is turned down by the feed
        // itself.
        EXPECT_EQ(w.http().started(), 0u);
    }
}

struct PictureCase {
    const char* name;
    Reply reply;
    bool shown;
};

TEST(IconFeed, OnlyASanePngOrJpegBecomesAnIcon) {
    std::string png = pngFile(64, 64);
    // The "2 MB" and "hang" bodies hold a good PNG, so size and time decide there, not the
    // picture. The GIF header gives its length, 10, because it contains zero bytes that would
    // otherwise end the string early.
    const PictureCase cases[] = {
        {"png", {200, png}, true},
        {"jpeg", {200, jpegFile(48, 40)}, true},
        {"404", {404, "no"}, false},
        {"random bytes", {200, randomBytes(5000)}, false},
        {"truncated png", {200, png.substr(0, png.size() / 2)}, false},
        {"60000 x 60000 header", {200, pngHeaderOnly(60000, 60000) + randomBytes(1000)}, false},
        {"0 x 0", {200, pngHeaderOnly(0, 0)}, false},
        {"too small", {200, pngFile(8, 8)}, false},
        {"2 MB", {200, png + std::string(2 * 1024 * 1024, '\0')}, false},
        {"gif", {200, std::string("GIF89a\x40\0\x40\0", 10) + randomBytes(200)}, false},
        {"hang", {200, png, {}, Mode::HangAfterHeaders}, false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetWorld w;
        w.server->route("/feed", {200, "[" + record(5, "com.maker.five", w.url("/icon")) + "]"});
        w.server->route("/icon", c.reply);
        w.startFeed();
        w.run(3);
        // A bad picture does not undo the feed: the record stays fetched and merely cannot be
        // shown.
        EXPECT_EQ(w.feed().state(), State::Fetched);
        EXPECT_EQ(w.server->hits("/icon"), 1);
        EXPECT_EQ(static_cast<bool>(w.feed().showable(5)), c.shown);
        // Time enough for a retry to show. Unlike the feed, a failed picture is not asked for
        // again.
        w.run(120);
        EXPECT_EQ(w.server->hits("/icon"), 1) << "a picture is fetched once";
    }
}

TEST(IconFeed, PicturesAndPingsOnlyFromTheFeedsHostOrTheAllowList) {
    {
        NetWorld w;
        // Record 1 has its picture on localhost, record 2 its ping, and record 3 keeps both on the
        // feed's host, 127.0.0.1. Hosts are compared by name, so only record 3 is left although
        // localhost is the same machine.
        w.server->route(
            "/feed", {200, "[" + record(1, "com.a.one", "http://localhost:" + std::to_string(w.server->port()) + "/i") +
                               ", " + record(2, "com.a.two", w.url("/i"), true, "http://localhost/ping") + ", " +
                               record(3, "com.a.three", w.url("/i"), true, w.url("/ping")) + "]"});
        w.startFeed();
        w.run(2);
        ASSERT_EQ(w.feed().fetchedAds().size(), 1u);
        EXPECT_EQ(w.feed().fetchedAds()[0]->id, 3);
    }
    NetWorld listed;
    IconFeed::Config c = testConfig(listed.url("/feed"));
    // The entry is a bare host name and the link below carries a port, so the port plays no part
    // in the match.
    c.imageHosts = {"localhost"};
    listed.server->route(
        "/feed",
        {200, "[" + record(1, "com.a.one", "http://localhost:" + std::to_string(listed.server->port()) + "/i") + "]"});
    listed.server->route("/i", {200, pngFile(32, 32)});
    listed.feed().start(c);
    listed.run(2);
    EXPECT_TRUE(listed.feed().showable(1));
}

}  // namespace
