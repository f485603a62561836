#pragma once
// The player's stored choices and the shell's addresses. The integer keys are the
// game's own; the rate prompt keeps keys of its own (RatePrompt::kKeys) that no game
// key may reuse.

#include <array>
#include <string>
#include <string_view>

namespace boo {

class SettingsStore;

namespace keys {
inline constexpr std::string_view IsFirstTime = "IsFirstTime";
inline constexpr std::string_view Volume = "Volume";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view Privacy = "Privacy";
inline constexpr std::string_view ConsentSet = "ConsentSet";
inline constexpr std::array<std::string_view, 6> all = {IsFirstTime, Volume, Music, Vibration, Privacy, ConsentSet};

/// String settings: the maker's pages, changeable without a new build.
inline constexpr std::string_view PrivacyPolicyUrl = "PrivacyPolicyUrl";
inline constexpr std::string_view HomePageUrl = "HomePageUrl";
}  // namespace keys

/// A build without web pages has no addresses: the game shows its own privacy page.
inline constexpr std::string_view kDefaultPrivacyPolicyUrl = "";
inline constexpr std::string_view kDefaultHomePageUrl = "";

/// The engine's settings store.
SettingsStore& storedSettings();
/// 1 means on; any other stored value is off.
bool storedOn(std::string_view key);
/// The maker's pages on the web, for builds that have them: "" when the setting is
/// missing or is not an address the game may open (the game then shows its own
/// privacy page only and offers no home link).
std::string privacyPolicyAddress();
std::string homePageAddress();

}  // namespace boo
