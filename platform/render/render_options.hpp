#pragma once
// How the renderer batches, fills and holds pictures, whatever draws its batches.

#include <cstddef>
#include <optional>

namespace boo {

struct RenderOptions {
    int pageSize = 2048;  // atlas page width and height, cut to what the GPU allows
    int padding = 2;      // pixels around each sprite, filled with its edge
    /// More pages than this at the start of a frame start the atlas afresh (a scene change
    /// leaves the last scene's sprites behind).
    int maxPages = 6;
    std::size_t textCacheSize = 64;
    /// How pictures fill: `Trimmed` draws an opaque picture without blending and any
    /// other only inside the outline of its visible texels (the same pixels, far fewer
    /// of them filled); `Whole` draws every picture's whole rectangle blended. `Auto` is
    /// Trimmed on GPU renderers and Whole on the software renderer, whose screenshots
    /// stay exactly as they were.
    enum class Fill { Auto, Whole, Trimmed } fill = Fill::Auto;
    /// Time a frame may wait for its new pictures to be decoded (negative: all of them);
    /// what is not ready by then appears in a later frame. Unset: 20 ms on GPU
    /// renderers, no limit on the software renderer (a screenshot shows everything).
    std::optional<double> loadBudgetMs;
    /// Atlas pages no frame drew from for this many frames are freed (0: kept).
    int idlePageFrames = 600;
    /// Own OpenGL only: a frame is drawn with opaque texels sorted by depth (so those
    /// they hide are never shaded) when the frame before covered the screen this many
    /// times over; 0 sorts every frame, a negative value none.
    float sortFrom = 3.0f;
    /// Pictures wholly hidden behind opaque ones drawn after them are left out of the
    /// frame (the pixels are the same either way).
    bool cullHidden = true;
    /// Where the driver keeps the frame from one to the next (offscreen canvases): only
    /// what changed since the last frame is drawn again, and nothing when nothing did.
    bool damage = false;
    /// Set by the renderer: whether the atlas finds each picture's outline and opacity.
    bool analyse = false;
};

}  // namespace boo
