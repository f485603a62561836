/*
 * Converts between screen pixels and world units from the engine's screen size, orthographicSize
 * and the node's position, all read afresh on each call. pixelsPerUnit() gives the scale;
 * screenToWorld() and worldToScreen() apply it around the screen's centre and undo each other.
 * With no engine running, main() returns null.
 */
#include "platform/render/camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

Camera* Camera::main() {
    Engine* e = Engine::tryCurrent();
    return e ? e->findObjectOfType<Camera>() : nullptr;
}

float Camera::aspect() const {
    Engine& e = Engine::current();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : 1.0f;
}

float Camera::pixelsPerUnit() const {
    Engine& e = Engine::current();
    // A screen 1080 pixels high at size 5 gives 1080 / 10 = 108.
    return orthographicSize > 0 ? static_cast<float>(e.screenHeight()) / (2.0f * orthographicSize) : 1.0f;
}

Vec3 Camera::screenToWorld(Vec3 s) const {
    Engine& e = Engine::current();
    Vec3 cam = node().position();
    float ppu = pixelsPerUnit();
    return {cam.x + (s.x - e.screenWidth() * 0.5f) / ppu, cam.y + (s.y - e.screenHeight() * 0.5f) / ppu, cam.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    Engine& e = Engine::current();
    Vec3 cam = node().position();
    float ppu = pixelsPerUnit();
    return {(w.x - cam.x) * ppu + e.screenWidth() * 0.5f, (w.y - cam.y) * ppu + e.screenHeight() * 0.5f, w.z - cam.z};
}

}  // namespace boo
