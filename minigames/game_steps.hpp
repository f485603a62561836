#pragma once
// Steps the drag-to-place games share: the intro popup, a piece filling its place,
// the rewards of a win and the way out of a game.

#include <functional>
#include <string>
#include <string_view>

#include "platform/anim/tween.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"

namespace boo {

class SceneNode;

namespace games {

/// The intro card springs open (out-bounce), stays `pauseSeconds`, shrinks away
/// (1.4 s, in-bounce) and then `done` runs.
void playIntro(SceneNode& popup, float openSeconds, float pauseSeconds, std::function<void()> done);

/// A piece drops into its place: the place shows it in full colour and stops
/// taking pieces (its shape goes off), and the tap sound plays.
void fillPlace(SceneNode& place);

/// A won game counts for the rate prompt, which may then show itself.
void countWinForRatePrompt(std::string_view game);
/// One short buzz at a win, when the stored setting allows it.
void vibrateForWin();

/// A wait for a tween to end (completed, killed, or its target gone), for tasks that
/// chain steps: `co_await finished(tween::move(...))`. It ends in the frame after.
detail::WaitAwaiter finished(Tween t);

/// Places and shadows wait translucent (alpha at most this); a filled one is opaque.
inline constexpr float kHintAlpha = 0.8f;
/// The place is filled, or gone from the scene: it is no hint any more.
bool filled(const Ref<SceneNode>& place);

/// Shows or hides a node that may be missing from the scene data.
void show(SceneNode* n, bool on);

/// The back buttons' way out: a log line, half a second for the click to sound, then
/// the loading screen towards `scene`.
DelayedTask leaveThroughLoading(std::string scene);

}  // namespace games
}  // namespace boo
