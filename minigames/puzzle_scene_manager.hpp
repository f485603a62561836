#pragma once
// The tile puzzle's scene script: the intro popup, the per-frame check that every
// tile stands upright, then the finished picture with particles and the win sound,
// and two seconds later the settings, back and replay buttons.

#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct PuzzleSceneManagerDef {
    Ref<SceneNode> puzzleObjParent;
    Ref<SceneNode> finalImage;
    Ref<SceneNode> settingBtn;
    Ref<SceneNode> backBtn;
    Ref<SceneNode> replayBtn;
    Ref<SceneNode> pop;
    Ref<ParticleEffect> win;
};

class PuzzleSceneManager : public Script {
public:
    const PuzzleSceneManagerDef& def() const { return def_; }
    /// The picture is complete; the check has stopped.
    bool completeCheck = false;

    static constexpr float kFinalScale = 0.8092f;
    static constexpr float kStepSeconds = 2;

    PuzzleSceneManager() { wantsUpdate(); }
    void start() override;
    void update() override;

    void ReplYA();
    void PlayGroundFunction();
    void finalShow();
    void LevelComplete();
    /// Every tile stands upright.
    bool CheckAllObjectsAreEqule() const;
    /// The intro is over and the tiles can be tapped.
    bool introOver() const { return introOver_; }

private:
    friend struct DefAccess;
    PuzzleSceneManagerDef def_;
    void makeTappable();
    void turnOneIfAllUpright();
    bool dealChecked_ = false;
    bool introOver_ = false;
    /// Nodes that become tappable (get a box shape) once the intro is over.
    std::vector<Ref<SceneNode>> ApplyDrags;
};

}  // namespace boo
