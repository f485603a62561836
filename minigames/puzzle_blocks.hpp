#pragma once
// The simpler form of the tile puzzle: blocks that turn a quarter at once on every
// press, and one checker that freezes them all when nine stand upright. A block
// counts as upright only after a press brought it there.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class RotateCheck : public Script {
public:
    /// The blocks that stand upright now (each at most once).
    std::vector<Ref<SceneNode>> Pictures;
    /// The possible starting angles of the blocks, in degrees.
    std::vector<float> rotationBlocks;
    /// The blocks have been frozen.
    bool stop = false;

    static constexpr std::size_t kBlocks = 9;

    RotateCheck() { wantsUpdate(); }
    void update() override;
};

class BlockRotate : public Script {
public:
    BlockRotate() { wantsPress(); }
    void start() override;
    void onPressBegan() override;
    /// One quarter turn and the upright list brought up to date.
    void Turn();

private:
    friend struct DefAccess;
    Ref<RotateCheck> rotateCheck;
};

}  // namespace boo
