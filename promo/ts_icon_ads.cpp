/*
 * Polls the feed for one record and turns a hidden slot into a live icon once that record is
 * showable. onEnable() starts the polling task, matchPass() asks the feed, and show() makes the
 * sprite, keeps the record and sets showingAd, which ends the polling. A second script fits an
 * icon holder to the camera.
 */
#include "promo/ts_icon_ads.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui.hpp"
#include "promo/icon_feed.hpp"
#include "room/grown_up_ask.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void TSIconAds::setLive(bool on) {
    if (auto* img = node().getComponent<UiImage>()) img->setEnabled(on);
    if (auto* btn = node().getComponent<UiButton>()) btn->setEnabled(on);
}

void TSIconAds::onEnable() {
    if (showingAd) return;
    setLive(false);
    startTask(checkLoop());
}

DelayedTask TSIconAds::checkLoop() {
    while (!showingAd) {
        // The two waits add up to kPollPeriod, so matches fall at about 0.5, 1.5 and 2.5 s after
        // the start.
        co_await wait(kMatchDelay);
        matchPass();
        if (showingAd) break;
        co_await wait(kPollPeriod - kMatchDelay);
    }
}

void TSIconAds::matchPass() {
    if (auto ad = Engine::current().system<IconFeed>().showable(def_.adId)) show(std::move(ad));
}

void TSIconAds::show(std::shared_ptr<const IconAd> ad) {
    // showingAd lets a slot get past here once, so the click listener is added a single time.
    if (showingAd || !ad || !ad->ready || !ad->myTexture) return;
    const DecodedImage& pic = *ad->myTexture;
    // Made before the record is moved, as ad is empty afterwards; id 7 gives the name "icon_7".
    sprite_ = Engine::current().system<SpriteLibrary>().fromPixels("icon_" + std::to_string(ad->id), pic.width,
                                                                   pic.height, pic.rgba);
    record_ = std::move(ad);
    showingAd = true;
    if (auto* img = node().getComponent<UiImage>()) img->sprite = sprite_;
    if (auto* btn = node().getComponent<UiButton>()) btn->addListener([this] { onclick(); });
    setLive(true);
    if (SceneNode* decoration = node().child(0)) decoration->setActive(true);
}

// The gate's callback holds its own share of the record and not the slot, so an answer given after
// the slot is gone still has its record.
void TSIconAds::onclick() {
    if (!showingAd || !record_) return;
    playShellSound(&SoundManagerDef::NormalButtonSound);
    // A child's tap stops at the gate; only the grown-up's answer leaves the game.
    askGrownUp([ad = record_] { ad->CallIcon(); });
}

void TSIconAds::onDestroy() {
    if (!sprite_) return;
    // The image lets go of the sprite before the library releases it; a different picture set
    // meanwhile stays.
    if (auto* img = node().getComponent<UiImage>(); img && img->sprite == sprite_) img->sprite = nullptr;
    if (Engine* e = Engine::tryCurrent())
        if (auto* lib = e->findSystem<SpriteLibrary>()) lib->release(sprite_);
    sprite_ = nullptr;
}

void ScaleIcons::onEnable() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // An orthographicSize of 5 gives a scale of 900.
    float s = 180 * cam->orthographicSize;
    node().setLocalScale({s, s, 1});
    Vec3 p = node().position();
    p.x = cam->bottomLeftWorld().x;
    node().setPosition(p);
}

BOO_SCRIPT(TSIconAds, s) {
    s.field("indexOfAd", &TSIconAdsDef::adId);
    s.op("onclick", &TSIconAds::onclick);
}
BOO_SCRIPT(ScaleIcons, s) {}

}  // namespace boo
