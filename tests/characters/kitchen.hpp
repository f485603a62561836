/*
 * Loads a real scene and plays it through finger presses, drags and releases given as world
 * points. Helpers look nodes up by path, turn world points into screen pixels through the main
 * camera, and run frames until things settle. The bar has to be open before a child in it can be
 * picked up, so openBar() comes before carry() for those children.
 */
#pragma once
// The real toy room and kitchen with its character bar, driven by a finger at
// world points on a 1600 × 720 screen.

#include <gtest/gtest.h>

#include <string>

#include "characters/character_bar_controller.hpp"
#include "characters/character_manager.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {

inline constexpr const char* kBar = "Main Camera/CharacterBar/Bar";

struct RealRoom : World {
    explicit RealRoom(const std::string& scene = "ToyandKitchenScene") : World(sized()) {
        EXPECT_TRUE(engine.loadNow(scene));
        frames(2);
    }
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        return o;
    }
    // Throws after noting the failure, so callers can use the reference without checking it.
    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) throw std::runtime_error(std::string(path));
        return *n;
    }
    CharacterBarController& bar() { return *at(kBar).getComponent<CharacterBarController>(); }
    // Finds whoever stands on the point now, so the point must not be empty.
    SceneNode& kid(int point) { return *at(std::string(kBar) + "/Point" + std::to_string(point)).child(0); }
    static CharacterManager& cm(SceneNode& n) { return *n.getComponent<CharacterManager>(); }
    static std::string pose(SceneNode& n) { return n.getComponent<AnimationPlayer>()->currentState(); }

    Vec2 px(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    // Counts 60 frames to a second and adds one against rounding down: 0.5 gives 31.
    void seconds(float s) { frames(static_cast<int>(s * 60) + 1); }
    void tapButton() {
        UiScreenRect r = layoutOf(at("Main Camera/CharacterBar/Canvas/BarButton")).rect;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        press(c);
        release(c);
    }
    // The button toggles, so call this only with the bar shut.
    void openBar() {
        tapButton();
        seconds(0.9f);
        ASSERT_TRUE(bar().isCharacterPanelOpen);
    }
    /// Presses where the node stands, carries it in steps so that it ends at world
    /// `to`, lets go and waits for it to settle.
    void carry(SceneNode& n, Vec3 to, Vec3 grip = {0, 0.6f, 0}) {
        // The grip shrinks with the node: at scale 0.7 a grip of 0.6 lands 0.42 above its origin.
        Vec3 from = n.position() + grip * n.lossyScale().y;
        press(px(from));
        ASSERT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        // Taking this off the target puts the node, not the finger, at `to`.
        Vec3 offset = n.position() - from;
        for (int i = 1; i <= 8; ++i) drag(px(lerp(from, to - offset, static_cast<float>(i) / 8)));
        release(px(to - offset));
        seconds(0.7f);
    }
    bool onLayer(SceneNode& n, std::string_view layer) {
        for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false))
            if (sv->sortingLayer != layer) return false;
        // A node without sprites passes too.
        return true;
    }
};

}  // namespace boo::test
