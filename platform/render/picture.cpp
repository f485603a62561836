#include "platform/render/picture.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace boo {

// Transparent pixels take the colour of their visible neighbours, so linear
// filtering at a sprite's outline blends towards its own colour, not black.
void bleedColour(std::uint32_t* px, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> known(count);
    bool anyHidden = false;
    for (std::size_t i = 0; i < count; ++i) {
        known[i] = (px[i] >> 24) != 0;
        anyHidden |= !known[i];
    }
    if (!anyHidden) return;
    const std::size_t uw = static_cast<std::size_t>(w);
    // Per row: which texels have a known texel among their eight neighbours (or are
    // known). Most hidden texels of a picture lie far from anything visible; these
    // masks let a pass skip them with a few byte operations each.
    std::vector<std::uint8_t> column(uw + 2), near(uw);
    std::vector<std::pair<std::size_t, std::uint32_t>> updates;
    for (int pass = 0; pass < 2; ++pass) {
        updates.clear();
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* up = y > 0 ? known.data() + (static_cast<std::size_t>(y) - 1) * uw : nullptr;
            const std::uint8_t* mid = known.data() + static_cast<std::size_t>(y) * uw;
            const std::uint8_t* down = y + 1 < h ? known.data() + (static_cast<std::size_t>(y) + 1) * uw : nullptr;
            for (std::size_t x = 0; x < uw; ++x)
                column[x + 1] = static_cast<std::uint8_t>(mid[x] | (up ? up[x] : 0) | (down ? down[x] : 0));
            for (std::size_t x = 0; x < uw; ++x)
                near[x] = static_cast<std::uint8_t>((column[x] | column[x + 1] | column[x + 2]) & ~mid[x]);
            for (int x = 0; x < w; ++x) {
                if (!near[static_cast<std::size_t>(x)]) continue;
                std::size_t i = static_cast<std::size_t>(y) * uw + static_cast<std::size_t>(x);
                std::uint32_t r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        std::size_t j = static_cast<std::size_t>(ny) * uw + static_cast<std::size_t>(nx);
                        if (!known[j]) continue;
                        r += (px[j] >> 16) & 0xff;
                        g += (px[j] >> 8) & 0xff;
                        b += px[j] & 0xff;
                        ++n;
                    }
                if (n) updates.emplace_back(i, ((r / n) << 16) | ((g / n) << 8) | (b / n));
            }
        }
        if (updates.empty()) break;
        for (auto& [i, c] : updates) {
            px[i] = c;
            known[i] = 1;
        }
    }
}

// A side of a picture held at `scale` of its size.
int heldSize(int side, float scale) {
    return scale < 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale))) : side;
}

namespace {

// Where each destination texel samples along one side: the first source texel and
// the weight (of 128) of the next one.
struct Taps {
    std::vector<int> first;
    std::vector<int> weight;
};

Taps tapsOf(int src, int dst) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(dst));
    t.weight.resize(static_cast<std::size_t>(dst));
    const std::int64_t one = 1 << 16, step = (static_cast<std::int64_t>(src) << 16) / dst;
    // Destination texel centres mapped onto source texel centres; the first offset is
    // rounded, the step is not, as the fixed-point stretch we match does.
    std::int64_t pos = (one / 2 * src + dst / 2) / dst - one / 2;
    for (std::size_t i = 0; i < static_cast<std::size_t>(dst); ++i, pos += step) {
        int index = static_cast<int>(pos >> 16);
        if (pos < 0) {
            t.first[i] = 0;  // before the first centre: the edge texel
            t.weight[i] = 0;
        } else if (index > src - 2) {
            t.first[i] = src - 1;  // past the last centre
            t.weight[i] = 0;
        } else {
            t.first[i] = index;
            t.weight[i] = static_cast<int>((pos >> 9) & 127);
        }
    }
    return t;
}

// The biggest upright rectangle of fully opaque texels, less a texel all round (what
// linear filtering reads beyond a sample), in the picture's uv; kept when it covers a
// tenth of the picture or more. One only: on a software rasteriser every further
// triangle costs more than the texels it saves.
void innerOf(Picture& px) {
    const int w = px.w, h = px.h;
    if (w < 8 || h < 8) return;
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0), stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    long best = 0;
    int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            int& run = height[static_cast<std::size_t>(x)];
            run = (row[x] >> 24) == 255 ? run + 1 : 0;
        }
        // Largest rectangle under the histogram of opaque runs ending at this row.
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            int hx = height[static_cast<std::size_t>(x)];  // the sentinel at w is 0
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hx) {
                int top = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long area = static_cast<long>(top) * (x - left);
                if (area > best) {
                    best = area;
                    bx0 = left;
                    bx1 = x;
                    by0 = y - top + 1;
                    by1 = y + 1;
                }
            }
            stack.push_back(x);
        }
    }
    if (bx1 - bx0 < 4 || by1 - by0 < 4) return;
    long kept = static_cast<long>(bx1 - bx0 - 2) * (by1 - by0 - 2);
    if (kept * 10 < static_cast<long>(w) * h) return;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    px.inner = {(bx0 + 1) / fw, (by0 + 1) / fh, (bx1 - 1) / fw, (by1 - 1) / fh};
    px.hasInner = true;
}

}  // namespace

