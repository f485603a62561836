/*
 * Reads the scene folder's build.json into a build list, component rules and house-save settings,
 * and turns scene and prefab files into node trees through SceneBuilder. Setting the folder comes
 * first, since builds by name, build indices and validation all rest on what it stored. A scene
 * load runs from the engine's factory through reading, parsing and building to a house restore,
 * and a scene is handed over only if its build had no errors. Prefabs take a shorter path, from
 * the builder straight into the active scene. The static functions at the end forward to the
 * current engine and its loader.
 */
#include "platform/io/scene_loader.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/house_save.hpp"
#include "platform/io/scene_builder.hpp"
#include "platform/io/settings_store.hpp"

namespace boo {

namespace {
// build.json's "remembered": { "rooms": ["HallScene", …], "types": ["CharacterManager"] }: the
// scenes the house keeps as they were left, and what besides the holdable scripts makes a
// node one it keeps. Without it no scene is remembered.
void readRemembered(const Json& v, const std::string& label, SceneErrors& errors, std::vector<std::string>& rooms,
                    std::vector<const TypeDesc*>& types) {
    // Faults here are added to the build list errors, and whatever could be read is still used.
    if (!v.is_object()) {
        errors.add({label, "", "remembered", "expected { \"rooms\": [\"HallScene\"], \"types\": [\"…\"] }"});
        return;
    }
    for (auto& [key, list] : v.items()) {
        std::string field = "remembered." + key;
        // A bad entry is skipped on its own and the other key is still read. "rooms": "HallScene"
        // reports "expected a list", while "room": […] reports "unknown key".
        if ((key != "rooms" && key != "types") || !list.is_array()) {
            errors.add({label, "", field, key == "rooms" || key == "types" ? "expected a list" : "unknown key"});
            continue;
        }
        for (auto& e : list) {
            if (!e.is_string()) {
                errors.add({label, "", field, "not a name: " + e.dump()});
            } else if (key == "rooms") {
                // Room names are taken as written and not compared with the build list, whereas
                // type names must already be in the registry.
                rooms.push_back(e.get<std::string>());
            } else if (const TypeDesc* td = Registry::instance().find(e.get<std::string>())) {
                types.push_back(td);
            } else {
                errors.add({label, "", field, "unknown script type " + e.dump()});
            }
        }
    }
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

// Only joins and normalises the path. It neither checks the name nor looks for the file, so
// callers taking a name from outside must check it first, as buildScene does.
std::filesystem::path SceneLoader::sceneFile(const std::string& name) const {
    return (dir_ / (name + ".json")).lexically_normal();
}

// Replaces all that came from an earlier build.json, but keeps the rules added by addOnePerNode.
// Type names are looked up during this call, so script types must be registered before it. A
// "holdable" rule added in code must also come earlier to count among the remembered types below.
void SceneLoader::setSceneDir(std::filesystem::path dir) {
    dir_ = std::move(dir);
    buildList_.clear();
    buildListErrors_ = {};
    dataRules_.clear();
    mustBeNamed_.clear();
    std::string label = (dir_ / "build.json").lexically_normal().string();
    std::string text, err;
    std::vector<std::string> rooms;
    std::vector<const TypeDesc*> kept;
    if (!readTextFile(dir_ / "build.json", text, err)) {
        buildListErrors_.add({label, "", "", "cannot read the build list: " + err});
    } else if (auto doc = SceneBuilder::parse(text, label, buildListErrors_)) {
        // For a document that is not an object, the iterator is only a filler: the test below
        // stops at its first condition and never dereferences it.
        auto it = doc->is_object() ? doc->find("scenes") : doc->end();
        if (!doc->is_object() || it == doc->end() || !it->is_array()) {
            buildListErrors_.add({label, "", "scenes", "expected { \"scenes\": [\"MainMenu\", …] }"});
        } else {
            // A scene's place in buildList_ is its build index, and refused entries take no place.
            // With ["A", 5, "B"] the error names scenes[1] and B gets index 1.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& e = (*it)[i];
                std::string field = "scenes[" + std::to_string(i) + "]";
                if (!e.is_string() || !SceneBuilder::safeName(e.get<std::string>()))
                    buildListErrors_.add({label, "", field, "not a scene name: " + e.dump()});
                else if (std::find(buildList_.begin(), buildList_.end(), e.get<std::string>()) != buildList_.end())
                    buildListErrors_.add({label, "", field, "'" + e.get<std::string>() + "' is listed twice"});
                else
                    buildList_.push_back(e.get<std::string>());
            }
        }
        // The other keys are read even when "scenes" was faulty, so one run reports the faults of
        // the whole file.
        if (doc->is_object()) {
            for (auto& [key, value] : doc->items()) {
                if (key == "onePerNode")
                    readOnePerNode(value, label);
                else if (key == "mustBeNamed")
                    readMustBeNamed(value, label);
                else if (key == "remembered")
                    readRemembered(value, label, buildListErrors_, rooms, kept);
                else if (key != "scenes")
                    buildListErrors_.add({label, "", key, "unknown key '" + key + "'"});
            }
        }
    }
    if (!buildListErrors_.empty()) logError("scene build list: {}", buildListErrors_.summary());
    // Must follow the loop over the keys, because readOnePerNode fills the data rules that
    // onePerNode() returns here. If build.json was unreadable, only code rules contribute.
    for (const OnePerNode& rule : onePerNode())
        if (rule.kind == "holdable") kept.insert(kept.end(), rule.types.begin(), rule.types.end());
    HouseSave& house = engine_.system<HouseSave>();
    house.setRooms(std::move(rooms));
    house.setRememberedTypes(std::move(kept));
}

void SceneLoader::readOnePerNode(const Json& rules, const std::string& label) {
    if (!rules.is_object()) {
        buildListErrors_.add({label, "", "onePerNode", "expected { \"holdable\": [\"Interactable\"] }"});
        return;
    }
    for (auto& [kind, types] : rules.items()) {
        std::string field = "onePerNode." + kind;
        // The empty check is needed because all_of is true for an empty list, which would
        // otherwise pass as a valid rule.
        if (!types.is_array() || types.empty() ||
            !std::all_of(types.begin(), types.end(), [](auto& t) { return t.is_string(); })) {
            buildListErrors_.add({label, "", field, "expected a list of script types"});
            continue;
        }
        OnePerNode rule{kind, {}};
        for (auto& t : types) {
            const TypeDesc* td = Registry::instance().find(t.template get<std::string>());
            if (!td)
                buildListErrors_.add({label, "", field, "unknown script type " + t.dump()});
            else
                rule.types.push_back(td);
        }
        // Unknown types are reported but do not sink the rule: ["Interactable", "Nope"] keeps a
        // rule with Interactable alone, if that is registered. A rule left with no types is
        // dropped.
        if (!rule.types.empty()) dataRules_.push_back(std::move(rule));
    }
}

void SceneLoader::readMustBeNamed(const Json& types, const std::string& label) {
    if (!types.is_array()) {
        buildListErrors_.add({label, "", "mustBeNamed", "expected a list of script types"});
        return;
    }
    for (auto& t : types) {
        // The is_string test comes first because get<std::string>() throws on any other kind of
        // value. Both cases then end in the same error.
        const TypeDesc* td = t.is_string() ? Registry::instance().find(t.get<std::string>()) : nullptr;
        if (!td)
            buildListErrors_.add({label, "", "mustBeNamed", "unknown script type " + t.dump()});
        else
            mustBeNamed_.push_back(td);
    }
}

// All or nothing, unlike the rules from build.json: the first unknown type returns false and adds
// no rule. `err` may be null.
bool SceneLoader::addOnePerNode(std::string kind, const std::vector<std::string>& typeNames, std::string* err) {
    OnePerNode rule{std::move(kind), {}};
    for (const std::string& t : typeNames) {
        const TypeDesc* td = Registry::instance().find(t);
        if (!td) {
            if (err) *err = "unknown script type '" + t + "'";
            return false;
        }
        rule.types.push_back(td);
    }
    codeRules_.push_back(std::move(rule));
    return true;
}

// Returns a fresh copy, code rules first. Two rules of the same kind stay separate entries and are
// not merged.
std::vector<OnePerNode> SceneLoader::onePerNode() const {
    std::vector<OnePerNode> all = codeRules_;
    all.insert(all.end(), dataRules_.begin(), dataRules_.end());
    return all;
}

// Gives -1 for a name that is not listed. Such a scene can still be built by name and then carries
// -1 as its index.
int SceneLoader::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// An index out of range gives an empty string, which load(int) takes to mean there is no such
// scene.
std::string SceneLoader::nameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<std::size_t>(index)];
}

