#pragma once
// A scene-selection button: leads to a build index through the loading screen.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

struct LoadNextSceneDef {
    int SceneToLoad = 0;
};

class LoadNextScene : public Script {
public:
    const LoadNextSceneDef& def() const { return def_; }

    void start() override;
    void Clicked();

private:
    friend struct DefAccess;
    LoadNextSceneDef def_;
    Ref<UiButton> myButton;
};

}  // namespace boo