Picture stretchLinear(const Picture& src, int w, int h) {
    Picture out;
    if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0 ||
        src.argb.size() != static_cast<std::size_t>(src.w) * static_cast<std::size_t>(src.h)) {
        out.reason = "nothing to stretch";
        return out;
    }
    out.w = w;
    out.h = h;
    out.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const Taps tx = tapsOf(src.w, w), ty = tapsOf(src.h, h);
    const std::size_t sw = static_cast<std::size_t>(src.w);
    // Two channels at a time, each in 32 bits of its own (red-blue, alpha-green):
    // each destination row first blends its two source rows down every column, then
    // across, rounded down once at the end.
    std::vector<std::uint64_t> rb(sw), ag(sw);
    for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y) {
        const std::uint32_t* row0 = src.argb.data() + static_cast<std::size_t>(ty.first[y]) * sw;
        const std::uint32_t* row1 = ty.weight[y] ? row0 + sw : row0;
        const std::uint64_t fy = static_cast<std::uint64_t>(ty.weight[y]), gy = 128 - fy;
        for (std::size_t x = 0; x < sw; ++x) {
            const std::uint64_t p = row0[x], q = row1[x];
            rb[x] = ((p & 0xffu) | ((p & 0xff0000u) << 16)) * gy + ((q & 0xffu) | ((q & 0xff0000u) << 16)) * fy;
            ag[x] = (((p >> 8) & 0xffu) | ((p & 0xff000000u) << 8)) * gy +
                    (((q >> 8) & 0xffu) | ((q & 0xff000000u) << 8)) * fy;
        }
        std::uint32_t* dst = out.argb.data() + y * static_cast<std::size_t>(w);
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x) {
            const std::size_t x0 = static_cast<std::size_t>(tx.first[x]);
            const std::size_t x1 = tx.weight[x] ? x0 + 1 : x0;
            const std::uint64_t fx = static_cast<std::uint64_t>(tx.weight[x]), gx = 128 - fx;
            const std::uint64_t r = (rb[x0] * gx + rb[x1] * fx) >> 14, a = (ag[x0] * gx + ag[x1] * fx) >> 14;
            dst[x] = static_cast<std::uint32_t>((r & 0xffu) | ((r >> 16) & 0xff0000u) | ((a & 0xffu) << 8) |
                                                ((a >> 8) & 0xff000000u));
        }
    }
    return out;
}

// Finds the fully opaque and fully transparent pictures, and for the others the
// octagon around every visible texel grown by a texel and a half (what bilinear
// filtering can reach), kept only when it leaves out much of the rectangle.
void analysePicture(Picture& px) {
    const int w = px.w, h = px.h;
    int minX = w, maxX = -1, minY = h, maxY = -1;
    int minS = 1 << 30, maxS = -(1 << 30), minD = 1 << 30, maxD = -(1 << 30);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = row[x] >> 24;
            if (a != 255) opaque = false;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
        // Along a row the sums and differences are extreme at its ends.
        minS = std::min(minS, first + y);
        maxS = std::max(maxS, last + y);
        minD = std::min(minD, first - y);
        maxD = std::max(maxD, last - y);
    }
    px.opaque = opaque;
    px.empty = maxX < 0;
    px.planes = 0;
    if (opaque || px.empty) return;
    innerOf(px);
    // Texel (x, y) covers [x, x+1] × [y, y+1]; grown, [x-1, x+2] × [y-1, y+2].
    float x0 = static_cast<float>(std::max(minX - 1, 0)), x1 = static_cast<float>(std::min(maxX + 2, w));
    float y0 = static_cast<float>(std::max(minY - 1, 0)), y1 = static_cast<float>(std::min(maxY + 2, h));
    float s0 = static_cast<float>(minS - 2), s1 = static_cast<float>(maxS + 4);
    float d0 = static_cast<float>(minD - 3), d1 = static_cast<float>(maxD + 3);
    // Area of the octagon: the box less the four corner triangles the diagonals cut.
    auto cut = [](float over) { return over > 0 ? over * over * 0.5f : 0.0f; };
    float box = (x1 - x0) * (y1 - y0);
    float area = box - cut(s0 - (x0 + y0)) - cut((x1 + y1) - s1) - cut((x1 - y0) - d1) - cut(d0 - (x0 - y1));
    // The rectangle keeps a quad two triangles; the octagon's six cost the rasteriser
    // more at their shared edges, so it is taken only where it leaves out much more.
    bool octagon = area < 0.7f * box;
    if ((octagon ? area : box) > 0.9f * static_cast<float>(w) * static_cast<float>(h)) return;  // too little to win
    // Pixel X = u·w, Y = v·h.
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    px.outline = {UvPlane{-fw, 0, -x0},   UvPlane{fw, 0, x1},  UvPlane{0, -fh, -y0},  UvPlane{0, fh, y1},
                  UvPlane{-fw, -fh, -s0}, UvPlane{fw, fh, s1}, UvPlane{-fw, fh, -d0}, UvPlane{fw, -fh, d1}};
    px.planes = octagon ? 8 : 4;
}

}  // namespace boo