// The name is checked before it becomes part of a path. Each failure returns early with one error
// and no scene.
SceneBuild SceneLoader::buildScene(const std::string& name) {
    SceneBuild out;
    if (!SceneBuilder::safeName(name)) {
        out.errors.add({"", "", "", "not a scene name: '" + name + "'"});
        return out;
    }
    if (dir_.empty()) {
        out.errors.add({"", "", "", "no scene folder is set"});
        return out;
    }
    std::filesystem::path file = sceneFile(name);
    std::string text, err;
    if (!readTextFile(file, text, err)) {
        out.errors.add({file.string(), "", "", "cannot read scene '" + name + "': " + err});
        return out;
    }
    return buildSceneText(name, text, file.string());
}

// `fileLabel` serves only to name the source in messages, so the text need not come from a file.
// Prefabs it uses are still read from the scene folder.
SceneBuild SceneLoader::buildSceneText(const std::string& name, std::string_view text, const std::string& fileLabel) {
    SceneBuild out;
    std::optional<Json> doc = SceneBuilder::parse(text, fileLabel, out.errors);
    if (!doc) return out;
    auto scene = std::make_unique<Scene>(name, buildIndexOf(name));
    SceneBuilder builder(dir_);
    builder.setRules(onePerNode());
    builder.setMustBeNamed(mustBeNamed_);
    builder.buildScene(*doc, fileLabel, *scene);
    // Nothing is lost by overwriting the errors, since a parse error has already returned above.
    out.errors = builder.errors();
    out.assetFaults = builder.assetFaults();
    out.warnings = builder.warnings();
    if (!out.assetFaults.empty()) logError("scene '{}' goes on without:\n{}", name, out.assetFaults.summary());
    // Only errors hold the scene back. Asset faults and warnings travel along with a scene that is
    // still delivered.
    if (out.errors.empty()) out.scene = std::move(scene);
    return out;
}

