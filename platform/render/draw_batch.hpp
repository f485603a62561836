#pragma once
// What the renderer gathers of a frame and a driver draws. A batch is one atlas page
// (or one text's texture) drawn with or without blending, in the frame's drawing
// order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/texture_store.hpp"

namespace boo {

// One batch is flushed when it grows past this many vertices.
constexpr std::size_t kMaxBatchVertices = 1u << 18;

/// A vertex as drivers take it: screen pixels from the top left, 8-bit colour, atlas uv.
struct BatchVertex {
    float x = 0, y = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
};

/// A screen rectangle, in pixels from the top left.
struct DrawBox {
    float x0, y0, x1, y1;
    bool meets(const DrawBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

struct DrawBatch {
    static constexpr int kTextPage = -2;  // a batch of one text, with its own texture
    int page = -1;
    bool opaque = false;      // drawn without blending
    TextureId tex = nullptr;  // a text batch's texture
    std::vector<BatchVertex> vertices;
    std::vector<int> indices;
    // Drivers that order by depth only: each vertex's place in the frame's drawing
    // order, and the batch's opaque texels (drawn first to fill the depth buffer), by
    // picture.
    std::vector<std::uint32_t> order;
    std::vector<BatchVertex> inner;
    std::vector<int> innerIndices;
    std::vector<std::uint32_t> innerOrder;
    std::vector<std::size_t> innerStarts;  // where each picture's indices begin
    std::vector<DrawBox> boxes;
    DrawBox bounds{0, 0, 0, 0};
};

}  // namespace boo
