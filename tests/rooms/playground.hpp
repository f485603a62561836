#pragma once
// A real room with its character bar (the playground unless told otherwise): the
// children are taken out of the bar onto seats.

#include "characters/character_bar_controller.hpp"
#include "characters/character_manager.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/ui/ui.hpp"
#include "rooms/room_world.hpp"

namespace boo::test {

struct Playground : RoomWorld {
    explicit Playground(const std::string& scene = "PlayGroundScene") : RoomWorld(scene) {}

    static std::string state(SceneNode& n) { return n.getComponent<AnimationPlayer>()->currentState(); }
    static bool draggable(SceneNode& n) { return n.getComponent<Interactable>()->isAllowToDrag; }

    /// Taps the bar's button (it opens a closed bar and closes an open one).
    void tapBarButton() {
        UiScreenRect r = layoutOf(at("Main Camera/CharacterBar/Canvas/BarButton")).rect;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        input().fingerDown(0, c);
        step();
        input().fingerUp(0, c);
        seconds(0.9f);
    }
    void openBar() {
        tapBarButton();
        ASSERT_TRUE(bar().isCharacterPanelOpen);
    }
    /// Takes the child named `who` (out of the bar or wherever it is) onto the seat
    /// whose point is `point`.
    SceneNode& seat(const char* who, std::string_view point) {
        SceneNode& k = *engine.find(who);
        carry(k, at(point).position() + Vec3{0.02f, 0.02f, 0}, {0, 0.6f * k.lossyScale().y, 0});
        EXPECT_EQ(k.parent(), &at(point)) << k.name() << " sits at " << point;
        return k;
    }
};

}  // namespace boo::test
