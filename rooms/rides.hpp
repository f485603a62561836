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

struct RedHorseDef {
    Ref<SceneNode> sittingPlaceArea4;
};

class RedHorse : public Script {
public:
    const RedHorseDef& def() const { return def_; }
    bool Stop = false;

    RedHorse() { wantsUpdate(); }
    void awake() override { sound_.bind(node()); }
    void update() override;

private:
    friend struct DefAccess;
    RedHorseDef def_;
    RideSound sound_;
};

struct SwingRoadDef {
    Ref<SceneNode> sittingPlaceArea4;
};

class SwingRoad : public Script {
public:
    const SwingRoadDef& def() const { return def_; }
    bool Stop = false;

    SwingRoad() { wantsUpdate(); }
    void awake() override { sound_.bind(node()); }
    void update() override;

private:
    friend struct DefAccess;
    SwingRoadDef def_;
    RideSound sound_;
};

struct SleepWorkDef {
    Ref<SceneNode> sittingPlaceArea4;
    Ref<SceneNode> sheet;
};

class SleepWork : public Script {
public:
    const SleepWorkDef& def() const { return def_; }
    static constexpr float kSheetTime = 0.5f;

    bool Stop = false;

    SleepWork() { wantsUpdate(); }
    void update() override;

private:
    friend struct DefAccess;
    SleepWorkDef def_;
};

}  // namespace boo
