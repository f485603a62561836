#pragma once
// A scene-selection button: leads to a build index through the loading screen.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

class LoadNextScene : public Script {
public:
    int SceneToLoad = 0;

    void start() override;
    void Clicked();

private:
    Ref<UiButton> myButton;
};

}  // namespace boo
