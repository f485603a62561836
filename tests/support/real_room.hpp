#pragma once
// A real room scene, loaded as the game loads it in a fresh engine (so a fresh game),
// played as a child plays it: a finger pressed, dragged and lifted at world points,
// time passing. The screen is a phone held sideways (1600 × 720) unless a test asks
// for another: wide() shows the widest room whole, defaultOptions() is the engine's.
// With BOO_RECORD_SESSION=FILE in the environment the input is written as a session
// recording from the scene's first frame (that is how the tests' recorded sessions
// are made).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "characters/character_bar_controller.hpp"
#include "characters/character_manager.hpp"
#include "objects/interactable.hpp"
#include "objects/room_taps.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/headless/session.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/settings_keys.hpp"
#include "support/world.hpp"

namespace boo::test {

inline constexpr const char* kBar = "Main Camera/CharacterBar/Bar";

struct RealRoom : World {
    static constexpr float kFrame = 1.0f / 60;

    /// `before` runs once the engine exists and before the scene loads (stored settings).
    template <class F>
    RealRoom(const std::string& scene, RuntimeOptions o, F before) : World(std::move(o)) {
        recordFromEnvironment();
        before();
        std::string err;
        EXPECT_TRUE(engine.loadNow(scene, &err)) << scene << ": " << err;
        frames(2);
    }
    explicit RealRoom(const std::string& scene = "ToyandKitchenScene", RuntimeOptions o = sized())
        : RealRoom(scene, std::move(o), [] {}) {}
    ~RealRoom() {
        if (recording) recorder.close();
    }
    RealRoom(const RealRoom&) = delete;
    RealRoom& operator=(const RealRoom&) = delete;

    SessionRecorder recorder;
    bool recording = false;

    static RuntimeOptions screen(int width) {
        RuntimeOptions o = defaultOptions();
        o.width = width;
        o.height = 720;
        return o;
    }
    static RuntimeOptions sized() { return screen(1600); }
    /// The widest room, 57.6 units at 66.7 px a unit, fits.
    static RuntimeOptions wide() { return screen(4000); }

