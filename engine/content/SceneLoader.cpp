#include "engine/content/SceneLoader.h"

#include <filesystem>
#include <map>

#include "engine/content/ClassRegistry.h"
#include "engine/content/ObjectCloner.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

std::string lastFault;

// Builds the objects of one content file into the template store.
class FileBuilder {
public:
    explicit FileBuilder(ReadContext& context) : ctx(context) {}

    GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath) {
        if (!node.is_object()) {
            ctx.location.objectPath = parentPath;
            ctx.location.field.clear();
            ctx.Fail("expected an object description, found " + detail::JsonTypeName(node));
            return nullptr;
        }
        std::string name = "GameObject";
        if (node.contains("name")) {
            if (node["name"].is_string()) {
                name = node["name"].get<std::string>();
            }
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.location.objectPath = path;
        ctx.location.field.clear();

        GameObject* object = nullptr;
        if (node.contains("template")) {
            object = PlaceTemplate(node, name);
        } else {
            object = Engine::Current().CreateObject(name, Engine::Current().TemplateStore());
        }
        if (object == nullptr) return nullptr;
        built.push_back(object);
        if (parent) object->GetTransform().SetParent(parent, false);

        for (auto it = node.begin(); it != node.end(); ++it) {
            ctx.location.objectPath = path;
            ctx.location.field = it.key();
            ReadObjectKey(*object, it.key(), it.value(), path);
        }
        return object;
    }

    // Resolves the references of the file once every object exists.
    void Resolve(const std::vector<GameObject*>& roots) {
        for (auto& d : ctx.deferred) {
            GameObject* target = Lookup(d.reference, roots);
            std::string error;
            ContentLocation saved = ctx.location;
            ctx.location = d.location;
            if (target == nullptr) {
                ctx.Fail("dangling reference \"" + d.reference + "\"");
            } else if (!d.resolve(target, error)) {
                ctx.Fail(error + " (\"" + d.reference + "\")");
            }
            ctx.location = saved;
        }
        ctx.deferred.clear();
    }

    std::vector<GameObject*> built;

private:
    GameObject* PlaceTemplate(const Json& node, const std::string& name) {
        if (!node["template"].is_string()) {
            ctx.location.field = "template";
            ctx.Fail("expected a template path");
            return nullptr;
        }
        const std::string templatePath = node["template"].get<std::string>();
        GameObject* source = Resources::LoadTemplate(templatePath);
        if (source == nullptr) {
            ctx.location.field = "template";
            ctx.Fail("missing file \"" + templatePath +
                     "\" (or it is broken: " + SceneLoader::LastFault() + ")");
            return nullptr;
        }
        GameObject* clone = ObjectCloner::CloneDormant(*source);
        if (clone && node.contains("name")) clone->SetName(name);
        return clone;
    }

    void ReadObjectKey(GameObject& object, const std::string& key, const Json& value,
                       const std::string& path) {
        Transform& t = object.GetTransform();
        WriteContext none;
        if (key == "name" || key == "template") {
            if (key == "name" && !value.is_string()) ctx.Fail("expected a string");
        } else if (key == "id") {
            if (!value.is_string()) {
                ctx.Fail("expected a string");
            } else if (!ids.emplace(value.get<std::string>(), &object).second) {
                ctx.Fail("duplicate id \"" + value.get<std::string>() + "\"");
            }
        } else if (key == "active") {
            bool active = true;
            FieldTraits<bool>::Read(value, active, ctx);
            object.SetActive(active);
        } else if (key == "layer") {
            int layer = 0;
            FieldTraits<int>::Read(value, layer, ctx);
            if (layer < 0 || layer > 31) {
                ctx.Fail("a layer is in 0..31");
            } else {
                object.SetLayer(layer);
            }
        } else if (key == "tag") {
            std::string tag;
            FieldTraits<std::string>::Read(value, tag, ctx);
            object.SetTag(tag);
        } else if (key == "position") {
            Vector3 p = t.LocalPosition();
            FieldTraits<Vector3>::Read(value, p, ctx);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q = t.LocalRotation();
            FieldTraits<Quaternion>::Read(value, q, ctx);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 s = t.LocalScale();
            if (value.is_number()) {
                float uniform = 1.0f;
                FieldTraits<float>::Read(value, uniform, ctx);
                s = Vector3(uniform);
            } else {
                FieldTraits<Vector3>::Read(value, s, ctx);
            }
            t.SetLocalScale(s);
        } else if (key == "components") {
            ReadComponents(object, value, path);
        } else if (key == "children") {
            if (!value.is_array()) {
                ctx.Fail("expected an array of objects");
                return;
            }
            for (const auto& child : value)
                Build(child, &t, path);
        } else if (key == "overrides") {
            ReadOverrides(object, value, path);
        } else {
            ctx.Fail("unknown key");
        }
    }

    void ReadComponents(GameObject& object, const Json& list, const std::string& path) {
        if (!list.is_array()) {
            ctx.Fail("expected an array of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& node = list[i];
            ctx.location.objectPath = path;
            ctx.location.field = fmt::format("components[{}]", i);
            if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
                ctx.Fail("a component needs a \"type\" naming its class");
                continue;
            }
            const std::string type = node["type"].get<std::string>();
            const ClassInfo* info = ClassRegistry::Instance().Find(type);
            if (info == nullptr) {
                ctx.Fail("unknown class \"" + type + "\"");
                continue;
            }
            Component* component = object.Attach(info->create());
            ReadComponentFields(*info, *component, node, path);
        }
    }

    void ReadComponentFields(const ClassInfo& info, Component& component, const Json& node,
                             const std::string& path) {
        ctx.location.objectPath = path;
        ctx.location.field = info.name;
        if (node.contains("enabled")) {
            bool enabled = true;
            ctx.location.field = info.name + ".enabled";
            FieldTraits<bool>::Read(node["enabled"], enabled, ctx);
            if (auto* b = dynamic_cast<Behaviour*>(&component)) b->SetEnabled(enabled);
            ctx.location.field = info.name;
        }
        ReadFields(info.fields, component, node, ctx, "component");
    }

    // {"Child/Path" or "": {"ClassName": {fields}}}
    void ReadOverrides(GameObject& object, const Json& overrides, const std::string& path) {
        if (!overrides.is_object()) {
            ctx.Fail("expected {\"child path\": {\"Class\": {fields}}}");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Transform* target =
                it.key().empty() ? &object.GetTransform() : object.GetTransform().Find(it.key());
            const std::string targetPath = it.key().empty() ? path : path + "/" + it.key();
            ctx.location.objectPath = targetPath;
            ctx.location.field = "overrides";
            if (target == nullptr) {
                ctx.Fail("the template has no child \"" + it.key() + "\"");
                continue;
            }
            if (!it.value().is_object()) {
                ctx.Fail("expected {\"Class\": {fields}}");
                continue;
            }
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                const ClassInfo* info = ClassRegistry::Instance().Find(c.key());
                Component* component = nullptr;
                if (info) {
                    for (const auto& owned : target->GetGameObject().Components()) {
                        if (std::type_index(typeid(*owned)) == info->type) {
                            component = owned.get();
                            break;
                        }
                    }
                }
                if (component == nullptr) {
                    ctx.location.field = "overrides." + c.key();
                    ctx.Fail("no component \"" + c.key() + "\" to override");
                    continue;
                }
                ReadComponentFields(*info, *component, c.value(), targetPath);
            }
        }
    }

    GameObject* Lookup(const std::string& reference, const std::vector<GameObject*>& roots) {
        if (!reference.empty() && reference[0] == '#') {
            auto it = ids.find(reference.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        const size_t slash = reference.find('/');
        const std::string first = reference.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->GetName() != first) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->GetTransform().Find(reference.substr(slash + 1))) {
                return &t->GetGameObject();
            }
        }
        return nullptr;
    }

    ReadContext& ctx;
    std::map<std::string, GameObject*> ids;
};

