#pragma once
// The self-contained menu variant: play (through the loading screen by build index),
// privacy, exit and rate buttons of its own, and a pulsing play button.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct FirstMainMenuDef {
    Ref<UiButton> PlayBtn;
    Ref<UiButton> PolicyBtn;
    Ref<UiButton> PolicyOkBtn;
    Ref<UiButton> RateNow;
    Ref<UiButton> YesBtn;
    Ref<UiButton> NoBtn;
    Ref<SceneNode> PrivacyPopup;
    Ref<SceneNode> ExitPopup;
    /// The app's store identifier; empty uses the app's own.
    std::string GooglePackage;
};

class _1MainMenu : public Script {
public:
    const FirstMainMenuDef& def() const { return def_; }
    static std::string& GooglePackageLoc() { return gameState().googlePackageLoc; }

    static constexpr int kFirstRoomIndex = 1;

    _1MainMenu() { wantsUpdate(); }
    void start() override;
    void update() override;

    void PlayBtnPress();
    void PolicyBtnPress();
    void PolicyOkBtnPress();
    void RateUsNow();
    void YesBtnPress();
    void NoBtnPress();
    void VisitWebsite();
    void VisitWebsitePolicy();

private:
    friend struct DefAccess;
    FirstMainMenuDef def_;
    DelayedTask play();
};

}  // namespace boo
