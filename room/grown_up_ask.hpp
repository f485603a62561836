#pragma once
// Every way out of the game (a store page, another app's icon) passes the grown-up
// gate first. The scripts that lead out ask here; the scene's gate, a menu script
// above them, answers.

#include <functional>

namespace boo {

using GrownUpGateFn = std::function<bool(std::function<void()>)>;

/// Opens the scene's gate; `onPass` runs only after a right answer. False, and
/// nothing opens, when no gate has come up in this game.
bool askGrownUp(std::function<void()> onPass);

}  // namespace boo
