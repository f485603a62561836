#pragma once
// A curtain in front of a window sill: a tap draws it open or shut by its
// animation, and what lies behind it can be taken only while it is open. It takes
// the press lock and the camera lock while it handles a tap, and frees only the
// locks it took (a toy still sliding after a drop keeps its own).
//
// Without `isColliderBased` the tap regions are the curtain's pictures as they are
// drawn at the time of the tap: the full curtain while shut, the drawn-back parts
// while open.

#include <vector>

#include "objects/container.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/math.hpp"
#include "platform/core/remember.hpp"
#include "platform/core/task.hpp"
#include "platform/render/bounds.hpp"

namespace boo {

class CollisionShape;
class SceneNode;

enum class curtainState { open = 0, close = 1 };

class CurtainHandler : public ContentsContainer, public Remembers {
public:
    static constexpr float kUnlockDelay = 0.1f;

    // Scene data.
    std::vector<Ref<CollisionShape>> arrayOfAreaUnderConsidration;
    bool isToHideAlsoWhenClosed = false;
    bool isWorkingIndependently = true;
    Ref<SceneNode> CurtainObject;
    bool isColliderBased = false;
    AnimationClip OpenClip;
    AnimationClip CloseClip;
    const SoundClip* openingSound = nullptr;
    const SoundClip* closingSound = nullptr;

    // Working state.
    curtainState currentState = curtainState::close;
    bool isfirst = false;

    curtainState CurrentState() const { return currentState; }
    void CurrentState(curtainState s);
    void Open() { CurrentState(curtainState::open); }
    void Close() { CurrentState(curtainState::close); }

    void OpenTheLocker();
    void CloseTheLocker();
    void LockObjects();

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void OnTouchBegin(Vec3 screen);
    void OnTouchEnded();

    /// Open or shut, as the last tap asked (a curtain still drawing counts as there).
    void remember(StateWriter& out) const override;
    void recall(const StateReader& in) override;

private:
    friend struct DefAccess;
    Bounds openStateBound;
    void UnlockObjects();
    DelayedTask unlockSoon(unsigned serial);
    bool hits(curtainState s, Vec2 w) const;
    LockRules rules() const { return {.hide = isToHideAlsoWhenClosed, .onlyPlacingAreas = true}; }

    bool listening_ = false;
    unsigned serial_ = 0;
    Bounds closeStateBound;
    bool recalledOpen_ = false;
};

}  // namespace boo
