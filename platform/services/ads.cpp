/*
 * Runs adverts for the game: Ads decides when to call the network, and StandInAdNetwork plays a
 * network by drawing its adverts as UI nodes. Ads starts the network on demand, retries failed
 * starts after growing counts of failures, and remembers a wanted banner until the start succeeds.
 * Its requests are built in request(), which also logs them. Both classes advance through tick()
 * on unscaled time, since an interstitial stops game time while it shows.
 */
#include "platform/services/ads.hpp"

#include <iterator>

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

namespace {

const char* callName(AdCall c) {
    switch (c) {
        case AdCall::Initialise:
            return "initialise";
        case AdCall::ShowBanner:
            return "show banner";
        case AdCall::HideBanner:
            return "hide banner";
        case AdCall::ShowInterstitial:
            return "show interstitial";
    }
    return "?";
}

SceneNode& uiNode(SceneNode& parent, std::string name, Vec2 size, Vec2 anchor, Vec2 pivot, Vec3 offset = {}) {
    SceneNode& n = parent.createChild(std::move(name));
    auto& r = n.addComponent<UiRect>();
    r.size = size;
    r.anchor = anchor;
    r.pivot = pivot;
    n.setLocalPosition(offset);
    return n;
}

UiImage& picture(SceneNode& n, std::string_view sprite, Color fallback) {
    auto& img = n.addComponent<UiImage>();
    img.sprite = Engine::current().system<SpriteLibrary>().get(sprite);
    // Without its picture the stand-in still shows where the advert sits.
    if (!img.sprite) img.color = fallback;
    img.preserveAspect = img.sprite != nullptr;
    return img;
}

}  // namespace

// ---- the stand-in network ----------------------------------------------------------

StandInAdNetwork::StandInAdNetwork() : StandInAdNetwork(Options{}) {}
StandInAdNetwork::StandInAdNetwork(Options o) : opts_(o) {}

StandInAdNetwork::~StandInAdNetwork() {
    // The close button's listener holds this network's pointer, so its nodes must not outlive it.
    // Destroying the root takes banner and interstitial along; with the engine already gone there
    // is nothing to remove.
    if (Engine::tryCurrent())
        if (SceneNode* n = overlay_.get()) n->destroy();
}

void StandInAdNetwork::initialise(const AdRequest&, std::function<void(bool)> done) {
    Services* s = Engine::current().findSystem<Services>();
    // The outcome is settled now but reported by tick() once startSeconds have passed. With a
    // delay of 0 the callback runs before this call returns, so callers must have their state
    // ready.
    startOk_ = s && s->device().reachability() != Reachability::NotReachable;
    pendingStart_ = std::move(done);
    startLeft_ = opts_.startSeconds;
    if (startLeft_ <= 0) tick(0);
}

SceneNode& StandInAdNetwork::overlay() {
    // The adverts share one canvas in the persistent scene, made on first need and made again if
    // its node has gone.
    if (SceneNode* n = overlay_.get()) return *n;
    SceneNode& root = Engine::current().persistentScene().createNode("Adverts");
    auto& canvas = root.addComponent<UiCanvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.sortOrder = opts_.canvasOrder;
    overlay_ = &root;
    return root;
}

void StandInAdNetwork::showBanner(const AdRequest&) {
    // Built once, then only switched on and off. 960 × 150 is the phone banner's 320 × 50 times
    // three.
    if (!banner_) {
        // A phone banner: 320 × 50 points, along the bottom edge, centred.
        SceneNode& b = uiNode(overlay(), "Banner", {960, 150}, {0.5f, 0}, {0.5f, 0});
        picture(b, "sprites/ui/ad_banner", Color{0.98f, 0.93f, 0.8f, 1});
        banner_ = &b;
    }
    banner_->setActive(true);
}

void StandInAdNetwork::hideBanner() {
    if (SceneNode* b = banner_.get()) b->setActive(false);
}