bool Finish(ReadContext& ctx, FileBuilder& builder, std::vector<GameObject*>& roots) {
    if (!ctx.Failed()) builder.Resolve(roots);
    if (!ctx.Failed()) return true;
    lastFault = ctx.Faults().front();
    Log::Error(lastFault);
    for (GameObject* root : roots) {
        if (IsLiving(root)) Engine::Current().DestroyNow(*root);
    }
    roots.clear();
    return false;
}

std::optional<Json> ParseFile(const std::string& contentPath, ReadContext& ctx) {
    const std::string full = Resources::FullPath(contentPath);
    auto text = Files::Read(full);
    if (!text) {
        ctx.Fail("missing file");
        return std::nullopt;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        // nlohmann's non-throwing parse gives no position: parse again for the message.
        try {
            Json again = Json::parse(*text);
            (void)again;
        } catch (const Json::parse_error& e) {
            ctx.Fail(std::string("bad JSON: ") + e.what());
            return std::nullopt;
        }
        ctx.Fail("bad JSON");
        return std::nullopt;
    }
    return doc;
}

}  // namespace

const std::string& SceneLoader::LastFault() {
    return lastFault;
}

bool SceneLoader::BuildFromJson(const Json& document, const std::string& file,
                                std::vector<GameObject*>& roots,
                                const std::vector<Object*>& pointers) {
    ReadContext ctx(file);
    ctx.pointers = pointers;
    FileBuilder builder(ctx);
    roots.clear();
    if (!document.is_object()) {
        ctx.Fail("expected {\"objects\": [...]} or {\"object\": {...}}");
    } else if (document.contains("objects")) {
        if (!document["objects"].is_array()) {
            ctx.location.field = "objects";
            ctx.Fail("expected an array of objects");
        } else {
            for (const auto& node : document["objects"]) {
                if (GameObject* root = builder.Build(node, nullptr, "")) roots.push_back(root);
            }
        }
    } else if (document.contains("object")) {
        if (GameObject* root = builder.Build(document["object"], nullptr, "")) {
            roots.push_back(root);
        }
    } else {
        ctx.Fail("expected {\"objects\": [...]} or {\"object\": {...}}");
    }
    for (auto it = document.begin(); document.is_object() && it != document.end(); ++it) {
        if (it.key() != "objects" && it.key() != "object" && it.key() != "name" &&
            it.key() != "comment") {
            ctx.location = {file, "", it.key()};
            ctx.Fail("unknown key");
        }
    }
    // Objects already built but not reachable from a root (a failed child) go too.
    if (ctx.Failed()) {
        for (GameObject* o : builder.built) {
            if (IsLiving(o) && o->GetTransform().Parent() == nullptr &&
                std::find(roots.begin(), roots.end(), o) == roots.end()) {
                roots.push_back(o);
            }
        }
    }
    return Finish(ctx, builder, roots);
}

