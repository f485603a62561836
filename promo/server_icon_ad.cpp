/*
 * Starts the icon feed from scene data and passes on its fetched records, while the scene's
 * operations switch icon places on and off by index through place(). The shared slot
 * serverAdInstance() holds the component that claimed it first.
 */
#include "promo/server_icon_ad.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void ServerIconAD::awake() {
    // A second component leaves the first one's claim alone.
    if (!serverAdInstance()) serverAdInstance() = this;
    // Once per run, whichever menu comes first; later calls find it started.
    Engine::current().system<IconFeed>().start(def_.fetchUrl);
}

void ServerIconAD::onDestroy() {
    // Only the holder clears the slot, so destroying a second component leaves the first
    // registered.
    if (serverAdInstance().get() == this) serverAdInstance().reset();
}

bool ServerIconAD::adsFetched() const { return Engine::current().system<IconFeed>().adsFetched(); }

const std::vector<std::shared_ptr<IconAd>>& ServerIconAD::fetchedAds() const {
    return Engine::current().system<IconFeed>().fetchedAds();
}

void ServerIconAD::place(std::size_t index, bool on) {
    // A short list or an unset place is skipped: with two entries, the calls on index 2 do
    // nothing.
    if (index < def_.iconPlaces.size())
        if (SceneNode* n = def_.iconPlaces[index].get()) n->setActive(on);
}

void ServerIconAD::EnableMenuIconAd() {
    place(0, true);
    place(1, true);
}
void ServerIconAD::DisableMenuIconAd() {
    place(0, false);
    place(1, false);
}
void ServerIconAD::EnablePopupIconAd() { place(2, true); }
void ServerIconAD::DisablePopupIconAd() { place(2, false); }

BOO_SCRIPT(ServerIconAD, s) {
    s.field("fetchURL", &ServerIconADDef::fetchUrl);
    s.field("iconsPlacements", &ServerIconADDef::iconPlaces);
    s.op("EnableMenuIconAd", &ServerIconAD::EnableMenuIconAd);
    s.op("DisableMenuIconAd", &ServerIconAD::DisableMenuIconAd);
    s.op("EnablePopupIconAd", &ServerIconAD::EnablePopupIconAd);
    s.op("DisablePopupIconAd", &ServerIconAD::DisablePopupIconAd);
}

}  // namespace boo
