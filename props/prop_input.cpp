/*
 * Turns this frame's pointer press or lift into a world point for props that poll from their own
 * update. Without a main camera the result is empty, just as when nothing happened.
 */
#include "props/prop_input.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "room/press_rule.hpp"

namespace boo::prop_input {
namespace {

std::optional<Vec3> pointerWorld() {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 w = cam->screenToWorld(Engine::current().system<Input>().pointerPosition());
    return Vec3{w.x, w.y, 0};
}

}  // namespace

std::optional<Vec3> pressedAt() {
    if (!Engine::current().system<Input>().pointerDown()) return std::nullopt;
    return pointerWorld();
}

// No press rule applies here: a lift is reported wherever it happens, so a prop can end what an
// earlier press began.
std::optional<Vec3> liftedAt() {
    if (!Engine::current().system<Input>().pointerUp()) return std::nullopt;
    return pointerWorld();
}

std::optional<Vec3> pressedOn(const SceneNode& prop) {
    if (!Engine::current().system<Input>().pointerDown() || !PressRule::allowsAtPointer(prop)) return std::nullopt;
    return pointerWorld();
}

}  // namespace boo::prop_input