// The restore sits here and not in buildScene, so validateAll builds scenes as their files
// describe them, without the saved house.
SceneBuildResult SceneLoader::build(const std::string& name) {
    SceneBuild b = buildScene(name);
    // Before its first frame, so the child never sees the start layout flash.
    if (b.scene)
        if (auto* house = engine_.findSystem<HouseSave>()) house->restore(*b.scene);
    return {std::move(b.scene), b.errors.summary()};
}

void SceneLoader::install() {
    // The factory captures `this`, so the loader must live as long as the engine may call it.
    engine_.setSceneFactory([this](const std::string& name) { return build(name); });
    // The house is kept in the folder the settings use; settings in memory only, no house.
    auto& settings = engine_.system<SettingsStore>();
    auto& house = engine_.system<HouseSave>();
    // A house that is already open is left as it is. Otherwise its file goes beside the settings
    // file, so settings in data/ put the house in data/ too.
    if (settings.isOpen() && !house.isOpen()) house.open(settings.file().parent_path() / HouseSave::kFileName);
}

// Builds the scene files found in the folder, listed or not, and starts from the faults
// setSceneDir kept. `warnings` may be null, and the scenes built are thrown away.
std::vector<SceneError> SceneLoader::validateAll(std::vector<SceneError>* warnings) {
    std::vector<SceneError> out(buildListErrors_.list().begin(), buildListErrors_.list().end());
    std::string label = (dir_ / "build.json").lexically_normal().string();
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (!isReadableFile(sceneFile(buildList_[i])))
            out.push_back({label, "", "scenes[" + std::to_string(i) + "]",
                           "lists '" + buildList_[i] + "' but there is no " + sceneFile(buildList_[i]).string()});
    std::vector<std::string> names;
    FolderListing list = listFolder(dir_);
    if (!list.error.empty())
        out.push_back({dir_.string(), "", "", "cannot list the scene folder: " + list.error});
    else if (!list.exists)
        out.push_back({dir_.string(), "", "", "cannot list the scene folder: there is no such folder"});
    for (auto& m : list.missing)
        out.push_back({dir_.string(), "", "", "the folder index names '" + m + "' but there is no such file"});
    for (auto& f : list.files) {
        std::filesystem::path p(f);
        if (p.extension() == ".json" && p.filename() != "build.json") names.push_back(p.stem().string());
    }
    // Sorted so that the report does not depend on the order of the folder listing.
    std::sort(names.begin(), names.end());
    for (auto& n : names) {
        SceneBuild b = buildScene(n);
        for (const SceneErrors* list : {&b.errors, &b.assetFaults}) {
            out.insert(out.end(), list->list().begin(), list->list().end());
            // The list holds only the first errors while the total counts them all: 53 errors give
            // 50 entries and a line saying "3 more errors".
            if (list->total() > list->list().size())
                out.push_back({sceneFile(n).string(), "", "",
                               std::to_string(list->total() - list->list().size()) + " more errors"});
        }
        if (warnings) warnings->insert(warnings->end(), b.warnings.list().begin(), b.warnings.list().end());
    }
    return out;
}

