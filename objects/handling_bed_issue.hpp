#pragma once
// A bed's own shape is switched off while something lies on it, so a press on the
// toy or child in the bed reaches them and not the bed; it comes back once the bed
// is empty.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class HandlingBedIssue : public Script {
public:
    /// The point on which things lie.
    Ref<SceneNode> myChild;
    bool hasChild = false;

    HandlingBedIssue() { wantsUpdate(); }
    void start() override { hasChild = false; }
    void update() override;
};

}  // namespace boo
