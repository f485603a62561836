#pragma once
// Chains solved in the Animation stage, after every script has moved things.
//
// IkChain: a jointed arm reaching for `target` (cyclic coordinate descent). Bones
// run from the root to the tip; the last bone's position is the arm's end. Bones
// turn about the world z axis only, so a 2D arm stays flat.
//
// DistanceChain: a rope of points. Point 0 sits on `anchor`; each next point is
// pulled to within `segmentLength` of the one before (slack is allowed), so the
// chain trails behind whatever moves it. With `pinLast` the last point stays where
// scripts put it and the points between share the pull from both ends.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class IkChain : public Component {
public:
    Ref<SceneNode> target;
    std::vector<Ref<SceneNode>> bones;  // root → tip
    int iterations = 10;
    /// Close enough: the solver stops once the tip is this near the target.
    float tolerance = 0.001f;

    void solve();
    void onEnable() override;
    void onDisable() override;
};

class DistanceChain : public Component {
public:
    std::vector<Ref<SceneNode>> points;
    Ref<SceneNode> anchor;
    float segmentLength = 0.2f;
    bool pinLast = false;
    /// Passes from both ends when `pinLast` is set.
    int iterations = 3;

    void solve();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace boo
