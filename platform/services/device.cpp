/*
 * Decides which addresses may leave the game and builds store links. `RecordingDevice::openUrl`
 * puts an address through `isOpenableUrl` and notes down those that pass.
 */
#include "platform/services/device.hpp"

#include <cctype>

#include "platform/core/log.hpp"

namespace boo {
namespace {
constexpr std::string_view kStorePrefix = "market://details?id=";

bool isAppId(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}
}  // namespace

// Prefixes are matched with case, so an upper-case scheme is refused. A store link is judged by
// its identifier alone.
bool isOpenableUrl(const std::string& url) {
    if (url.starts_with(kStorePrefix)) return isAppId(std::string_view(url).substr(kStorePrefix.size()));
    constexpr std::string_view https = "https://";
    if (!url.starts_with(https) || url.size() > 2048) return false;
    std::string_view rest = std::string_view(url).substr(https.size());
    // The host runs up to the first '/', '?' or '#', or to the end if there is none, and still
    // includes a port.
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.find('@') != std::string_view::npos) return false;  // no user-info tricks
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>')
            return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

// For example "a&b" becomes "a%26b", as '&' is 0x26: the high four bits give '2', the low four
// '6'. `isOpenableUrl` does not accept '%', so it refuses a link that needed escaping.
std::string storeLink(const std::string& appId) {
    // Percent-escape everything outside the identifier alphabet so that an odd id
    // can never add query parameters or change the scheme.
    std::string out(kStorePrefix);
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : appId) {
        if (std::isalnum(c) || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool RecordingDevice::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logWarn("refused to open '{}'", url);
        return false;
    }
    opened.push_back(url);
    return true;
}

}  // namespace boo
