#pragma once
// The app-lifetime cache of the cross-promotion feed: fetched once per run (when a
// feed address is set and the device is online), with its icons decoded into
// memory. Icon slots of any scene read it; nothing in it belongs to a scene, so a
// menu that unloads mid-request leaves the request with nobody to call back.
//
// Failures back off: 2, 4, 8 … 60 s with jitter, at most kMaxAttempts per run; a
// 4xx, a refused address or a redirect loop ends the run's tries at once; a 200 that
// is not a feed counts as a failure. While the device is offline it looks again
// after 1, 2, 3 … 10 s without sending anything.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/http.hpp"
#include "platform/services/image_decode.hpp"
#include "promo/icon_ad.hpp"

namespace boo {

namespace keys {
/// String: the feed's https address; empty (the default) turns the icons off.
inline constexpr std::string_view IconFeedUrl = "IconFeedUrl";
/// String: further hosts icons may come from, separated by commas.
inline constexpr std::string_view IconImageHosts = "IconImageHosts";
/// Integer: 1 sends the click ping of an icon opened past the grown-up gate.
inline constexpr std::string_view IconClickPing = "IconClickPing";
}  // namespace keys

class IconFeed : public System {
public:
    static constexpr int kMaxAttempts = 6;
    static constexpr double kFirstBackoff = 2, kMaxBackoff = 60;
    static constexpr int kMaxOfflineWait = 10;
    static constexpr int kMaxImagesAtOnce = 4;

    struct Config {
        std::string address;
        std::vector<std::string> imageHosts;  // besides the feed's own host
        bool ping = false;
        /// Plain http to 127.0.0.1 for the feed, its icons and pings. Only tests set
        /// it, in code; no setting or flag reaches it.
        bool allowPlainHttpToLoopback = false;
        HttpLimits feedLimits{10'000, 30'000, 100, 10, 256 * 1024, 3};
        HttpLimits imageLimits{10'000, 30'000, 100, 10, 1024 * 1024, 3};
        HttpLimits pingLimits{5'000, 10'000, 1, 10, 16 * 1024, 3};
        ImageRules images;
    };

    enum class State { Idle, Off, WaitingForNetwork, Fetching, BackingOff, Fetched, GaveUp };

    explicit IconFeed(Engine& engine);

    /// Starts the run's fetch with the stored settings, the first time only.
    /// `sceneAddress` is used when the setting is empty.
    void start(const std::string& sceneAddress = {});
    /// The same with a configuration of the caller's (tests).
    void start(Config config);

    State state() const { return state_; }
    /// The feed was read (image downloads may still be running).
    bool adsFetched() const { return state_ == State::Fetched; }
    const std::vector<std::shared_ptr<IconAd>>& fetchedAds() const { return records_; }
    /// The record with this id when it is active and its picture is ready.
    std::shared_ptr<const IconAd> showable(int id) const;
    /// Feed requests sent this run.
    int attempts() const { return attempts_; }
    /// Seconds until the next try (offline look or request), for the log and tests.
    double nextTryIn() const;

    /// The click ping of a record, when pings are on and the link is the feed host's.
    void ping(const IconAd& ad);

    /// The frame's step: looks at the network, starts tries when their time came.
    void tick();

private:
    void request();
    void onFeed(const HttpResult& r);
    void fail(bool retry, const std::string& why);
    void pumpImages();
    void onImage(std::size_t index, const HttpResult& r);
    HttpRequest makeRequest(const std::string& url, const HttpLimits& limits, bool feedHostOnly) const;
    double now() const;

    Engine& engine_;
    Config config_;
    std::string feedHost_;
    State state_ = State::Idle;
    std::vector<std::shared_ptr<IconAd>> records_;
    HttpCall feedCall_;
    struct ImageJob {
        std::size_t index;
        HttpCall call;
    };
    std::vector<std::size_t> imageQueue_;
    std::vector<ImageJob> imageCalls_;
    std::vector<HttpCall> pings_;
    int attempts_ = 0;
    int offlineWait_ = 1;
    double nextTry_ = 0;
    std::minstd_rand jitter_;
};

}  // namespace boo
