#pragma once
// A piece of the laundry game: a dirty cloth (fits the shadow with its picture), the
// detergent box (fits the powder drawer) or a clean cloth (fits the place with its
// name).

#include "minigames/drag_piece.hpp"
#include "room/game_state.hpp"

namespace boo {

class LaundryDrag : public DragPiece {
public:
    /// Dirty clothes placed in the current stage, shared by all pieces.
    static int& count() { return gameState().laundryDirtyIn; }
    /// Clean clothes placed in the current stage, shared by all pieces.
    static int& countCloth() { return gameState().laundryCleanOut; }
    /// The piece's sorting order on its first frame.
    int order = 0;

    void onTriggerEnter(CollisionShape& other) override;

protected:
    void firstFrame() override;
    void pickedUp() override;
    void lifted() override;
    void letGo() override;

private:
    bool isDetergent() const;
    void touch(CollisionShape& other);
};

}  // namespace boo
