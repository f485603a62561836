// Operations bound in scene data name an operation that a script on the target
// really has, or the check of the scene files says so.

#include <gtest/gtest.h>

#include "platform/core/def.hpp"
#include "platform/io/scene_loader.hpp"
#include "support/world.hpp"

namespace boo {

class BoundRinger : public Script {
public:
    int rung = 0;
    void Ring() { ++rung; }
};
// The scene text reaches the type and its operation by the names given here, so the cases must
// spell them alike; 'Rnig' is registered nowhere.
BOO_SCRIPT(BoundRinger, s) {
    s.state("rung", &BoundRinger::rung);
    s.op("Ring", &BoundRinger::Ring);
}

namespace {

// Puts target and op into the scene text as they are, with no escaping, so a quote or backslash in
// either would break the JSON.
SceneBuild buildWith(test::World& w, const std::string& target, const std::string& op) {
    std::string text = R"({"name": "Bound", "nodes": [
      {"name": "Bell", "components": [{"type": "BoundRinger"}]},
      {"name": "Bare"},
      {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Button", "components": [{"type": "UiRect"}, {"type": "UiImage"},
          {"type": "UiButton", "onClick": [{"target": ")" +
                       target + R"(", "op": ")" + op + R"("}]}]}]}]})";
    return w.engine.system<SceneLoader>().buildSceneText("Bound", text, "Bound.json");
}

TEST(BoundOperations, EveryBoundOperationIsCheckedAgainstTheTargetsScripts) {
    test::World w;
    struct Case {
        const char* target;
        const char* op;
        bool error, warning;
        const char* says;
    };
    // A target is a node's name alone or node#script. The first form is expected to list the
    // node's scripts when none fits, the second to blame the one script named; a node with no
    // script earns only a warning.
    const Case cases[] = {
        {"Bell", "Ring", false, false, ""},
        {"Bell#BoundRinger", "Ring", false, false, ""},
        {"Bell", "Rnig", true, false, "no script on node 'Bell' has an operation 'Rnig' (it has BoundRinger)"},
        {"Bell#BoundRinger", "Rnig", true, false, "BoundRinger has no operation 'Rnig'"},
        {"Bare", "Ring", false, true, "node 'Bare' has no script yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.op);
        SceneBuild b = buildWith(w, c.target, c.op);
        EXPECT_EQ(!b.errors.empty(), c.error) << b.errors.summary();
        EXPECT_EQ(!b.warnings.empty(), c.warning) << b.warnings.summary();
        std::string all = b.errors.summary() + b.warnings.summary();
        // An empty says is found at position 0 of any text, so the first two rows rest on the two
        // checks above.
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        if (c.error || c.warning) {
            EXPECT_NE(all.find("UiButton.onClick"), std::string::npos) << "names the field";
        }
    }
}

}  // namespace
}  // namespace boo
