#pragma once
// The loading menu: the way nearly every exit goes. A caller writes the target into
// `sceneName` and loads "LoadingMenu"; the bar fills in two 3 s halves with the
// banner showing, every second visit shows an interstitial at half time, and then
// the target loads. Without an advertising network there is nothing to wait for:
// the bar fills in two quick halves (long enough for the change to read) and the
// label never speaks of adverts.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_state.hpp"

namespace boo {

struct LoadingMenuSceneDef {
    Ref<UiImage> fillBar;
    Ref<UiText> loadingAd;
};

class LoadingMenuScene : public Script {
public:
    const LoadingMenuSceneDef& def() const { return def_; }
    /// Visits since the process started.
    static int& AdsCounter() { return gameState().loadingMenuVisits; }
    /// The scene to load when the bar is full; never cleared.
    static std::string& sceneName() { return gameState().loadingTarget; }

    static constexpr float kHalfSeconds = 3;
    /// Each half without an advertising network.
    static constexpr float kQuickHalfSeconds = 0.25f;
    static constexpr const char* kSceneName = "LoadingMenu";
    static constexpr const char* kAdvertLabel = "LOADING AD";

    /// Goes to `name` through the loading menu.
    static void GoTo(const std::string& name);

    void start() override;

private:
    friend struct DefAccess;
    LoadingMenuSceneDef def_;
    float halfSeconds() const;
    /// Tweens the bar to `to` over a half, then calls `then`.
    void fill(float to, void (LoadingMenuScene::*then)());
    void halfTime();
    void full();
};

}  // namespace boo
