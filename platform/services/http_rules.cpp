/*
 * Decides whether an address may be requested and turns HTTP errors into text. The checks run in
 * order (parse, scheme, the request's own callback), and the first that fails fills `why`.
 */
#include "platform/services/http_rules.hpp"

namespace boo {

bool isLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

std::string_view toString(HttpError e) {
    switch (e) {
        case HttpError::None:
            return "none";
        case HttpError::Offline:
            return "offline";
        case HttpError::Refused:
            return "refused";
        case HttpError::Network:
            return "network";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::TooLarge:
            return "too large";
        case HttpError::Redirects:
            return "redirects";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

bool requestAllowed(const HttpRequest& r, const std::string& text, std::string& why) {
    auto url = parseUrl(text);
    if (!url) {
        why = "not an http(s) address";
        return false;
    }
    if (url->scheme != "https" && !(r.allowPlainHttpToLoopback && isLoopbackHost(url->host))) {
        why = "not https";
        return false;
    }
    // An empty `allow` callback puts no limit on the host.
    if (r.allow && !r.allow(*url)) {
        why = "host not allowed";
        return false;
    }
    return true;
}

}  // namespace boo
