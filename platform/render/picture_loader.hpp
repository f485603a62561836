#pragma once
// Pictures made ready to place in an atlas: decoded (by the binding's decoder, or
// from a sprite's run-time pixels), held as small as the screen shows them, their
// hidden texels coloured and their opacity and outline found. Several are decoded at
// once on worker threads (spread over frames where there are no threads), handed
// back in the order they were asked for.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/picture.hpp"
#include "platform/render/picture_decoder.hpp"

namespace boo {

struct Sprite;

/// What a worker needs of a sprite: copies, so the decode never touches shared state.
struct PictureJob {
    std::uint64_t id = 0;
    int width = 0, height = 0;
    float scale = 1;                                          // held at this fraction of its size
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // RGBA bytes, when made at run time
    std::filesystem::path file;
};

/// The job for a sprite, held as small as the screen shows it (`worldScale`: the
/// camera's pixels per unit; 0 when not known).
PictureJob pictureJobOf(const Sprite& sprite, float worldScale);

/// How a picture is made ready.
struct PictureLimits {
    int maxTexture = 0;  // widest texture (0: no limit), padding included
    int padding = 0;
    bool analyse = false;  // find opacity and outline
};

/// Decodes and prepares one picture; no texels (and the reason) when it cannot.
Picture preparePicture(const PictureJob& job, const PictureDecoder& decoder, const PictureLimits& limits);

class PictureLoader {
public:
    explicit PictureLoader(PictureDecoder decoder) : decoder_(std::move(decoder)) {}
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    const PictureDecoder& decoder() const { return decoder_; }
    /// Asks for a picture; false when it is already asked for.
    bool request(std::string name, PictureJob job);
    bool queued(std::uint64_t id) const { return queued_.contains(id); }
    /// A queued picture is no longer wanted: it is dropped when it is done.
    void cancel(std::uint64_t id);
    bool busy() const { return !running_.empty() || !waiting_.empty(); }
    /// Every job not yet handed back.
    void forEachPending(const std::function<void(const PictureJob&)>& f) const;

    using Ready = std::function<void(std::uint64_t id, const std::string& name, Picture& picture)>;
    /// Hands back the pictures done, in the order asked for, until `deadline` (max():
    /// until all are done); the rest go on decoding.
    void collect(const PictureLimits& limits, std::chrono::steady_clock::time_point deadline, const Ready& ready);

private:
    struct Job {
        std::uint64_t id = 0;
        std::string name;
        PictureJob decode;
        std::future<Picture> result;
    };
    void launch(const PictureLimits& limits);

    PictureDecoder decoder_;
    std::deque<std::unique_ptr<Job>> waiting_, running_;  // not yet started; decoding, in order
    std::unordered_set<std::uint64_t> queued_;            // ids in either
    std::unordered_set<std::uint64_t> cancelled_;         // no longer wanted
};

}  // namespace boo
