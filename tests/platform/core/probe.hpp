/*
 * Each hook appends "tag:moment" to one process-wide list, so a test can read the order of events
 * across several nodes from one place. The list outlives any engine, so entries stay until a test
 * clears it.
 */
#pragma once
// A script that writes every lifecycle moment it hears into a shared log.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_node.hpp"

namespace boo::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Script {
public:
    explicit Probe(std::string tag = "") : tag_(std::move(tag)) { wantsUpdate(); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    // The node's name is looked up at the moment of logging, so a rename shows in later entries.
    void note(const char* what) { journal().push_back((tag_.empty() ? node().name() : tag_) + ":" + what); }
    std::string tag_;
};

}  // namespace boo::test
