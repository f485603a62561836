#include "promo/server_icon_ad.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void ServerIconAD::awake() {
    if (!serverAdInstance()) serverAdInstance() = this;
    // Once per run, whichever menu comes first; later calls find it started.
    Engine::current().system<IconFeed>().start(fetchURL);
}

void ServerIconAD::onDestroy() {
    if (serverAdInstance().get() == this) serverAdInstance().reset();
}

bool ServerIconAD::adsFetched() const { return Engine::current().system<IconFeed>().adsFetched(); }

const std::vector<std::shared_ptr<IconAd>>& ServerIconAD::fetchedAds() const {
    return Engine::current().system<IconFeed>().fetchedAds();
}

void ServerIconAD::place(std::size_t index, bool on) {
    if (index < iconsPlacements.size())
        if (SceneNode* n = iconsPlacements[index].get()) n->setActive(on);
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

BOO_COMPONENT(ServerIconAD, (fetchURL, iconsPlacements),
              (EnableMenuIconAd, DisableMenuIconAd, EnablePopupIconAd, DisablePopupIconAd))

}  // namespace boo
