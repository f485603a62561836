// The screen rectangle an upright picture is sure to fill: only for quads neither
// turned nor skewed, mirrored ones included, cut to the quad.
#include "platform/render/screen_geometry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace boo {
namespace {

TEST(UprightCover, OnlyUprightQuadsCoverAndOnlyWhereTheirUvSays) {
    // Lists the corners in order round the quad. Mirroring swaps only the u values and leaves the
    // positions alone, so the same picture part lands on the other side.
    auto quad = [](float x0, float y0, float x1, float y1, bool mirrored) {
        float u0 = mirrored ? 1.f : 0.f, u1 = mirrored ? 0.f : 1.f;
        return std::vector<Vertex>{{x0, y0, u0, 0, {}}, {x1, y0, u1, 0, {}}, {x1, y1, u1, 1, {}}, {x0, y1, u0, 1, {}}};
    };
    // The first uv range reaches far beyond any quad, so the result must be cut to the quad's own
    // edges; the second takes u from 0 to 0.5.
    const std::array<float, 4> all{-1e9f, -1e9f, 1e9f, 1e9f}, leftHalf{0, 0, 0.5f, 1};
    struct Case {
        const char* what;
        std::vector<Vertex> v;
        std::array<float, 4> uv;
        bool covers;
        std::array<float, 4> want;
    };
    std::vector<Vertex> turned = {{50, 0, 0, 0, {}}, {100, 50, 1, 0, {}}, {50, 100, 1, 1, {}}, {0, 50, 0, 1, {}}};
    std::vector<Vertex> sheared = {{10, 0, 0, 0, {}}, {110, 0, 1, 0, {}}, {100, 50, 1, 1, {}}, {0, 50, 0, 1, {}}};
    // For the left half, u = 0.5 falls at 10 + 0.5 × 100 = 60, giving x 10..60. Mirrored, u runs
    // from 0 at x 110 down to 0.5 at x 60, giving 60..110.
    const Case cases[] = {
        {"a whole quad", quad(10, 20, 110, 70, false), all, true, {10, 20, 110, 70}},
        {"its left half", quad(10, 20, 110, 70, false), leftHalf, true, {10, 20, 60, 70}},
        {"its left half mirrored: on the right", quad(10, 20, 110, 70, true), leftHalf, true, {60, 20, 110, 70}},
        {"turned", turned, all, false, {}},
        {"skewed", sheared, all, false, {}},
        {"a triangle", {{0, 0, 0, 0, {}}, {10, 0, 1, 0, {}}, {0, 10, 0, 1, {}}}, all, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float r[4] = {0, 0, 0, 0};
        ASSERT_EQ(uprightCover(c.v.data(), static_cast<int>(c.v.size()), c.uv, r), c.covers);
        // Where nothing is covered only the return value matters, so the rectangle is not looked
        // at.
        if (!c.covers) continue;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.want[static_cast<std::size_t>(i)], 0.01f) << i;
    }
}

}  // namespace
}  // namespace boo
