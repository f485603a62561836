#pragma once
// The privacy policy as a page of the game's own: it needs no network and the child
// never leaves the game to read it. Where the build has web addresses (the settings
// "PrivacyPolicyUrl" and "HomePageUrl"), the page also offers the policy online and
// the maker's home page, each behind the grown-up gate; without them those buttons
// stay hidden. While the page is open it holds the screen (GameManager.ForUI).

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct PrivacyPageDef {
    Ref<SceneNode> page;
    Ref<SceneNode> webButton;
    Ref<SceneNode> homeButton;
};

class PrivacyPage : public Script {
public:
    const PrivacyPageDef& def() const { return def_; }

    PrivacyPage() { wantsUpdate(); }
    void start() override;
    void update() override;

    void Show();
    void Close();
    /// The policy online (behind the gate).
    void OpenWebPolicy();
    /// The maker's home page (behind the gate).
    void OpenHomePage();
    bool isOpen() const;

    /// The scene's page, when it has one.
    static PrivacyPage* inScene();

private:
    friend struct DefAccess;
    PrivacyPageDef def_;
    bool savedForUI_ = false;
};

}  // namespace boo
