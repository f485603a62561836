#pragma once
// The rate-the-app prompt. The game counts events (a mini-game won, say) and now and
// then asks the prompt to show; the prompt decides by its own rules and keeps its own
// stored keys, which no other code reads or writes. It is a small card drawn on top of
// everything, with a rate button (the app's store page) and a close button.
//
// Its rules: it appears only after enough sessions, enough events since it last
// appeared and enough time since the first session; once it was shown it waits a
// good while before asking again; after the rate button it never asks again; and it
// appears at most once per run, never over an advert.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

/// The setting that holds the app's store identifier (the device's own is the default).
inline constexpr std::string_view kStoreIdentifierSetting = "StoreIdentifier";
/// The app's store identifier: the setting, else the device's.
std::string appStoreIdentifier();

class RatePrompt : public System {
public:
    struct Rules {
        int minSessions = 3;
        int minEvents = 5;
        /// Minutes from the first session before the first prompt.
        int minMinutesSinceStart = 24 * 60;
        /// Minutes from one prompt to the next.
        int minMinutesBetween = 7 * 24 * 60;
    };

    /// The stored keys of the prompt, and only of the prompt.
    static constexpr std::array<std::string_view, 5> kKeys = {"NrOfSessions", "FirstShow", "NrOfEvents",
                                                              "TimeSinceStart", "TimeSinceOpen"};
    /// "FirstShow" values.
    static constexpr int kNeverShown = 0, kShown = 1, kRated = 2;

    explicit RatePrompt(Engine& engine);
    ~RatePrompt() override;

    void setRules(Rules r) { rules_ = r; }
    const Rules& rules() const { return rules_; }
    /// Minutes since the epoch; the wall clock unless a test sets another.
    void setClock(std::function<std::int64_t()> minutesNow) { clock_ = std::move(minutesNow); }

    /// Counts one event; the name goes to the log only.
    void countEvent(std::string_view name);
    /// Shows the prompt when its rules allow; true when it is now shown.
    bool showIfDue();
    bool due() const;
    bool visible() const;

    /// What stands between a child and the store: called with the step that opens the
    /// store page, it runs that step only once a grown-up has answered, and returns
    /// false when it cannot ask at all. Without one, the rate button opens nothing.
    using LinkGate = std::function<bool(std::function<void()>)>;
    void setLinkGate(LinkGate gate) { gate_ = std::move(gate); }

    /// The buttons of the card.
    void rate();
    void close();
    SceneNode* rateButton() const { return rate_.get(); }
    SceneNode* closeButton() const { return close_.get(); }

private:
    void beginSession();
    std::int64_t now() const;
    int stored(std::string_view key) const;
    void store(std::string_view key, int value);
    void build();

    Engine& engine_;
    Rules rules_;
    std::function<std::int64_t()> clock_;
    LinkGate gate_;
    bool sessionCounted_ = false;
    bool shownThisRun_ = false;
    Ref<SceneNode> card_, rate_, close_;
};

}  // namespace boo
