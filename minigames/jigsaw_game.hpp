#pragma once
// The jigsaw shadow game: a picture cut into twelve pieces. Pressing a piece lights
// the shadows it fits; dragged on to one, it drops in. With all twelve in, the
// shadows give way to the finished picture.

#include <vector>

#include "minigames/drag_piece.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_node.hpp"
#include "room/game_state.hpp"

namespace boo {

struct Sprite;

struct MiniGAme3Def {
    Ref<ParticleEffect> winningParticle;
    Ref<SceneNode> allShadowOffParent;
    Ref<SceneNode> finalimage;
    Ref<SceneNode> pop;
};

class MiniGAme3 : public Script {
public:
    const MiniGAme3Def& def() const { return def_; }
    static Ref<MiniGAme3>& instance() { return gameState().slot<Ref<MiniGAme3>>(); }

    Ref<SceneNode> BackBtn, RePlaybtn;

    static constexpr int kPieces = 12;

    void awake() override;
    void start() override;

    void BackOutDoorFunction();
    void ReplayBtn();

    /// Shows the unfilled shadows that take this picture (filled ones leave the list).
    void showHintsFor(const Sprite* picture);
    void hideHints();
    /// All pieces are in.
    void Won();

private:
    /// The shadows still waiting for a piece (hidden hints, translucent).
    std::vector<Ref<SceneNode>> shadows_;
    friend struct DefAccess;
    MiniGAme3Def def_;
    void applyDrags();
    bool leaving_ = false;
    std::vector<Ref<SceneNode>> ApplyDrags;
};

/// Added to every jigsaw piece once the intro is over.
class MiniGameDrag3 : public DragPiece {
public:
    /// Pieces placed so far, shared by all pieces.
    static int& count() { return gameState().jigsawPiecesPlaced; }

    void onTriggerEnter(CollisionShape& other) override;

protected:
    void firstFrame() override;
    void pickedUp() override;
    void lifted() override;
    void letGo() override;

private:
    void touch(CollisionShape& other);
};

}  // namespace boo
