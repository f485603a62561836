#pragma once
// The main menu: starts the play in the garden, asks once for the privacy policy to
// be accepted, records advertising consent, starts the adverts and offers the
// settings and a rate button.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct MainMenuDef {
    Ref<SceneNode> PrivacyBox;
    Ref<UiButton> SettingButton;
    Ref<UiButton> PrivacyPolicy;
    Ref<UiButton> RateUs;
};

class MainMenu : public Script {
public:
    const MainMenuDef& def() const { return def_; }
    /// The exit popup may open: false while the privacy box is up.
    static bool& ExitIsOk() { return gameState().exitIsOk; }

    static constexpr float kPlayWaitSeconds = 0.5f;
    static constexpr const char* kFirstRoom = "HouseOutDoor";

    void start() override;
    void PlayFunction();
    void RateUsButton();

private:
    friend struct DefAccess;
    MainMenuDef def_;
    void setButtonsLive(bool on);
    DelayedTask logRate();
    DelayedTask play();
    bool playing_ = false;
};

}  // namespace boo
