/*
 * Decides when to ask the player for a rating, shows the card and leads to the store page. Counts
 * and times live in the settings store and so carry over between runs, while two flags in memory
 * limit the session count and the showing to once per run. A request to show first counts the
 * session, then checks the rules, builds the card on first use and records the showing. The rate
 * button reaches the store only through the link gate.
 */
#include "platform/services/rate_prompt.hpp"

#include <chrono>

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

std::string appStoreIdentifier() {
    Engine& e = Engine::current();
    std::string fallback = e.system<Services>().device().storeIdentifier();
    if (auto* s = e.findSystem<SettingsStore>()) return s->getString(kStoreIdentifierSetting, fallback);
    return fallback;
}

namespace {

SceneNode& uiNode(SceneNode& parent, std::string name, Vec2 size, Vec3 offset = {}) {
    SceneNode& n = parent.createChild(std::move(name));
    n.addComponent<UiRect>().size = size;
    n.setLocalPosition(offset);
    return n;
}

void picture(SceneNode& n, std::string_view sprite, Color fallback) {
    auto& img = n.addComponent<UiImage>();
    img.sprite = Engine::current().system<SpriteLibrary>().get(sprite);
    // A missing sprite leaves a plain coloured box that fills its rectangle, so the card still
    // works without its art.
    if (!img.sprite) img.color = fallback;
    img.preserveAspect = img.sprite != nullptr;
}

}  // namespace

RatePrompt::RatePrompt(Engine& engine) : engine_(engine) {
    clock_ = [] {
        using namespace std::chrono;
        return duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
    };
}

// The card's buttons call back into this object, so the card goes with it, provided there is still
// an engine.
RatePrompt::~RatePrompt() {
    if (Engine::tryCurrent())
        if (SceneNode* n = card_.get()) n->destroy();
}

std::int64_t RatePrompt::now() const { return clock_(); }

int RatePrompt::stored(std::string_view key) const {
    auto* s = engine_.findSystem<SettingsStore>();
    // Without a settings store every key reads as 0, which for FirstShow means never shown.
    return s ? s->getInt(key) : 0;
}

void RatePrompt::store(std::string_view key, int value) { engine_.system<SettingsStore>().setInt(key, value); }

void RatePrompt::beginSession() {
    if (sessionCounted_) return;
    sessionCounted_ = true;
    store("NrOfSessions", stored("NrOfSessions") + 1);
    // Written once, on the first counted session; later runs keep that start time.
    if (stored("TimeSinceStart") <= 0) store("TimeSinceStart", static_cast<int>(now()));
}

void RatePrompt::countEvent(std::string_view name) {
    beginSession();
    store("NrOfEvents", stored("NrOfEvents") + 1);
    logInfo("rate prompt: event '{}' counted", name);
}

bool RatePrompt::due() const {
    if (shownThisRun_ || visible()) return false;
    int shown = stored("FirstShow");
    if (shown == kRated) return false;
    if (stored("NrOfSessions") < rules_.minSessions || stored("NrOfEvents") < rules_.minEvents) return false;
    // A clock that went back counts as no time at all.
    std::int64_t t = now();
    std::int64_t sinceStart = t - stored("TimeSinceStart");
    if (sinceStart < rules_.minMinutesSinceStart) return false;
    // Times are in minutes: with the default rules, a prompt shown at minute 1000 may return from
    // minute 1000 + 10080 = 11080. A clock set back gives a negative difference, which also fails
    // this test.
    if (shown != kNeverShown && t - stored("TimeSinceOpen") < rules_.minMinutesBetween) return false;
    if (auto* a = engine_.findSystem<Ads>(); a && a->interstitialVisible()) return false;
    return true;
}

bool RatePrompt::showIfDue() {
    beginSession();
    if (!due()) return false;
    if (!card_) build();
    card_->setActive(true);
    shownThisRun_ = true;
    store("FirstShow", kShown);
    store("TimeSinceOpen", static_cast<int>(now()));
    // The next prompt needs a full new set of events, not the ones already counted.
    store("NrOfEvents", 0);
    logInfo("rate prompt: shown");
    return true;
}

bool RatePrompt::visible() const {
    SceneNode* n = card_.get();
    return n && n->activeInHierarchy();
}

void RatePrompt::build() {
    SceneNode& root = engine_.persistentScene().createNode("RatePrompt");
    auto& canvas = root.addComponent<UiCanvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.sortOrder = 29000;
    SceneNode& shade = uiNode(root, "Shade", {8000, 4000});
    shade.addComponent<UiImage>().color = Color{0.08f, 0.04f, 0.18f, 0.7f};
    SceneNode& card = uiNode(root, "Card", {900, 620});
    picture(card, "sprites/ui/rate_card", Color{0.98f, 0.93f, 0.8f, 1});
    SceneNode& rate = uiNode(card, "Rate", {300, 150}, {0, -190, 0});
    picture(rate, "sprites/ui/btn_rate", Color{0.95f, 0.6f, 0.2f, 1});
    // The local variable named rate hides the method, hence the explicit this.
    rate.addComponent<UiButton>().addListener([this] { this->rate(); });
    SceneNode& close = uiNode(card, "Close", {150, 150}, {400, 260, 0});
    picture(close, "sprites/ui/close", Color{0.9f, 0.3f, 0.3f, 1});
    close.addComponent<UiButton>().addListener([this] { this->close(); });
    // This holds the canvas root, not the inner card node, so hiding it takes the shade away too.
    card_ = &root;
    rate_ = &rate;
    close_ = &close;
}

void RatePrompt::rate() {
    if (!visible()) return;
    card_->setActive(false);
    std::string link = storeLink(appStoreIdentifier());
    // Rated is stored only when the gate runs this step. If the grown-up declines, FirstShow stays
    // at shown and the prompt may come back after the usual wait.
    auto open = [this, link] {
        store("FirstShow", kRated);
        engine_.system<Services>().device().openUrl(link);
    };
    // A child's tap never leaves the app by itself.
    if (!gate_ || !gate_(open)) logInfo("rate prompt: no grown-up gate here, the store stays shut");
}

void RatePrompt::close() {
    if (SceneNode* n = card_.get()) n->setActive(false);
}

}  // namespace boo
