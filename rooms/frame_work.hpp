#pragma once
// A picture that shows the next of its three looks on every press.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class SceneNode;

class FrameWork : public Script {
public:
    /// Which look the next press shows: 0 → t, 1 → r, 2 → e.
    int count = 0;
    Ref<SceneNode> Piece1;
    const Sprite* t = nullptr;
    const Sprite* r = nullptr;
    const Sprite* e = nullptr;

    FrameWork() { wantsPress(); }
    void onPressBegan() override;
    void Change();
};

}  // namespace boo
