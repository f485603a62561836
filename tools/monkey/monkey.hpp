#pragma once
// Child sessions for the project's own use: seeded random input on a running game
// (fast taps, long drags, several fingers, a resting thumb, back-key mashing, lifts
// and cancels of fingers that never went down, a finger that goes down twice, presses
// on curtains, doors and the oven that the phone takes away, odd frame times), then
// the fingers leave, the room settles and the final scene dump is checked against
// what must always hold:
//   - nothing is drawn on "Drag_Layer" and no prop is left at the root of the scene;
//   - every prop is between the item mover's stops and not below its floor;
//   - the press lock is free: a fresh press on a prop picks it up.
// After each press the phone took away, once every drop has had time to land, the
// press lock must be free too.
// The same seed gives the same session.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"

namespace boo::monkey {

struct Options {
    std::uint64_t seed = 1;
    /// Input actions in the session (a tap, a drag, a burst of back keys...).
    int actions = 2000;
};

struct Result {
    std::string startScene, finalScene;
    int actions = 0;
    long frames = 0;
    int sceneChanges = 0;
    /// One line per broken invariant; empty when all held.
    std::vector<std::string> breaks;
};

/// Runs one session on an engine whose systems are installed; it loads `scene` first.
Result run(Engine& engine, const std::string& scene, const Options& options);

/// The invariants that a dump (dumpScene) can show, against the dump taken when the
/// scene had just started (`start`): props on the drag layer, props left at the root,
/// props outside the stops or below their floor. One line per break.
std::vector<std::string> checkDump(const Json& start, const Json& final);

/// The press lock, in the running scene: free, and a press on a prop picks it up.
/// Empty when it holds or when the scene has no props to press.
std::string checkPressLock(Engine& engine);

}  // namespace boo::monkey
