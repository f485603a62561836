/*
 * Installs the spdlog default logger that the logging helpers write through, and turns node
 * pointers into text.
 */
#include "platform/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "platform/core/scene_node.hpp"

namespace boo {
namespace log {

void init(const std::string& file, bool echo) {
    std::vector<spdlog::sink_ptr> sinks;
    if (!file.empty()) {
        try {
            // The true argument truncates the file, so a log holds one run only.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true));
        } catch (const spdlog::spdlog_ex& e) {
            echo = true;  // the terminal is better than no log at all
        }
    }
    if (echo) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    auto logger = std::make_shared<spdlog::logger>("boohouse", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

// Call after init: the level goes to loggers registered now, and init installs a fresh one at
// spdlog's info level, which hides debugLog lines.
void setQuiet(bool quiet) { spdlog::set_level(quiet ? spdlog::level::warn : spdlog::level::debug); }

}  // namespace log

void debugLog(std::string_view text) { spdlog::debug("{}", text); }

std::string describe(const SceneNode* n) { return n ? n->path() : "null"; }

}  // namespace boo
