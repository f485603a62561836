#pragma once
// One tile of the tile puzzle: it starts turned by a random quarter, and a tap lifts
// it, turns it a further quarter and sets it down (three tweens). While it turns its
// shape is off, so a second tap cannot start a second turn.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class PuzzleSceneManager;

struct PuzzleObjClickDef {
    int angle1 = 0;
    int angle2 = 90;
    int angle3 = -90;
    int angle4 = -180;
    /// Degrees added by one tap.
    float rotAngle = 90;
};

class PuzzleObjClick : public Script {
public:
    const PuzzleObjClickDef& def() const { return def_; }
    /// Seconds of each of the three tweens of a tap.
    float speed = 0.5f;

    static constexpr int kOrderAtRest = 3;
    static constexpr int kOrderTurning = 4;

    PuzzleObjClick() { wantsPress(); }
    void start() override;
    void onPressBegan() override;

    void SetObjectRotation();
    /// Sets a tile that is within a degree of upright exactly upright, and any other
    /// exactly onto its quarter.
    void ResetRotation();
    /// Draws a starting angle other than upright (when every tile came out upright).
    void SetTurnedRotation();
    bool turning() const { return turning_; }

private:
    friend struct DefAccess;
    PuzzleObjClickDef def_;
    bool pressAllowed() const;
    void settle();
    bool turning_ = false;
    Ref<PuzzleSceneManager> manager_;
};

}  // namespace boo
