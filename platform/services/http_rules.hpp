#pragma once
// What every HTTP binding refuses before anything goes out, so the desktop's curl and the
// browser's fetch hold the same rules.

#include <string>

#include "platform/services/http.hpp"

namespace boo {

/// False, with the reason in `why`, when `text` is no http(s) address, is plain http to
/// anything but this machine (and only where the request allows that), or names a host the
/// request's own rule refuses.
bool requestAllowed(const HttpRequest& request, const std::string& text, std::string& why);

}  // namespace boo
