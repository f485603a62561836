#include "platform/render/damage.hpp"

#include <algorithm>

namespace boo {

namespace {
// Past this share of the screen a whole redraw costs no more.
constexpr double kWholeFrom = 0.6;

void grow(PixelSpan& into, const PixelSpan& s) {
    if (s.empty()) return;
    if (into.empty()) {
        into = s;
        return;
    }
    into = {std::min(into.x0, s.x0), std::min(into.y0, s.y0), std::max(into.x1, s.x1), std::max(into.y1, s.y1)};
}
}  // namespace

DamageTracker::Damage DamageTracker::next(std::vector<DrawnItem> items, int width, int height, std::uint64_t frameKey) {
    Damage d;
    const bool comparable = known_ && width == width_ && height == height_ && frameKey == frameKey_;
    known_ = true;
    width_ = width;
    height_ = height;
    frameKey_ = frameKey;
    if (!comparable) {
        last_ = std::move(items);
        return d;
    }
    // Each new thing takes the earliest unmatched old one of its key.
    byKey_.clear();
    for (std::size_t i = last_.size(); i-- > 0;) byKey_[last_[i].key].push_back(i);
    matched_.assign(items.size(), -1);
    std::vector<bool> oldKept(last_.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto it = byKey_.find(items[i].key);
        if (it == byKey_.end() || it->second.empty()) continue;
        matched_[i] = static_cast<long>(it->second.back());
        it->second.pop_back();
    }
    // Of the matched pairs, the longest run whose old places rise with the new ones
    // keeps its relative order; every other matched thing moved in the order.
    std::vector<long> tailValue;         // smallest old place ending a run of each length
    std::vector<std::size_t> tailIndex;  // the new index there
    std::vector<long> previous(items.size(), -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (matched_[i] < 0) continue;
        auto pos = std::lower_bound(tailValue.begin(), tailValue.end(), matched_[i]);
        std::size_t len = static_cast<std::size_t>(pos - tailValue.begin());
        if (len > 0) previous[i] = static_cast<long>(tailIndex[len - 1]);
        if (pos == tailValue.end()) {
            tailValue.push_back(matched_[i]);
            tailIndex.push_back(i);
        } else {
            *pos = matched_[i];
            tailIndex[len] = i;
        }
    }
    std::vector<bool> kept(items.size(), false);
    for (long i = tailIndex.empty() ? -1 : static_cast<long>(tailIndex.back()); i >= 0;
         i = previous[static_cast<std::size_t>(i)]) {
        kept[static_cast<std::size_t>(i)] = true;
        oldKept[static_cast<std::size_t>(matched_[static_cast<std::size_t>(i)])] = true;
    }
    PixelSpan damage;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!kept[i]) grow(damage, items[i].span);
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!oldKept[i]) grow(damage, last_[i].span);
    last_ = std::move(items);
    if (static_cast<double>(damage.area()) > kWholeFrom * static_cast<double>(width) * height) return d;
    d.whole = false;
    d.rect = damage;
    return d;
}

}  // namespace boo
