#pragma once
// The skull shadow game: nine spooky pieces on a shelf and their dark shadows on a
// board. A piece dragged close enough to its own shadow drops in (the shadow takes
// its colours); with every piece placed the game is won.

#include <array>
#include <string_view>

#include "minigames/drag_piece.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

struct MiniGameScriptDef {
    Ref<SceneNode> bar;
    Ref<ParticleEffect> winParticle;
    Ref<SceneNode> pop1;
};

class MiniGameScript : public Script {
public:
    const MiniGameScriptDef& def() const { return def_; }
    Ref<SceneNode> Skull1Shadow, Skull2Shadow, Skull3Shadow, Skull4Shadow, Skull5Shadow, Skull6Shadow, Skull7Shadow,
        Skull8Shadow, Skull9Shadow;
    Ref<SceneNode> SkullObj, EyesPatila, Hat, ColorEye, Spider, SkullObj6, SkullObj8, Pumpkin, Ghost;
    Ref<SceneNode> RePlayBtn, BackButton;
    /// Pieces placed so far.
    int buttonCounter = 0;

    /// A piece this close to its shadow (world units, centre to centre) drops in.
    static constexpr float kMatchDistance = 0.9f;

    void start() override;

    /// Checks for the win; called after each placed piece.
    void ButtonCall();
    void HallFunction();
    void ReplYA();

    /// The shadow a piece of this node name belongs on, or nullptr.
    SceneNode* shadowFor(std::string_view pieceName) const;
    bool won() const { return won_; }
    /// The pieces that must be placed to win: all of the scene's that have a shadow.
    int piecesToWin() const;

private:
    friend struct DefAccess;
    MiniGameScriptDef def_;
    /// The nine pieces in the order of the fields (missing ones as nullptr).
    std::array<SceneNode*, 9> pieces() const;
    void applyDrags();
    void showButtons();
    bool won_ = false;
    bool leaving_ = false;
    int toWin_ = 0;
};

/// Added to every skull piece once the intro is over.
class ObjectDragScript : public DragPiece {
public:
    /// The scene's game, found on the piece's first frame.
    Ref<MiniGameScript> forMiniGame;

protected:
    void firstFrame() override;
    void pickedUp() override;
    void dragged() override;
    void letGo() override;
};

}  // namespace boo
