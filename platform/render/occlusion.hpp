#pragma once
// Which pictures of a frame are wholly hidden: walking the frame from front to back,
// the screen rectangles that later opaque pictures are sure to fill are gathered,
// and a picture whose every touched pixel lies inside them cannot change a pixel
// (whatever it leaves there is replaced), so it need not be drawn at all.

#include <vector>

namespace boo {

/// Pixels [x0, x1) × [y0, y1), from the top left.
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

/// The pixels a shape reaching [x0, x1] × [y0, y1] may touch, within a w × h screen.
PixelSpan touchedPixels(float x0, float y0, float x1, float y1, int w, int h);
/// The pixels a filled axis-aligned rectangle [x0, x1] × [y0, y1] is sure to write
/// (their squares inside it, with room for the rasteriser's rounding), within a w × h
/// screen.
PixelSpan filledPixels(float x0, float y0, float x1, float y1, int w, int h);

class Occluders {
public:
    void clear() { spans_.clear(); }
    /// Pixels filled by something drawn later than whatever is asked about next.
    void add(const PixelSpan& span);
    /// Every pixel of `span` is filled by what was added.
    bool hides(const PixelSpan& span) const;
    bool any() const { return !spans_.empty(); }

private:
    std::vector<PixelSpan> spans_;
    mutable std::vector<PixelSpan> left_, next_;  // scratch of hides()
};

}  // namespace boo
