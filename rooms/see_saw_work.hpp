#pragma once
// The see-saw in the playground: with a rider on each seat, a press on it starts the
// rocking and holds both riders on; the next press stops it and lets them go. It also
// carries the playground's exits (the hall sign and the photo stand into the tile
// puzzle).

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/rides.hpp"

namespace boo {

class SceneNode;

struct SeeSawWorkDef {
    Ref<SceneNode> sittingPlaceArea4;
    Ref<SceneNode> sittingPlaceArea5;
};

class SeeSawWork : public Script {
public:
    const SeeSawWorkDef& def() const { return def_; }
    bool Stop = false;  // rocking

    SeeSawWork() {
        wantsPress();
        wantsUpdate();
    }
    void awake() override { sound_.bind(node()); }
    void onPressBegan() override;
    void update() override;
    /// What a press the see-saw was given does: start or stop the rocking.
    void Press();

    void HallFunction();
    void PhotoFunction();

private:
    friend struct DefAccess;
    SeeSawWorkDef def_;
    void rock(bool on);
    RideSound sound_;
};

}  // namespace boo
