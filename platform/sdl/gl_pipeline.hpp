#pragma once
// Internal to the SDL binding: the pipeline of the window's own OpenGL renderer. One
// shader (a texture tinted by each vertex's colour), streamed vertex and index
// buffers, and what a frame knows of its depth and viewport. The render backend
// decides what goes in and in which order; this sends it.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_batch.hpp"
#include "platform/sdl/gl_api.hpp"

namespace boo::sdl {

struct GlPipeline {
    GlApi api;
    bool es = false;
    bool depth = false;  // the framebuffer has a depth buffer to sort with
    // Sorting by depth pays only where much is drawn over (SdlRenderOptions::sortFrom).
    bool sorting = false;  // this frame
    double covered = 0;    // box area drawn so far this frame, in pixels
    float overdraw = 0;    // the last frame's, in screens
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint uScreen = -1, uTex = -1;
    int width = 1, height = 1;           // the frame's size in pixels
    int vx = 0, vy = 0, vw = 1, vh = 1;  // its viewport, GL coordinates
    struct Vert {
        float x, y, z, u, v;
        Uint8 r, g, b, a;
    };
    std::vector<Vert> verts;
    std::vector<GLuint> idx;

    GlPipeline() = default;
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;
    ~GlPipeline();

    bool hasExtension(const char* name) const;
    /// Makes the shader and buffers on the current context (api loaded); false with
    /// `error` when it cannot.
    bool build(std::string& error);
    /// Program, uniforms, buffers and vertex layout for the frame's draws.
    void bind();
    /// Adds vertices with the depth of their place in the frame (`total` places, the
    /// later nearer); returns the index of the first.
    GLuint add(const std::vector<boo::BatchVertex>& v, const std::vector<std::uint32_t>& order, std::uint32_t total);
    /// Sends the gathered vertices and indices and draws them with `tex`; false when
    /// there was nothing to draw.
    bool draw(GLuint tex);
};

}  // namespace boo::sdl
