#pragma once
// Rides that come alive with a rider: the rocking horse jumps, a swing swings, the
// bed plays its sleeping animation and pulls up its sheet. A rider is whoever the
// drop put at the seat's point; each ride looks every frame and starts or stops once
// per arrival or departure. A ride's own sound channel (the creak, the rocking)
// plays while it runs, following the sound-effects setting.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/own_loop.hpp"

namespace boo {

class SceneNode;

/// The seat's rider: the first child of the seat's first child (its point).
SceneNode* riderOf(const SceneNode* seat);

class RideSound {
public:
    void bind(SceneNode& node) { loop_.bind(node, nullptr); }
    void follow() { loop_.follow(); }
    void start() { loop_.start(); }
    void stop() { loop_.stop(); }

private:
    OwnLoop loop_;
};

class RedHorse : public Script {
public:
    Ref<SceneNode> SittingPlaceArea4;
    bool Stop = false;

    RedHorse() { wantsUpdate(); }
    void awake() override { sound_.bind(node()); }
    void update() override;

private:
    RideSound sound_;
};

class SwingRoad : public Script {
public:
    Ref<SceneNode> SittingPlaceArea4;
    bool Stop = false;

    SwingRoad() { wantsUpdate(); }
    void awake() override { sound_.bind(node()); }
    void update() override;

private:
    RideSound sound_;
};

class SleepWork : public Script {
public:
    static constexpr float kSheetTime = 0.5f;

    Ref<SceneNode> SittingPlaceArea4;
    bool Stop = false;
    Ref<SceneNode> Sheet;

    SleepWork() { wantsUpdate(); }
    void update() override;
};

}  // namespace boo
