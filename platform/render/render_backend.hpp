#pragma once
// What a binding must offer to draw a frame: textured triangles in screen pixels
// (origin top-left, as windows count) and text. The SDL binding fills it with the
// GPU renderer; screenshots use the same code on SDL's software renderer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/math.hpp"

namespace boo {

struct Sprite;

struct Vertex {
    float x = 0, y = 0;  // screen pixels, origin top-left
    float u = 0, v = 0;  // 0..1 over the whole sprite
    Color color;
};

enum class TextAlign { Left, Center, Right };

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // origin top-left
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void begin(int width, int height, Color clear) = 0;
    /// Triangles; `sprite` null draws them in flat colour.
    virtual void drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices,
                               int indexCount) = 0;
    /// Text in `rect`, `pixelHeight` tall, with the game's font.
    virtual void drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                          TextAlign align) = 0;
    virtual void end() = 0;
    /// The pictures this frame draws, in drawing order, named before it draws them, so
    /// a backend can get them ready together (several at once) instead of one by one.
    virtual void preload(const Sprite* const* /*sprites*/, std::size_t /*count*/) {}
    /// Screen pixels per world unit of this frame's camera, told before the frame; a
    /// backend may hold pictures no bigger than the screen shows them.
    virtual void setWorldScale(float /*pixelsPerUnit*/) {}
    /// The frame about to begin is a new scene's first: what the last scene alone drew
    /// can go once this frame's pictures are known.
    virtual void sceneStarted() {}
    /// Pictures named by the last frame are still being made ready: the frame shown
    /// is not yet the whole picture, so it must be drawn again.
    virtual bool loading() const { return false; }
};

}  // namespace boo
