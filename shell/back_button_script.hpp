#pragma once
// The device back key leads (once) straight to a scene, with no sound and no
// loading screen.

#include <string>

#include "platform/core/component.hpp"

namespace boo {

class BackButtonScript : public Script {
public:
    std::string goToSceneName;
    bool stop = false;

    BackButtonScript() { wantsUpdate(); }
    void update() override;
};

}  // namespace boo
