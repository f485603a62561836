/*
 * Turns the running engine into a JSON document and can save it to a file. dumpScene takes the
 * scene's name, build index and frame number, then walks the engine's tree order and passes the
 * living components of each living node to dumpComponent, which reads their fields through the
 * type registry. writeSceneDump prints that document as indented text and hands it to the atomic
 * file writer.
 */
#include "platform/io/scene_dump.hpp"

#include "platform/core/layers.hpp"
#include "platform/io/file_io.hpp"

namespace boo {

namespace {

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json dumpComponent(const Component& c) {
    Json out = Json::object();
    const TypeDesc* td = Registry::instance().typeOf(c);
    out["type"] = td ? td->name : std::string("(unregistered)");
    out["enabled"] = c.enabled();
    Json fields = Json::object();
    // A component without a type description still gets an entry, with its enabled flag and an
    // empty fields object.
    if (td)
        for (const FieldDesc* f : td->allFields()) {
            try {
                fields[f->name] = f->write(c);
            } catch (const std::exception& e) {
                // The message takes the field's place, so one field that throws does not cost the
                // rest of the dump.
                fields[f->name] = std::string("(cannot write: ") + e.what() + ")";
            }
        }
    out["fields"] = std::move(fields);
    return out;
}

}  // namespace

Json dumpScene(Engine& engine) {
    Json out = Json::object();
    out["scene"] = engine.activeScene().name();
    out["buildIndex"] = engine.activeScene().buildIndex();
    out["frame"] = engine.frameCount();
    Json nodes = Json::array();
    for (SceneNode* n : engine.treeOrder()) {
        if (!n->alive()) continue;
        Json j = Json::object();
        j["path"] = n->path();
        j["name"] = n->name();
        j["parent"] = n->parent() ? Json(n->parent()->path()) : Json(nullptr);
        j["survives"] = n->scene() == &engine.persistentScene();
        j["activeSelf"] = n->activeSelf();
        j["activeInHierarchy"] = n->activeInHierarchy();
        j["position"] = vec(n->position());
        j["rotation"] = vec(n->eulerAngles());
        j["scale"] = vec(n->localScale());
        j["tag"] = n->tag();
        j["layer"] = n->layer();
        j["layerName"] = std::string(layers::name(n->layer()));
        Json comps = Json::array();
        for (auto& c : n->components())
            if (c->alive()) comps.push_back(dumpComponent(*c));
        j["components"] = std::move(comps);
        nodes.push_back(std::move(j));
    }
    out["nodes"] = std::move(nodes);
    return out;
}

bool writeSceneDump(Engine& engine, const std::filesystem::path& file, std::string* error) {
    // With the replace handler, bytes that are not UTF-8 become replacement characters; the
    // default handler would throw.
    std::string text = dumpScene(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string err;
    if (writeFileAtomically(file, text, err)) return true;
    if (error) *error = err;
    return false;
}

}  // namespace boo
