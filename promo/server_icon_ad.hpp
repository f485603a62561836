#pragma once
// The menu's hold on the cross-promotion feed: its creation starts the run's one
// fetch (the cache lives as long as the app), and scene data binds its operations
// to show and hide the icon places of the menu and of the exit popup.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "promo/icon_feed.hpp"
#include "room/game_state.hpp"

namespace boo {

class SceneNode;

struct ServerIconADDef {
    /// The feed address used when the "IconFeedUrl" setting is empty; empty: off.
    std::string fetchUrl;
    /// Entries 0 and 1 are the menu's icon places, entry 2 the exit popup's.
    std::vector<Ref<SceneNode>> iconPlaces;
};

class ServerIconAD : public Script {
public:
    const ServerIconADDef& def() const { return def_; }
    static Ref<ServerIconAD>& serverAdInstance() { return gameState().slot<Ref<ServerIconAD>>(); }

    void awake() override;
    void onDestroy() override;

    bool adsFetched() const;
    const std::vector<std::shared_ptr<IconAd>>& fetchedAds() const;

    void EnableMenuIconAd();
    void DisableMenuIconAd();
    void EnablePopupIconAd();
    void DisablePopupIconAd();

private:
    friend struct DefAccess;
    ServerIconADDef def_;

    void place(std::size_t index, bool on);
};

}  // namespace boo
