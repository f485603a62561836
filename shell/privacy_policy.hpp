#pragma once
// The privacy box: shown by the menu's privacy button (and on the first launch),
// accepted once with its OK.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct PrivacyPolicyDef {
    Ref<SceneNode> privacyPanel;
};

class PrivacyPolicy : public Script {
public:
    const PrivacyPolicyDef& def() const { return def_; }

    void ShowPrivacy();
    void PrivacyOkay();
    /// Opens the game's privacy page, so the policy can be read before it is accepted.
    void ReadPolicy();

private:
    friend struct DefAccess;
    PrivacyPolicyDef def_;
};

}  // namespace boo
