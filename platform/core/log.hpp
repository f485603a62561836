#pragma once
// The game's debug log. Lines have no effect on behaviour; they go to the log
// file under the data directory and, in debug builds, to the terminal.

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace boo {

class SceneNode;

namespace log {
/// Points the log at a file (and the terminal when `echo` is set).
void init(const std::string& file, bool echo);
void setQuiet(bool quiet);
}  // namespace log

/// A fixed decision-point line of a scene script.
void debugLog(std::string_view text);
/// Text form of a node for log lines: its path, or "null".
std::string describe(const SceneNode* n);

template <class... A>
void logInfo(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::info(f, std::forward<A>(a)...);
}
template <class... A>
void logWarn(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::warn(f, std::forward<A>(a)...);
}
template <class... A>
void logError(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::error(f, std::forward<A>(a)...);
}

}  // namespace boo