    // --- nodes ----------------------------------------------------------------------
    /// The node at a path of the running scene; a missing one fails the test.
    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        if (!n) {
            ADD_FAILURE() << "no node " << path;
            throw std::runtime_error(std::string(path));
        }
        return *n;
    }
    template <class T>
    T& script(std::string_view path) {
        T* t = at(path).getComponent<T>();
        if (!t) {
            ADD_FAILURE() << path << " has no such script";
            throw std::runtime_error(std::string(path));
        }
        return *t;
    }
    /// The first active node of the name anywhere (nullptr fails the test).
    SceneNode* named(const char* name) {
        SceneNode* n = engine.find(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }

    // --- where things are -------------------------------------------------------------
    Vec2 px(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    Vec2 screenOf(Vec3 world) { return px(world); }
    /// The middle of a node's touch shape (its position without one).
    static Vec3 centreOf(SceneNode& n) {
        if (auto* s = n.getComponent<CollisionShape>()) return s->worldBounds().center;
        return n.position();
    }
    Vec2 centreOf(SceneNode* n) { return px(centreOf(*n)); }
    /// Slides the camera so that world x is in the middle of the screen.
    void lookAt(float x) {
        SceneNode& cam = Camera::main()->node();
        Vec3 p = cam.position();
        cam.setPosition({x, p.y, p.z});
        frames();
    }
    static bool onDragLayer(SceneNode& n) {
        for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(true))
            if (sv->sortingLayer == ItemMover::kDragLayer) return true;
        return false;
    }
    static bool onDragLayer(SceneNode* n) { return onDragLayer(*n); }
    /// Every visible sprite of `n` is on `layer`.
    static bool onLayer(SceneNode& n, std::string_view layer) {
        for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false))
            if (sv->sortingLayer != layer) return false;
        return true;
    }
    /// The middle of what the child sees of a node: its visible sprites.
    static Vec3 middleOf(const SceneNode& n) {
        Vec3 c = roomtaps::spriteBounds(n).center;
        return {c.x, c.y, 0};
    }
    /// A point of `b` where no draggable object lies, so a tap there goes to the prop.
    std::optional<Vec3> freePointIn(Bounds b) {
        Physics& ph = engine.system<Physics>();
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                Vec3 p{b.min().x + b.size().x * fx, b.min().y + b.size().y * fy, 0};
                bool taken = false;
                for (CollisionShape* s : ph.overlapCircle({p.x, p.y}, 0.25f, LayerMask::of(layers::InteractableObject)))
                    if (auto* h = s->node().getComponent<Holdable>(); h && h->isAllowToDrag && h->isActiveAndEnabled())
                        taken = true;
                if (!taken) return p;
            }
        return std::nullopt;
    }
    static bool draggable(SceneNode& n) {
        auto* h = n.getComponent<Holdable>();
        return h && h->isAllowToDrag && n.activeInHierarchy();
    }

    // --- the finger and time ------------------------------------------------------------
    void seconds(float s) { frames(static_cast<int>(s / kFrame) + 1); }
    void pressAt(Vec3 w) { press(px(w)); }
    void dragTo(Vec3 w) { drag(px(w)); }
    void liftAt(Vec3 w) { release(px(w)); }
    /// A tap: down, up, and the frames a child's tap lasts.
    void tap(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
    void tap(SceneNode& n) { tap(centreOf(n)); }
    /// Drags whatever is in the finger from `from` to `to` in steps (finger stays down).
    void dragAlong(Vec3 from, Vec3 to, int steps = 8) {
        for (int i = 1; i <= steps; ++i) dragTo(lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    /// Picks up what is at `from`, drags it in steps to `to`, lets go and waits for it
    /// to come to rest. Returns what was picked up (null: nothing).
    SceneNode* carry(Vec3 from, Vec3 to) {
        pressAt(from);
        SceneNode* held = ItemMover::selectedItem().get();
        dragAlong(from, to, 6);
        liftAt(to);
        seconds(0.8f);
        return held;
    }
    /// Picks `n` up where its touch shape is, carries it to `to`, lets go and waits.
    void carry(SceneNode& n, Vec3 to) {
        Vec3 from = centreOf(n);
        pressAt(from);
        EXPECT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        dragAlong(from, to);
        liftAt(to);
        seconds(0.8f);
    }
    /// Presses `grip` above where the node stands (scaled with it), carries it in steps
    /// so that it ends at world `to`, lets go and waits for it to settle.
    void carryBy(SceneNode& n, Vec3 to, Vec3 grip = {0, 0.6f, 0}) {
        Vec3 from = n.position() + grip * n.lossyScale().y;
        press(px(from));
        ASSERT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        Vec3 offset = n.position() - from;
        for (int i = 1; i <= 8; ++i) drag(px(lerp(from, to - offset, static_cast<float>(i) / 8)));
        release(px(to - offset));
        seconds(0.7f);
    }

    /// A press at the toy's visible middle picks it up (and lets it go again where it was).
    bool canTake(SceneNode& toy) {
        Vec3 m = middleOf(toy);
        pressAt(m);
        bool took = ItemMover::selectedItem().get() == &toy;
        liftAt(m);
        seconds(0.8f);
        return took;
    }

    // --- sounds and settings --------------------------------------------------------------
    /// Any start of the clip (a file name under sounds/) at a volume that can be heard.
    bool heard(std::string_view clip) { return started(clip, true); }
    bool started(std::string_view clip, bool audible = false) {
        std::string path = "sounds/" + std::string(clip);
        for (const auto& c : audio().calls())
            if (c.what == "play" && c.clip == path && (!audible || c.volume > 0)) return true;
        return false;
    }
    SettingsStore& settings() { return storedSettings(); }

    // --- the character bar ----------------------------------------------------------------
    CharacterBarController& bar() { return *at(kBar).getComponent<CharacterBarController>(); }
    SceneNode& kid(int point) { return *at(std::string(kBar) + "/Point" + std::to_string(point)).child(0); }
    static CharacterManager& cm(SceneNode& n) { return *n.getComponent<CharacterManager>(); }
    static std::string pose(SceneNode& n) { return n.getComponent<AnimationPlayer>()->currentState(); }
    void tapButton() {
        UiScreenRect r = layoutOf(at("Main Camera/CharacterBar/Canvas/BarButton")).rect;
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        press(c);
        release(c);
    }
    void openBar() {
        tapButton();
        seconds(0.9f);
        ASSERT_TRUE(bar().isCharacterPanelOpen);
    }

private:
    void recordFromEnvironment() {
        const char* file = std::getenv("BOO_RECORD_SESSION");
        if (!file) return;
        std::string err;
        recording = recorder.open(file, engine.screenWidth(), engine.screenHeight(), err);
        EXPECT_TRUE(recording) << err;
        if (!recording) return;
        input().onPushed = [this](const InputEvent& ev) { recorder.event(ev); };
        onFrame = [this](float dt) { recorder.frame(dt); };
    }
};

}  // namespace boo::test
