#pragma once
// An icon slot: a button on a menu or popup that shows the feed record whose id it
// was given, once that record is fetched, active and has its picture. Until then it
// is invisible and cannot be pressed. A press goes through the grown-up gate before
// the store page opens. The slot holds the record itself, and makes its own sprite
// from the cached picture, freed with the slot.

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "promo/icon_ad.hpp"

namespace boo {

struct Sprite;

struct TSIconAdsDef {
    /// The id of the feed record this slot shows.
    int adId = 0;
};

class TSIconAds : public Script {
public:
    const TSIconAdsDef& def() const { return def_; }
    /// The icon is shown; never cleared.
    bool showingAd = false;

    static constexpr float kMatchDelay = 0.5f;
    static constexpr float kPollPeriod = 1.0f;

    void onEnable() override;
    void onDestroy() override;
    /// The slot's button.
    void onclick();

    const IconAd* shownAd() const { return record_.get(); }
    const Sprite* sprite() const { return sprite_; }

private:
    friend struct DefAccess;
    TSIconAdsDef def_;

    DelayedTask checkLoop();
    void matchPass();
    void show(std::shared_ptr<const IconAd> ad);
    void setLive(bool on);

    std::shared_ptr<const IconAd> record_;
    const Sprite* sprite_ = nullptr;
};

/// Sizes an icon holder to the camera and pins it to the screen's left edge when
/// it is activated.
class ScaleIcons : public Script {
public:
    void onEnable() override;
};

}  // namespace boo
