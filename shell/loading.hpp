#pragma once
// The loading screen by build index: `LoadingScene(n)` loads "Loading", whose bar
// fills in 5 s of game time before the scene with index n loads. Every second use is
// an advert use, which shows the advert label when online.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class SceneNode;

class Loading : public Script {
public:
    Ref<SceneNode> LoadingText;
    Ref<SceneNode> LoadingAdText;
    static inline int SceneToLoad = 0;
    static inline bool LoadingAd = false;
    /// Uses since the last advert use.
    static inline int CounterforDisplayAds = 0;
    bool isLoading = false;
    Ref<UiImage> Bar;

    /// Fill per second of game time.
    static constexpr float kFillRate = 0.2f;
    static constexpr const char* kSceneName = "Loading";

    /// Goes to the scene with build index `sceneNumber` through the loading screen.
    static void LoadingScene(int sceneNumber);

    Loading() { wantsUpdate(); }
    void start() override;
    void update() override;
};

}  // namespace boo
