#pragma once
// A cell with a sliding gate (the pet house): a tap on the shut gate slides it open
// and frees what lies inside, a tap on the open door's tap region slides it shut
// again. A red light shows while it is shut, a green one while it is open; while
// the gate slides, taps are ignored.

#include <vector>

#include "objects/container.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/math.hpp"
#include "platform/core/remember.hpp"

namespace boo {

class Camera;
class CollisionShape;
class SceneNode;

struct CellDoorHandlerDef {
    float gateOpenX = -1.37f;
};

class CellDoorHandler : public ContentsContainer, public Remembers {
public:
    const CellDoorHandlerDef& def() const { return def_; }
    static constexpr float kSlideTime = 0.5f;

    // Scene data.
    Ref<CollisionShape> OpenState;
    Ref<CollisionShape> CloseState;
    std::vector<Ref<CollisionShape>> AreaToEffect;
    Ref<SceneNode> Gate;
    Ref<SceneNode> GreenLight;
    Ref<SceneNode> Redight;
    bool isOpen = false;
    const SoundClip* OpenSound = nullptr;
    const SoundClip* CloseSound = nullptr;
    /// The gate's local x when shut and when open.
    float gateClosedX = 1.55f;

    // Working state.
    bool working = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void OnTouchBegin(Vec3 screen);
    void OnTouchEnded();
    void LockCell();
    void UnlockCell();

    /// Open or shut, as the last tap asked (a gate still sliding counts as there).
    void remember(StateWriter& out) const override { out.set("open", shownOpen_); }
    void recall(const StateReader& in) override { isOpen = in.get("open", isOpen); }

private:
    friend struct DefAccess;
    CellDoorHandlerDef def_;
    void slideGate(float x, bool opening);
    void finishSlide(bool opening);
    LockRules rules() const { return {.onlyPlacingAreas = true, .looseObjects = false}; }
    bool started_ = false;
    Ref<Camera> myCamera;
    bool isFirst = false;
    bool shownOpen_ = false;
};

}  // namespace boo