bool SceneLoader::BuildScene(const std::string& contentPath, std::vector<GameObject*>& roots) {
    ReadContext ctx(contentPath);
    auto doc = ParseFile(contentPath, ctx);
    if (!doc) {
        lastFault = ctx.Faults().front();
        Log::Error(lastFault);
        return false;
    }
    return BuildFromJson(*doc, contentPath, roots);
}

GameObject* SceneLoader::BuildTemplate(const std::string& contentPath) {
    ReadContext ctx(contentPath);
    auto doc = ParseFile(contentPath, ctx);
    if (!doc) {
        lastFault = ctx.Faults().front();
        Log::Error(lastFault);
        return nullptr;
    }
    if (!doc->is_object() || !doc->contains("object")) {
        ctx.Fail("a template holds one {\"object\": {...}}");
        lastFault = ctx.Faults().front();
        Log::Error(lastFault);
        return nullptr;
    }
    std::vector<GameObject*> roots;
    if (!BuildFromJson(*doc, contentPath, roots) || roots.size() != 1) return nullptr;
    return roots.front();
}

bool SceneLoader::InstallBuildList(Engine& engine) {
    const std::string listPath = "Scenes/build.json";
    auto text = Files::Read(Resources::FullPath(listPath));
    if (!text) {
        Log::Errorf("{}: missing file", listPath);
        return false;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
        !doc["scenes"].is_array()) {
        Log::Errorf("{}: expected {{\"scenes\": [names]}}", listPath);
        return false;
    }
    std::vector<SceneEntry> entries;
    for (const auto& name : doc["scenes"]) {
        if (!name.is_string()) {
            Log::Errorf("{}: scenes: every entry is a scene name", listPath);
            return false;
        }
        entries.push_back({name.get<std::string>(), "Scenes/" + name.get<std::string>() + ".json"});
    }
    engine.SetBuildList(std::move(entries));
    engine.SetSceneBuilder([](const SceneEntry& entry, std::vector<GameObject*>& roots) {
        return BuildScene(entry.path, roots);
    });
    return true;
}

std::string SceneLoader::CheckAllContent() {
    namespace fs = std::filesystem;
    const std::string root = Resources::ContentRoot();
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    Engine engine;
    if (!InstallBuildList(engine)) return "Scenes/build.json: the build list is missing or broken";
    for (const auto& entry : engine.BuildList()) {
        if (!Files::Exists(Resources::FullPath(entry.path))) {
            return entry.path + ": missing file (named in Scenes/build.json)";
        }
    }
    for (const auto& file : files) {
        ReadContext ctx(file);
        auto doc = ParseFile(file, ctx);
        if (!doc) return ctx.Faults().front();
        if (!doc->is_object()) continue;
        std::vector<GameObject*> roots;
        if (doc->contains("objects")) {
            if (!BuildFromJson(*doc, file, roots)) return lastFault;
        } else if (doc->contains("object")) {
            if (Resources::LoadTemplate(file) == nullptr) return lastFault;
            continue;
        } else {
            continue;  // other content (clips, controllers) is read by its own loader
        }
        for (GameObject* r : roots)
            engine.DestroyNow(*r);
    }
    return {};
}

}  // namespace engine