void StandInAdNetwork::buildInterstitial() {
    SceneNode& root = uiNode(overlay(), "Interstitial", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
    // The shade catches every press, so nothing behind the advert can be touched.
    SceneNode& shade = uiNode(root, "Shade", {8000, 4000}, {0.5f, 0.5f}, {0.5f, 0.5f});
    // At 8000 × 4000 the shade is far larger than the 1920 × 1080 reference, so it also covers
    // screens of other shapes.
    shade.addComponent<UiImage>().color = Color{0.08f, 0.04f, 0.18f, 0.88f};
    SceneNode& card = uiNode(root, "Card", {1400, 900}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10, 0});
    picture(card, "sprites/ui/ad_interstitial", Color{0.98f, 0.93f, 0.8f, 1});
    // Big and at the corner where grown-ups look for it.
    SceneNode& close = uiNode(card, "Close", {190, 190}, {1, 1}, {0.5f, 0.5f}, {-40, -40, 0});
    picture(close, "sprites/ui/ad_close", Color{0.9f, 0.3f, 0.3f, 1});
    close.addComponent<UiButton>().addListener([this] { closeInterstitial(); });
    interstitial_ = &root;
    close_ = &close;
}

bool StandInAdNetwork::showInterstitial(const AdRequest&, std::function<void()> closed) {
    Services* s = Engine::current().findSystem<Services>();
    // After a false return the closed callback is not kept and will not be called.
    if (!s || s->device().reachability() == Reachability::NotReachable) return false;  // no fill offline
    if (interstitialVisible()) return false;
    if (!interstitial_) buildInterstitial();
    interstitial_->setActive(true);
    onClosed_ = std::move(closed);
    shownFor_ = 0;
    return true;
}

void StandInAdNetwork::closeInterstitial() {
    SceneNode* n = interstitial_.get();
    // An advert already hidden ends here, so a second close does nothing.
    if (!n || !n->activeSelf()) return;
    n->setActive(false);
    logInfo("ads: the interstitial was closed");
    // The callback is taken out of onClosed_ before it runs. It is therefore called once, and may
    // show another interstitial without its new callback being wiped.
    if (auto done = std::exchange(onClosed_, nullptr)) done();
}

bool StandInAdNetwork::bannerVisible() const {
    SceneNode* b = banner_.get();
    return b && b->activeInHierarchy();
}

bool StandInAdNetwork::interstitialVisible() const {
    SceneNode* n = interstitial_.get();
    return n && n->activeInHierarchy();
}

SceneNode* StandInAdNetwork::closeButton() const { return interstitialVisible() ? close_.get() : nullptr; }
SceneNode* StandInAdNetwork::bannerNode() const { return banner_.get(); }

void StandInAdNetwork::tick(float realSeconds) {
    if (pendingStart_) {
        startLeft_ -= realSeconds;
        if (startLeft_ <= 0) {
            // Emptied before the call, so that done() may start the network again and leave a new
            // pending start behind.
            auto done = std::exchange(pendingStart_, nullptr);
            done(startOk_);
        }
    }
    // An autoCloseSeconds of 0 or less leaves the interstitial up until it is closed by hand.
    if (interstitialVisible() && opts_.autoCloseSeconds > 0) {
        shownFor_ += realSeconds;
        if (shownFor_ >= opts_.autoCloseSeconds) closeInterstitial();
    }
}

// ---- the wrapper ---------------------------------------------------------------------

Ads::Ads(Engine& engine) : engine_(engine), network_(std::make_unique<NoFillAdNetwork>()) {
    // network_ starts out as a network without adverts and setNetwork() refuses null, so the code
    // here uses it unchecked. Both stages capture this object, which must live as long as the
    // engine runs them.
    engine.addStage(Stage::Input, [this] { backKey(); });
    engine.addStage(Stage::Tasks, [this] { tick(); });
}

void Ads::backKey() {
    Input* in = engine_.findSystem<Input>();
    if (!in || !in->backDown() || !network_->interstitialVisible()) return;
    logInfo("ads: the back key closes the interstitial");
    // Consumed before closing, because the close runs the callback that sets game time going
    // again.
    in->consumeBack();
    network_->closeInterstitial();
}

Ads::~Ads() = default;

void Ads::setNetwork(std::unique_ptr<AdNetwork> network) {
    if (!network) return;
    network_ = std::move(network);
    // A new network has to be started from scratch. bannerWanted_ is kept, so a banner asked for
    // earlier appears once the new network has started.
    initialized_ = starting_ = false;
    failures_ = 0;
    retryIn_ = 0;
}

