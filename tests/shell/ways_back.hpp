#pragma once
// Where the back key (and every back button) leads from each scene: one step back along
// the way the child came; a game goes back to the room that opened it.

namespace boo::test {

struct WayBack {
    const char* from;
    const char* to;
};

inline constexpr WayBack kWaysBack[] = {
    {"HouseOutDoor", "MainMenu"},
    {"HallScene", "HouseOutDoor"},
    {"ToyandKitchenScene", "HallScene"},
    {"WashroomScene", "ToyandKitchenScene"},
    {"PlayGroundScene", "HallScene"},
    {"MiniGame1", "HallScene"},
    {"MiniGame2FlipCard", "ToyandKitchenScene"},
    {"MiniGameScene3.1", "HouseOutDoor"},
    {"PuzzleGame", "PlayGroundScene"},
    {"LaundryMachineGame", "WashroomScene"},
};

}  // namespace boo::test
