/*
 * Reads player choices and page addresses from the engine's settings store, passing on an address
 * only if it is empty or openable.
 */
#include "room/settings_keys.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/services/device.hpp"

namespace boo {

SettingsStore& storedSettings() { return Engine::current().system<SettingsStore>(); }

bool storedOn(std::string_view key) { return storedSettings().getInt(key) == 1; }

namespace {
std::string address(std::string_view key, std::string_view fallback) {
    std::string url = storedSettings().getString(key, fallback);
    // An empty value returns without a warning, since having no page is a normal setup; only a
    // filled-in address that is rejected gets logged.
    if (url.empty() || isOpenableUrl(url)) return url;
    logWarn("the setting {} is not an https address; the link is left out", key);
    return "";
}
}  // namespace

std::string privacyPolicyAddress() { return address(keys::PrivacyPolicyUrl, kDefaultPrivacyPolicyUrl); }
std::string homePageAddress() { return address(keys::HomePageUrl, kDefaultHomePageUrl); }

}  // namespace boo
