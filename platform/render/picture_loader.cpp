#include "platform/render/picture_loader.hpp"

#include <algorithm>
#include <thread>

#include "platform/render/sprite.hpp"

namespace boo {

namespace {
// The browser build has no threads (they would need cross-origin isolation headers
// from every host the page is put on): decoding is spread over frames instead.
#ifdef __EMSCRIPTEN__
constexpr bool kDecodeThreads = false;
#else
constexpr bool kDecodeThreads = true;
#endif

// Run-time pixels (RGBA bytes) as ARGB words.
void fromRgba(const std::vector<std::uint8_t>& rgba, Picture& out) {
    out.argb.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        out.argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
}

// Replaces the picture by a linear stretch of it to w × h.
void stretchTo(Picture& px, int w, int h) {
    Picture small = stretchLinear(px, w, h);
    px.w = small.w;
    px.h = small.h;
    px.argb = std::move(small.argb);
    if (px.argb.empty()) px.reason = small.reason;
}
}  // namespace

PictureJob pictureJobOf(const Sprite& s, float worldScale) {
    float scale = 1;
    if (!s.pixels && s.loadScale < 1) {
        // Never smaller than the camera shows it (a scene may look closer than the art).
        float shown = worldScale > 0 && s.pixelsPerUnit > 0 ? heldScaleFor(worldScale / s.pixelsPerUnit) : 1;
        scale = std::clamp(std::max(s.loadScale, shown), 0.05f, 1.0f);
    }
    return {s.id, s.width, s.height, scale, s.pixels, s.file};
}

Picture preparePicture(const PictureJob& job, const PictureDecoder& decoder, const PictureLimits& limits) {
    Picture out;
    if (job.pixels) {
        std::size_t want =
            static_cast<std::size_t>(std::max(job.width, 0)) * static_cast<std::size_t>(std::max(job.height, 0)) * 4;
        if (job.width <= 0 || job.height <= 0 || job.pixels->size() != want) {
            out.reason = "run-time pixels do not match the sprite's size";
            return out;
        }
        out.w = job.width;
        out.h = job.height;
        fromRgba(*job.pixels, out);
    } else if (job.file.empty()) {
        out.reason = "no file and no pixels";
        return out;
    } else if (!decoder.decode) {
        out.reason = "no picture decoder";
        return out;
    } else {
        out = decoder.decode(job.file);
        if (out.w <= 0 || out.h <= 0 ||
            out.argb.size() != static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h)) {
            if (out.reason.empty()) out.reason = "the decoder gave no texels";
            out.argb.clear();
            return out;
        }
    }
    if (job.scale < 1) {
        // Held smaller on a small screen; uv 0..1 still spans the whole picture. Hidden
        // texels take their neighbours' colour first, so the blend towards an outline
        // keeps the picture's colour (as the GPU's own filtering would).
        bleedColour(out.argb.data(), out.w, out.h);
        stretchTo(out, heldSize(out.w, job.scale), heldSize(out.h, job.scale));
    }
    if (!out.argb.empty() && limits.maxTexture > 0) {
        // Too big for this GPU: shrink it; uv 0..1 still spans the whole picture.
        int limit = limits.maxTexture - 2 * limits.padding;
        if (out.w > limit || out.h > limit) {
            float f = std::min(static_cast<float>(limit) / static_cast<float>(out.w),
                               static_cast<float>(limit) / static_cast<float>(out.h));
            stretchTo(out, std::max(1, static_cast<int>(static_cast<float>(out.w) * f)),
                      std::max(1, static_cast<int>(static_cast<float>(out.h) * f)));
        }
    }
    if (out.argb.empty()) return out;
    bleedColour(out.argb.data(), out.w, out.h);
    if (limits.analyse) analysePicture(out);
    return out;
}

PictureLoader::~PictureLoader() {
    // Workers still running finish before the decoder they use goes.
    // (A deferred one is never run: it would decode now what nobody wants.)
    for (auto& job : running_)
        if (job->result.valid() && job->result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            job->result.wait();
}

bool PictureLoader::request(std::string name, PictureJob job) {
    if (!queued_.insert(job.id).second) return false;
    cancelled_.erase(job.id);
    auto j = std::make_unique<Job>();
    j->id = job.id;
    j->name = std::move(name);
    j->decode = std::move(job);
    waiting_.push_back(std::move(j));
    return true;
}

void PictureLoader::cancel(std::uint64_t id) {
    if (queued_.contains(id)) cancelled_.insert(id);
}

void PictureLoader::forEachPending(const std::function<void(const PictureJob&)>& f) const {
    for (const auto& job : running_) f(job->decode);
    for (const auto& job : waiting_) f(job->decode);
}

void PictureLoader::launch(const PictureLimits& limits) {
    // A few pictures in flight at once: the workers keep ahead of the uploads, and no
    // more than that many decoded pictures wait in memory.
    // A core is left to the game; past six the biggest picture's own decode is what waits.
    const std::size_t inFlight = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 3, 7) - 1;
    while (!waiting_.empty() && running_.size() < inFlight) {
        auto job = std::move(waiting_.front());
        waiting_.pop_front();
        job->result = std::async(kDecodeThreads ? std::launch::async : std::launch::deferred,
                                 [d = job->decode, &decoder = decoder_, limits] {
                                     Picture px = preparePicture(d, decoder, limits);
                                     if (decoder.threadDone) decoder.threadDone();
                                     return px;
                                 });
        running_.push_back(std::move(job));
    }
}

void PictureLoader::collect(const PictureLimits& limits, std::chrono::steady_clock::time_point deadline,
                            const Ready& ready) {
    using Clock = std::chrono::steady_clock;
    launch(limits);
    // Handed back in the order the frame draws them, as long as the frame's time
    // allows; the rest in the frames that follow.
    while (!running_.empty()) {
        Job& front = *running_.front();
        if (deadline != Clock::time_point::max()) {
            // Without threads a picture is decoded here, one at a time, while the
            // frame's time lasts; the rest wait for the frames after.
            auto status = front.result.wait_until(deadline);
            if (status == std::future_status::timeout) break;
            if (status == std::future_status::deferred && Clock::now() >= deadline) break;
        }
        Picture px = front.result.get();
        std::uint64_t id = front.id;
        std::string name = std::move(front.name);
        running_.pop_front();
        launch(limits);
        queued_.erase(id);
        if (cancelled_.erase(id)) continue;  // no longer wanted
        ready(id, name, px);
    }
}

}  // namespace boo