// A null parent makes the prefab a root of the active scene. Errors are appended to `errors` when
// given, and null is returned on failure.
SceneNode* SceneLoader::instantiatePrefab(std::string_view prefab, SceneNode* parent, SceneErrors* errors) {
    SceneErrors local;
    SceneErrors& errs = errors ? *errors : local;
    if (parent && (!parent->alive() || !parent->scene() || !parent->scene()->live())) {
        errs.add({"", "", "", "instantiate(\"" + std::string(prefab) + "\"): the parent is not in the running scene"});
        logError("{}", errs.summary());
        return nullptr;
    }
    SceneBuilder builder(dir_);
    builder.setRules(onePerNode());
    // The tree is built detached, so absolute node paths in it are resolved in the active and the
    // persistent scene.
    std::unique_ptr<SceneNode> root = builder.buildPrefab(prefab, {&engine_.activeScene(), &engine_.persistentScene()});
    errs.append(builder.errors());
    if (!root) {
        logError("cannot instantiate prefab '{}':\n{}", prefab, builder.errors().summary());
        return nullptr;
    }
    // Attach switched off, then switch on: the whole tree then wakes in pre-order.
    bool active = root->activeSelf();
    // The prefab's own setting is read before this, so a prefab saved switched off stays off at
    // the end.
    root->setActive(false);
    // Ownership passes to the scene here, and the pointer returned below is only a reference to a
    // node the tree owns.
    SceneNode& placed = engine_.activeScene().adoptRoot(std::move(root));
    if (parent) placed.setParent(parent, false);
    placed.setActive(active);
    return &placed;
}

void SceneLoader::load(const std::string& name) { Engine::current().requestLoad(name); }

// True means that the index was valid and the load was requested, not that the scene has been
// built.
bool SceneLoader::load(int buildIndex) {
    Engine& e = Engine::current();
    std::string name = e.system<SceneLoader>().nameAt(buildIndex);
    if (name.empty()) {
        logError("no scene with build index {}", buildIndex);
        return false;
    }
    e.requestLoad(name);
    return true;
}

void SceneLoader::loadAsync(const std::string& name) { load(name); }

std::string SceneLoader::activeSceneName() { return Engine::current().activeScene().name(); }

int SceneLoader::activeBuildIndex() { return Engine::current().activeScene().buildIndex(); }

// Passes no error list, so a caller sees a failure only as null and the details go to the log.
SceneNode* SceneLoader::instantiate(std::string_view prefab, SceneNode* parent) {
    return Engine::current().system<SceneLoader>().instantiatePrefab(prefab, parent);
}

}  // namespace boo