AdRequest Ads::request(AdCall call) {
    AdRequest r;
    r.call = call;
    // The stored consent is only passed along and logged; it does not change the two flags below.
    if (auto* s = engine_.findSystem<SettingsStore>()) r.storedConsent = s->getInt(kConsentKey);
    // Whatever was stored, a child's game asks only for child-directed, non-personalised adverts.
    r.childDirected = true;
    r.nonPersonalised = true;
    log_.push_back(r);
    logInfo("ads: {} (child-directed, non-personalised; stored consent {})", callName(call), r.storedConsent);
    return r;
}

void Ads::initialise() {
    if (initialized_ || starting_) return;
    // Asking again does not cut a waiting retry short. Once the retries are used up, retryIn_ is 0
    // and a new request begins a fresh series.
    if (retryIn_ > 0 && failures_ > 0) return;  // a retry is already waiting
    failures_ = 0;
    attempt();
}

void Ads::attempt() {
    // Set before the call, as the network may answer at once. Set afterwards, it would overwrite
    // the false from started() and block later starts.
    starting_ = true;
    retryIn_ = 0;
    network_->initialise(request(AdCall::Initialise), [this](bool ok) { started(ok); });
}

void Ads::started(bool ok) {
    starting_ = false;
    if (ok) {
        initialized_ = true;
        failures_ = 0;
        logInfo("ads: the network has started");
        if (bannerWanted_) network_->showBanner(request(AdCall::ShowBanner));
        return;
    }
    constexpr int tries = static_cast<int>(std::size(kRetrySeconds));
    // failures_ still counts only the earlier failures, so it indexes the next delay. With three
    // delays, failures one to three each schedule a retry and the fourth gives up.
    if (failures_ < tries) {
        retryIn_ = kRetrySeconds[failures_];
        logWarn("ads: the network did not start; trying again in {} s", retryIn_);
    } else {
        logWarn("ads: the network did not start after {} tries; waiting for the next request", tries + 1);
    }
    ++failures_;
}

void Ads::tick() {
    float dt = engine_.unscaledDeltaTime();
    if (retryIn_ > 0) {
        retryIn_ -= dt;
        if (retryIn_ <= 0) {
            // Cleared before attempt(), which may fail at once and set the next delay.
            retryIn_ = 0;
            attempt();
        }
    }
    network_->tick(dt);
}

void Ads::showBanner() {
    bannerWanted_ = true;
    if (!initialized_) {
        initialise();
        return;
    }
    network_->showBanner(request(AdCall::ShowBanner));
}

void Ads::hideBanner() {
    // Forgetting the wish also stops a start still under way from showing the banner when it
    // completes.
    bannerWanted_ = false;
    if (network_->bannerVisible()) network_->hideBanner();
    // Called for its log entry alone; the request it returns is not used.
    if (initialized_) request(AdCall::HideBanner);
}

bool Ads::showInterstitial() {
    AdRequest r = request(AdCall::ShowInterstitial);
    if (!initialized_) {
        logWarn("ads: an interstitial was asked for before the network started");
        initialise();
        return false;
    }
    if (network_->interstitialVisible()) return false;
    // Read before the network is called. If the advert closes during that call, the callback finds
    // paused_ false and restores nothing, and the visibility check below keeps the game from being
    // paused.
    float scale = engine_.timeScale();
    bool shown = network_->showInterstitial(r, [this] {
        // Game time runs on, unless something else stopped it meanwhile.
        if (paused_ && engine_.timeScale() == 0) engine_.setTimeScale(pausedScale_);
        paused_ = false;
    });
    if (!shown) {
        logInfo("ads: no interstitial to show");
        return false;
    }
    // The advert covers the game as the phone's own advert screen would.
    if (network_->interstitialVisible()) {
        // A game at speed 2 goes to 0 and returns to 2 on closing. If other code has set 0.5 in
        // the meantime, the callback leaves that alone.
        pausedScale_ = scale;
        paused_ = true;
        engine_.setTimeScale(0);
    }
    return true;
}

std::size_t Ads::count(AdCall call) const {
    std::size_t n = 0;
    // Counts requests, not adverts shown: an interstitial refused before the start is in the log
    // as well.
    for (const AdRequest& r : log_) n += r.call == call;
    return n;
}

Ads& ads() { return Engine::current().system<Ads>(); }

}  // namespace boo
