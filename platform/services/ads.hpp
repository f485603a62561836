#pragma once
// Adverts. The game asks the `Ads` system for a banner or an interstitial; a network
// binding (`AdNetwork`) fills them. No advertising network exists on our machines, so
// a build without one uses `NoFillAdNetwork`: it starts, and like a real network with
// nothing to show it never fills a banner or an interstitial, so nothing is drawn and
// no time is lost, while the game still asks exactly when its rules say. For showing
// where adverts would sit (`boohouse --demo-ads`) and for testing those rules, the
// stand-in network draws its own: a banner strip along the bottom of the screen and a
// full-screen interstitial with a big close button, as on-screen controls on top of
// everything.
//
// The game is for children: every request is marked child-directed and
// non-personalised, whatever the stored consent ("ConsentSet") holds. The stored
// value is read at every request and written to the log next to the request.
//
// An interstitial covers the game as the phone's own advert screen would, so the game
// time stands still while it is up and runs on once it is closed. The back key closes
// it, and that press of the key goes no further.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

enum class AdCall { Initialise, ShowBanner, HideBanner, ShowInterstitial };

/// What goes with every call to a network.
struct AdRequest {
    AdCall call = AdCall::Initialise;
    bool childDirected = true;
    bool nonPersonalised = true;
    /// "ConsentSet" as stored at the moment of the request (kept for the log only).
    int storedConsent = 0;
};

/// What a real advertising network binding fills. Calls come on the main thread.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Starts the network; reports once through `done`, now or in a later tick.
    virtual void initialise(const AdRequest& request, std::function<void(bool ok)> done) = 0;
    virtual void showBanner(const AdRequest& request) = 0;
    virtual void hideBanner() = 0;
    /// Shows a full-screen advert. False when there is none to show (`closed` then
    /// never runs); otherwise `closed` runs once when it goes away.
    virtual bool showInterstitial(const AdRequest& request, std::function<void()> closed) = 0;
    virtual bool bannerVisible() const = 0;
    virtual bool interstitialVisible() const = 0;
    /// Closes the interstitial as its own close button would (the back key).
    virtual void closeInterstitial() = 0;
    /// Once a frame, with real (unscaled) seconds.
    virtual void tick(float /*realSeconds*/) {}
};

/// A network that starts at once and never has an advert to show.
class NoFillAdNetwork : public AdNetwork {
public:
    void initialise(const AdRequest&, std::function<void(bool ok)> done) override { done(true); }
    void showBanner(const AdRequest&) override {}
    void hideBanner() override {}
    bool showInterstitial(const AdRequest&, std::function<void()>) override { return false; }
    bool bannerVisible() const override { return false; }
    bool interstitialVisible() const override { return false; }
    void closeInterstitial() override {}
};

/// The stand-in network: it starts when the device is online and draws its adverts
/// as on-screen controls on a canvas of its own that survives scene loads.
class StandInAdNetwork : public AdNetwork {
public:
    struct Options {
        /// Seconds a start takes (as a real network's would).
        float startSeconds = 0.3f;
        /// An unattended interstitial closes itself after this many real seconds (0: never).
        float autoCloseSeconds = 8.0f;
        /// The canvas order: above every scene's own controls.
        int canvasOrder = 30000;
    };

    StandInAdNetwork();
    explicit StandInAdNetwork(Options o);
    ~StandInAdNetwork() override;

    void initialise(const AdRequest& request, std::function<void(bool ok)> done) override;
    void showBanner(const AdRequest& request) override;
    void hideBanner() override;
    bool showInterstitial(const AdRequest& request, std::function<void()> closed) override;
    bool bannerVisible() const override;
    bool interstitialVisible() const override;
    void tick(float realSeconds) override;

    /// The interstitial's close button, for tests and replays (null when not shown).
    SceneNode* closeButton() const;
    SceneNode* bannerNode() const;
    /// Closes the interstitial as its close button does.
    void closeInterstitial() override;

private:
    SceneNode& overlay();
    void buildInterstitial();

    Options opts_;
    Ref<SceneNode> overlay_, banner_, interstitial_, close_;
    std::function<void(bool)> pendingStart_;
    float startLeft_ = 0;
    bool startOk_ = false;
    std::function<void()> onClosed_;
    float shownFor_ = 0;
};

class Ads : public System {
public:
    explicit Ads(Engine& engine);
    ~Ads() override;

    /// Replaces the network (a real binding, or a test double).
    void setNetwork(std::unique_ptr<AdNetwork> network);
    AdNetwork& network() { return *network_; }
    /// The stand-in, when that is the network in use (`--demo-ads`, tests).
    StandInAdNetwork* standIn() { return dynamic_cast<StandInAdNetwork*>(network_.get()); }

    /// The network has started.
    bool initialized() const { return initialized_; }
    /// Asks the network to start. Repeating the request is harmless: it is ignored
    /// while a start is under way, and after a failure it starts a fresh round of tries.
    void initialise();
    /// A start is under way or a retry is waiting.
    bool starting() const { return starting_ || retryIn_ > 0; }

    /// Shows the banner now, or as soon as the network has started.
    void showBanner();
    void hideBanner();
    bool bannerVisible() const { return network_->bannerVisible(); }
    /// False (and logged) when the network has not started or has nothing to show.
    bool showInterstitial();
    bool interstitialVisible() const { return network_->interstitialVisible(); }

    /// Every request, oldest first: the game's own (even those made before the network
    /// started) and the banner shown once it did.
    const std::vector<AdRequest>& requests() const { return log_; }
    std::size_t count(AdCall call) const;

    /// Failed starts are tried again after these real-time waits, then given up
    /// until the next initialise().
    static constexpr float kRetrySeconds[] = {2, 5, 15, 30, 60};
    static constexpr const char* kConsentKey = "ConsentSet";

private:
    AdRequest request(AdCall call);
    void attempt();
    void tick();
    /// Before the scripts see the back key: it closes an interstitial first.
    void backKey();
    void started(bool ok);

    Engine& engine_;
    std::unique_ptr<AdNetwork> network_;
    std::vector<AdRequest> log_;
    bool initialized_ = false;
    bool starting_ = false;
    bool bannerWanted_ = false;
    int failures_ = 0;
    float retryIn_ = 0;
    float pausedScale_ = 1;
    bool paused_ = false;
};

/// The engine's adverts.
Ads& ads();

}  // namespace boo
