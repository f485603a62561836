#pragma once
// The laundry game, one guided step at a time: dirty clothes into the machine,
// detergent into the drawer, the green button, the wash, the red button, and the
// clean clothes into the yellow basket. Each stage arms the next at its end (a drag
// script or a button's shape), so nothing of a later stage can be touched earlier.
// Winning marks the washing as done for the washroom.

#include <string>
#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/core/task.hpp"
#include "room/game_state.hpp"

namespace boo {

class LaundryDrag;

struct LaundryWorkingDef {
    Ref<SceneNode> clothPinkBucket;
    std::vector<Ref<SceneNode>> allClothesDrag;
    Ref<SceneNode> bubbleObj;
    Ref<SceneNode> detergent;
    Ref<SceneNode> powder;
    Ref<SceneNode> shadowParent;
    Ref<SceneNode> cleanClothParent;
    Ref<SceneNode> yellowBucket;
    std::vector<Ref<SceneNode>> cleanCloth;
    Ref<SceneNode> pop;
    Ref<ParticleEffect> win;
};

class LaundryWorking : public Script {
public:
    const LaundryWorkingDef& def() const { return def_; }
    static Ref<LaundryWorking>& instance() { return gameState().slot<Ref<LaundryWorking>>(); }

    Ref<SceneNode> DoorClose, DoorOpen;
    /// Pressable only while they carry a box shape.
    Ref<SceneNode> GreenBtn, RedBtn;
    Ref<SceneNode> BoxClose, BoxOPen;
    Ref<SceneNode> BackBtn, ReplayBtn;
    /// Hint hands: the detergent, the green button, the red button.
    Ref<SceneNode> hand1, hand2, hand3;

    static constexpr int kDirtyClothes = 5;
    static constexpr int kCleanClothes = 4;
    static constexpr float kWashSeconds = 4;
    static constexpr const char* kDetergentName = "DETERGENT";
    static constexpr const char* kPowderTag = "Powder";

    void awake() override;
    void start() override;
    void onDisable() override;

    void GreenBtnWork();
    void REdBtnWork();
    void WashroomFunction();
    void ReplayBtn1();
    void DetergentWork();

    /// A press on a piece: the unfilled shadows with its picture and the unfilled
    /// places with its name light up.
    void showHintsFor(const SceneNode& piece);
    void hideHints();
    /// The five dirty clothes are in: the bucket leaves, the detergent comes.
    void dirtyClothesIn();
    /// The four clean clothes are in the basket.
    void cleanClothesIn();
    bool washing() const { return washing_; }
    bool won() const { return won_; }

private:
    /// Shadows of the dirty clothes in the machine still waiting for a piece.
    std::vector<Ref<SceneNode>> shadows_;
    /// Places of the clean clothes still waiting, each named like its piece.
    std::vector<Ref<SceneNode>> cleanPlaces_;
    friend struct DefAccess;
    LaundryWorkingDef def_;
    void armDrags(const std::vector<Ref<SceneNode>>& pieces);
    DelayedTask pourDetergent();
    DelayedTask wash();
    void Won();
    bool detergentStarted_ = false;
    bool washing_ = false;
    bool won_ = false;
    bool leaving_ = false;
};

}  // namespace boo
