#pragma once
// The washroom's scene script: hides the banner on arrival, shows the washed laundry
// once the laundry game has been won in this run, and carries the washroom's exits
// (the toy-room door, the washing machine into the laundry game).

#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "room/banner_hiders.hpp"

namespace boo {

class SceneNode;

struct WashrromSceiptingDef {
    Ref<SceneNode> machine;
    /// The machine's look after the laundry game was won.
    const Sprite* wonMachineLook = nullptr;
    Ref<SceneNode> pinkBasket;
    Ref<SceneNode> yellow;
};

class WashrromSceipting : public HidesBanner {
public:
    const WashrromSceiptingDef& def() const { return def_; }
    Ref<SceneNode> red;
    Ref<SceneNode> green;

    void start() override;

    void ToyFunction();
    void LaundyFunction();

private:
    friend struct DefAccess;
    WashrromSceiptingDef def_;
};

}  // namespace boo
