/*
 * Fetches the feed and then its pictures, as a state machine that tick steps on the Tasks stage.
 * start settles the configuration and begins waiting; a tick that is due checks the network and
 * calls request. onFeed either stores the records and queues the pictures of the active ones, or
 * calls fail, which sets the next try or gives up. Once the state is Off, GaveUp or Fetched, no
 * further feed request is sent. Slots then look for their record through showable.
 */
#include "promo/icon_feed.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/device.hpp"

namespace boo {

IconFeed::IconFeed(Engine& engine) : engine_(engine), jitter_(std::random_device{}()) {
    engine.system<Http>();
    engine.addStage(Stage::Tasks, [this] { tick(); });
}

double IconFeed::now() const { return engine_.unscaledTime(); }

void IconFeed::start(const std::string& sceneAddress) {
    if (state_ != State::Idle) return;
    SettingsStore& s = engine_.system<SettingsStore>();
    Config c;
    c.address = s.getString(keys::IconFeedUrl, sceneAddress);
    // The default above covers a setting that is absent; this covers one stored as empty text.
    if (c.address.empty()) c.address = sceneAddress;
    // makeRequest compares hosts exactly, so spaces and capitals must go here. "Img.A, ,b" gives
    // "img.a" and "b"; the blank entry is dropped.
    std::stringstream hosts(s.getString(keys::IconImageHosts));
    for (std::string h; std::getline(hosts, h, ',');) {
        h.erase(std::remove_if(h.begin(), h.end(), [](unsigned char ch) { return std::isspace(ch); }), h.end());
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (!h.empty()) c.imageHosts.push_back(h);
    }
    c.ping = s.getInt(keys::IconClickPing) == 1;
    start(std::move(c));
}

// Leaves Idle on every path, Off included, so a later call changes nothing, even with a usable
// address.
void IconFeed::start(Config config) {
    if (state_ != State::Idle) return;
    config_ = std::move(config);
    if (config_.address.empty()) {
        state_ = State::Off;
        return;
    }
    auto url = parseUrl(config_.address);
    bool plainOk = url && config_.allowPlainHttpToLoopback && isLoopbackHost(url->host);
    if (!url || (url->scheme != "https" && !plainOk)) {
        logWarn("icon feed: the address '{}' is not https; the icons stay off", config_.address);
        state_ = State::Off;
        return;
    }
    // Must be set before tick, because makeRequest copies the host into the rule of each request.
    feedHost_ = url->host;
    state_ = State::WaitingForNetwork;
    // Due at once, so the first look at the network happens inside start and not a frame later.
    nextTry_ = now();
    tick();
}

double IconFeed::nextTryIn() const { return std::max(0.0, nextTry_ - now()); }

// Null may turn into a record later, as onImage marks pictures ready one by one, so callers ask
// again. The shared pointer keeps the record alive for its holder.
std::shared_ptr<const IconAd> IconFeed::showable(int id) const {
    if (state_ != State::Fetched) return nullptr;
    for (const auto& r : records_)
        if (r->id == id && r->active && r->ready) return r;
    return nullptr;
}

HttpRequest IconFeed::makeRequest(const std::string& url, const HttpLimits& limits, bool feedHostOnly) const {
    HttpRequest r;
    r.url = url;
    r.limits = limits;
    r.allowPlainHttpToLoopback = config_.allowPlainHttpToLoopback;
    // The rule captures copies, so it does not depend on this object's fields later. With
    // feedHostOnly the extra list is empty: the feed and the pings stay on the feed's host, while
    // pictures may also come from the configured hosts.
    std::string host = feedHost_;
    std::vector<std::string> extra = feedHostOnly ? std::vector<std::string>{} : config_.imageHosts;
    bool plain = config_.allowPlainHttpToLoopback;
    // The service applies the scheme rule too; here it also keeps such links out of the records.
    r.allow = [host, extra, plain](const Url& u) {
        bool scheme = u.scheme == "https" || (plain && isLoopbackHost(u.host));
        return scheme && (u.host == host || std::find(extra.begin(), extra.end(), u.host) != extra.end());
    };
    return r;
}

void IconFeed::tick() {
    switch (state_) {
        case State::Fetched:
            pumpImages();
            return;
        case State::WaitingForNetwork:
        case State::BackingOff:
            break;
        // Fetching is moved on by onFeed, not by time; Idle, Off and GaveUp have nothing to wait
        // for.
        default:
            return;
    }
    // The small margin lets a try that is due exactly now pass despite rounding.
    if (now() + 1e-9 < nextTry_) return;
    if (engine_.system<Services>().device().reachability() == Reachability::NotReachable) {
        state_ = State::WaitingForNetwork;
        nextTry_ = now() + offlineWait_;
        // Grows after use, so the first wait is one second. No try is used up, since only request
        // raises attempts_.
        if (offlineWait_ < kMaxOfflineWait) ++offlineWait_;
        return;
    }
    request();
}

void IconFeed::request() {
    // Counted before sending, so fail sees the number of the try that has just failed, 1 for the
    // first.
    ++attempts_;
    state_ = State::Fetching;
    feedCall_ = engine_.system<Http>().get(makeRequest(config_.address, config_.feedLimits, true),
                                           [this](const HttpResult& r) { onFeed(r); });
}

void IconFeed::fail(bool retry, const std::string& why) {
    if (!retry || attempts_ >= kMaxAttempts) {
        logWarn("icon feed: {}; no more tries this run", why);
        state_ = State::GaveUp;
        return;
    }
    // After the third failed try the base is 2 * 2^2 = 8 s, and the jitter makes it 6.4 to 9.6 s.
    double base = std::min(kMaxBackoff, kFirstBackoff * std::pow(2.0, attempts_ - 1));
    double wait = std::min(kMaxBackoff, base * std::uniform_real_distribution<double>(0.8, 1.2)(jitter_));
    logInfo("icon feed: {}; next try in {:.1f} s", why, wait);
    state_ = State::BackingOff;
    nextTry_ = now() + wait;
}

void IconFeed::onFeed(const HttpResult& r) {
    switch (r.error) {
        case HttpError::None:
            break;
        case HttpError::Offline:
            --attempts_;  // nothing was sent
            state_ = State::WaitingForNetwork;
            nextTry_ = now() + offlineWait_;
            return;
        case HttpError::Refused:
        case HttpError::Redirects:
            return fail(false, std::string(toString(r.error)) + ": " + r.detail);
        default:
            return fail(true, std::string(toString(r.error)) + ": " + r.detail);
    }
    // Must come before the next test, which would retry these answers. Other statuses, such as 500
    // or 204, are tried again.
    if (r.status >= 400 && r.status < 500) return fail(false, "answer " + std::to_string(r.status));
    if (r.status != 200) return fail(true, "answer " + std::to_string(r.status));
    FeedRules rules;
    // The parser applies the same host rules the later requests will carry, so a link they would
    // refuse never gets into a record. Only `allow` is taken; the empty address and limits are not
    // used.
    rules.imageAllowed = makeRequest({}, {}, false).allow;
    rules.pingAllowed = makeRequest({}, {}, true).allow;
    FeedParse p = parseIconFeed(r.body, rules);
    if (!p.ok) return fail(true, "the answer is not a feed (" + p.error + ")");
    records_.clear();
    for (IconAd& ad : p.records) {
        // The queue and the picture callbacks hold indexes into records_, so its order must not
        // change after this.
        records_.push_back(std::make_shared<IconAd>(std::move(ad)));
        // Only pictures that may be shown are fetched.
        if (records_.back()->active) imageQueue_.push_back(records_.size() - 1);
    }
    logInfo("icon feed: {} records ({} left out)", records_.size(), p.skipped);
    state_ = State::Fetched;
    pumpImages();
}

void IconFeed::pumpImages() {
    // Finished calls go first, or they would keep holding the four places. tick comes here while
    // the state is Fetched, so a waiting picture starts once a place is free.
    std::erase_if(imageCalls_, [](const ImageJob& j) { return !j.call.pending(); });
    while (imageCalls_.size() < static_cast<std::size_t>(kMaxImagesAtOnce) && !imageQueue_.empty()) {
        std::size_t index = imageQueue_.front();
        imageQueue_.erase(imageQueue_.begin());
        HttpCall call = engine_.system<Http>().get(makeRequest(records_[index]->image_link, config_.imageLimits, false),
                                                   [this, index](const HttpResult& r) { onImage(index, r); });
        imageCalls_.push_back({index, std::move(call)});
    }
}

void IconFeed::onImage(std::size_t index, const HttpResult& r) {
    if (index >= records_.size()) return;
    IconAd& ad = *records_[index];
    // A failed picture is not queued again: `ready` stays false and showable passes over the
    // record for the rest of the run.
    if (!r.ok()) {
        logWarn("icon {}: no picture ({} {}); it is not shown", ad.id, toString(r.error), r.status);
        return;
    }
    std::string why;
    auto img = decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()),
                           config_.images, &why);
    if (!img) {
        logWarn("icon {}: {}; it is not shown", ad.id, why);
        return;
    }
    // Set before `ready`, so a record marked ready has its picture.
    ad.myTexture = std::make_shared<const DecodedImage>(std::move(*img));
    ad.ready = true;
}

// The page opened is built from bundle_id alone. hit_link is only requested, never opened, and the
// result of that request is ignored.
void IconAd::CallIcon() const {
    Engine& e = Engine::current();
    e.system<Services>().device().openUrl(storeLink(bundle_id));
    e.system<IconFeed>().ping(*this);
}

void IconFeed::ping(const IconAd& ad) {
    if (!config_.ping || ad.hit_link.empty() || feedHost_.empty()) return;
    // tick does not look at pings, so finished ones are cleared here. With eight still running, a
    // new ping is dropped, not queued.
    std::erase_if(pings_, [](const HttpCall& c) { return !c.pending(); });
    if (pings_.size() >= 8) return;
    pings_.push_back(
        engine_.system<Http>().get(makeRequest(ad.hit_link, config_.pingLimits, true), [](const HttpResult&) {}));
}

}  // namespace boo
