#pragma once
// The loading screen by build index: `LoadingScene(n)` loads "Loading", whose bar
// fills in 5 s of game time before the scene with index n loads. Every second use is
// an advert use, which shows the advert label when online. Without an advertising
// network the bar fills in half a second and the label is always the plain one.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct LoadingDef {
    Ref<SceneNode> LoadingText;
    Ref<SceneNode> LoadingAdText;
    Ref<UiImage> Bar;
};

class Loading : public Script {
public:
    const LoadingDef& def() const { return def_; }
    static int& SceneToLoad() { return gameState().sceneToLoad; }
    static bool& LoadingAd() { return gameState().loadingAd; }
    /// Uses since the last advert use.
    static int& CounterforDisplayAds() { return gameState().loadingAdCounter; }

    /// Fill per second of game time.
    static constexpr float kFillRate = 0.2f;
    /// The same without an advertising network.
    static constexpr float kQuickFillRate = 2.0f;
    static constexpr const char* kSceneName = "Loading";

    /// Goes to the scene with build index `sceneNumber` through the loading screen.
    static void LoadingScene(int sceneNumber);

    Loading() { wantsUpdate(); }
    void start() override;
    void update() override;

private:
    friend struct DefAccess;
    LoadingDef def_;
    bool isLoading = false;
    float fillRate_ = kFillRate;
};

}  // namespace boo
