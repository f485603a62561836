#pragma once
// Helpers drawables use to emit geometry through the backend.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/render/render_backend.hpp"

namespace boo {

class Camera;
class Drawable;
class BloomVolume;
class GlowLight;
struct Sprite;

class DrawContext {
public:
    DrawContext(RenderBackend& backend, const Camera* camera, int width, int height);

    RenderBackend& backend() { return backend_; }
    int width() const { return w_; }
    int height() const { return h_; }
    /// World → window pixel (origin top-left).
    Vec2 toPixels(Vec3 world) const;

    /// A textured quad given by world corners bl, br, tr, tl and the uv sub-rectangle.
    void quad(const Sprite* sprite, const std::array<Vec3, 4>& corners, Vec2 uv0, Vec2 uv1, Color color);
    /// The same in screen pixels (origin top-left): x0,y0 top-left, x1,y1 bottom-right;
    /// uv0 is the picture's top-left corner, uv1 its bottom-right.
    void screenQuad(const Sprite* sprite, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, Color color);

private:
    RenderBackend& backend_;
    const Camera* camera_;
    int w_, h_;
    Vec3 camPos_;
    float ppu_ = 1;
};

/// Draws the running scene: world drawables sorted, then the overlays (UI) in order.
class Renderer : public System {
public:
    explicit Renderer(Engine&);
    ~Renderer() override;
    void render(RenderBackend& backend);
    /// Builds this frame's draw list and keeps it, so lastFingerprint() tells whether the
    /// picture changed before anything is drawn. The next render() in the same frame at
    /// the same screen size sends the kept list instead of building it again.
    void prepare();
    /// Screen-space passes drawn after the world, in the order added (the UI).
    void addOverlay(std::function<void(DrawContext&)> pass) { overlays_.push_back(std::move(pass)); }
    /// Number of world drawables in the last frame (for tests and benchmarks).
    std::size_t lastDrawCount() const { return lastCount_; }
    /// A fingerprint of the last frame's draw list; equal frames mean nothing moved.
    std::uint64_t lastFingerprint() const { return fingerprint_; }
    /// The soft round picture lights' halos are drawn with; null until a frame had one.
    const Sprite* haloPicture() const { return halo_; }

private:
    struct Item {
        const Drawable* d;
        int layer, order;
        std::uint32_t seq;  // place in the tree's drawable list: the final tie-break
    };
    struct Kept;
    void build(RenderBackend& out);
    void keep();
    void sortItems();
    /// The lights that glow this frame, sorted by drawable; empty without a bloom volume.
    void gatherGlows();

    struct Glow {
        const Drawable* d;
        const GlowLight* g;
        bool operator<(const Glow& o) const { return d < o.d; }
    };
    std::vector<Glow> glows_;
    const BloomVolume* bloom_ = nullptr;  // this frame's, while building
    const Sprite* halo_ = nullptr;        // the soft round picture every halo is drawn with

    std::vector<std::function<void(DrawContext&)>> overlays_;
    std::vector<Item> items_;
    std::uint64_t itemsVersion_ = ~0ull;
    std::unique_ptr<Kept> kept_;
    std::vector<const Sprite*> pictures_;
    bool backendLoading_ = false;
    std::uint64_t loadingBuilds_ = 0;
    std::size_t lastCount_ = 0;
    std::uint64_t fingerprint_ = 0;
};

}  // namespace boo
