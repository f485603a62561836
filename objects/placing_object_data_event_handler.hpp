#pragma once
// A seated character plays the instrument put in its slot (the node's first
// child): a guitar or a baja while it is there, the idle pose once it is taken.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class PlacingObjectDataEventHandler : public Script {
public:
    /// The character that plays.
    Ref<SceneNode> character;
    /// The idle pose has been asked for since the last instrument left.
    bool check = true;

    PlacingObjectDataEventHandler() { wantsUpdate(); }
    void update() override;
};

}  // namespace boo
