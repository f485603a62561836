#pragma once
// A running engine with the icon feed pointed at a test server of its own. Game time
// and network time are kept apart: before every frame the pending transfers are
// given real time to finish, so simulated minutes of back-off take no real minutes.

#include <chrono>
#include <memory>
#include <string>

#include "platform/services/device.hpp"
#include "platform/services/http.hpp"
#include "promo/icon_feed.hpp"
#include "support/world.hpp"
#include "test_server.hpp"

namespace boo::test {

inline IconFeed::Config testConfig(const std::string& address) {
    IconFeed::Config c;
    c.address = address;
    c.allowPlainHttpToLoopback = true;
    c.feedLimits = {1000, 800, 100, 1, 256 * 1024, 3};
    c.imageLimits = {1000, 800, 100, 1, 1024 * 1024, 3};
    c.pingLimits = {1000, 800, 1, 1, 16 * 1024, 3};
    return c;
}

/// A feed record as the server would write it.
inline std::string record(int id, const std::string& bundle, const std::string& image, bool active = true,
                          const std::string& hit = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "bundle_id": ")" + bundle + R"(", "image_url": "x", "active": )" +
           (active ? "true" : "false") + R"(, "image_link": ")" + image + R"(", "hit_link": ")" + hit + R"("})";
}

/// Lets the transfers in flight finish (or time out), in real time.
inline void settle(Http& http) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < until) http.poll(5);
}

struct NetWorld : World {
    std::unique_ptr<TestServer> server = std::make_unique<TestServer>();

    explicit NetWorld(RuntimeOptions o = defaultOptions()) : World(std::move(o)) {}

    IconFeed& feed() { return engine.system<IconFeed>(); }
    Http& http() { return engine.system<Http>(); }
    RecordingDevice& device() { return *engine.system<Services>().recorder(); }
    std::string url(const std::string& path) { return server->url(path); }

    void startFeed(const std::string& path = "/feed", bool ping = false) {
        IconFeed::Config c = testConfig(url(path));
        c.ping = ping;
        feed().start(std::move(c));
    }
    void settle() { test::settle(http()); }
    /// Runs `seconds` of game time in frames of `dt`, settling the network before each.
    void run(double seconds, float dt = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) {
            settle();
            frames(1, dt);
        }
        settle();
        frames(1, dt);
    }
};

}  // namespace boo::test
