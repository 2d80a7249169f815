/*
 * Turns content JSON into objects in the engine's template store, for scenes, for templates and
 * for documents handed over directly. BuildFromJson is the common path: a FileBuilder builds the
 * nodes depth first, references wait in the ReadContext until every object exists, and Finish
 * either resolves them or destroys what was built. One fault fails the whole file, and its first
 * fault goes to the log and to lastFault. A placed template leads out through
 * Resources::LoadTemplate and back into BuildTemplate, so the nesting depth and the list of
 * templates in progress are shared by all builders. CheckAllContent sends the whole content tree
 * through the same steps.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/ClassRegistry.h"
#include "engine/content/ObjectCloner.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// The first fault of the file that failed most recently. A later success does not clear it, so it
// means something just after a failure.
std::string lastFault;

// Objects nest through children and placed templates; a file that nests deeper than any real
// content is refused before the building recursion could run out of stack.
constexpr int maxObjectDepth = 128;
constexpr size_t maxTemplateDepth = 16;
// Shared by all builders, so nesting adds up across files: when a template is placed by an object
// at level 5, building its file starts at level 6.
int objectDepth = 0;
// The template files being built, outermost first: a template that places itself, directly or
// through others, is a cycle.
std::vector<std::string> templatesInProgress;

// Counts one level of nesting for as long as it lives.
class Nesting {
public:
    explicit Nesting(int& level) : depth(level) { ++depth; }
    // Undone in the destructor so that each early return from Build leaves the count right.
    ~Nesting() { --depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth;
};

// Builds the objects of one content file into the template store.
class FileBuilder {
public:
    explicit FileBuilder(ReadContext& context) : ctx(context) {}

    // Builds one node and, through its keys, everything below it. Null means that no object could
    // be made. A fault inside a key still returns the object, so callers learn about success from
    // the context and not from the pointer. parentPath serves the messages only.
    GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath) {
        const Nesting nesting(objectDepth);
        // The count already includes this level: 128 nested objects pass and the 129th is refused.
        if (objectDepth > maxObjectDepth) {
            ctx.location.objectPath = parentPath;
            ctx.location.field = "children";
            ctx.Fail(fmt::format("objects nest deeper than {} levels", maxObjectDepth));
            return nullptr;
        }
        if (!node.is_object()) {
            ctx.location.objectPath = parentPath;
            ctx.location.field.clear();
            ctx.Fail("expected an object description, found " + detail::JsonTypeName(node));
            return nullptr;
        }
        // A name that is not a string falls back to the default here; ReadObjectKey records the
        // fault when it reaches that key.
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
        // Recorded before any key is read, so BuildFromJson can find the object for cleanup
        // whatever happens to the rest of its node. For a placed template this is the root of the
        // copy.
        built.push_back(object);
        if (parent) object->GetTransform().SetParent(parent, false);

        // nlohmann::json keeps object keys sorted, so the order in the file does not matter:
        // "children" comes before "components", and both come before "overrides", which can
        // therefore reach what this node itself added. The location is set again on each pass
        // because children and components move it.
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
            // The fault belongs to the place where the reference was read, not to the last object
            // built, so that location is swapped in for the message and the current one put back
            // afterwards.
            ContentLocation saved = ctx.location;
            ctx.location = d.location;
            if (target == nullptr) {
                ctx.Fail("dangling reference \"" + d.reference + "\"");
            } else if (!d.resolve(target, error)) {
                ctx.Fail(error + " (\"" + d.reference + "\")");
            }
            ctx.location = saved;
        }
        // Emptied so that a second call could not run the same resolvers again.
        ctx.deferred.clear();
    }

    // In creation order, a parent before its children. Pointers stay listed after an object is
    // destroyed, so check IsLiving before using one.
    std::vector<GameObject*> built;

private:
    GameObject* PlaceTemplate(const Json& node, const std::string& name) {
        if (!node["template"].is_string()) {
            ctx.location.field = "template";
            ctx.Fail("expected a template path");
            return nullptr;
        }
        const std::string templatePath = node["template"].get<std::string>();
        std::string fault;
        GameObject* source = Resources::LoadTemplate(templatePath, fault);
        if (source == nullptr) {
            ctx.location.field = "template";
            ctx.Fail(fault);
            return nullptr;
        }
        // The loaded template is cached and shared by later placements, so the node's keys are
        // applied to a copy of it.
        GameObject* clone = ObjectCloner::CloneDormant(*source);
        // Without a "name" key, `name` is just the default "GameObject" and would overwrite the
        // name the copy brought from its template.
        if (clone && node.contains("name")) clone->SetName(name);
        return clone;
    }

    // Applies one key of a node to its object. The caller has already put the key into the
    // context's location, so the faults recorded here need only the message.
    void ReadObjectKey(GameObject& object, const std::string& key, const Json& value,
                       const std::string& path) {
        Transform& t = object.GetTransform();
        WriteContext none;
        // Build has already used both keys. They are listed here so that they do not count as
        // unknown, and to report a name that is not a string.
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
            // Starts from the value the object has now, which for a placed template is the
            // template's own, so a read that leaves p untouched leaves the position as it was.
            // Rotation and scale work the same way.
            Vector3 p = t.LocalPosition();
            FieldTraits<Vector3>::Read(value, p, ctx);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q = t.LocalRotation();
            FieldTraits<Quaternion>::Read(value, q, ctx);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 s = t.LocalScale();
            // A single number scales every axis: 2 becomes (2, 2, 2).
            if (value.is_number()) {
                float uniform = 1.0f;
                FieldTraits<float>::Read(value, uniform, ctx);
                s = Vector3(uniform);
            } else {
                FieldTraits<Vector3>::Read(value, s, ctx);
            }
            // A zero or mirrored scale collapses or turns inside out the colliders it carries
            // (sprites mirror with their flip flags). Copies carry what code or a clip set.
            if (const char* fault = ctx.authored ? PositiveAxes(s) : nullptr) {
                // The refused scale is not applied. For "scale": 0 the message reads "every axis
                // must be a positive finite number; 0 was refused".
                ctx.Fail(fmt::format("{}; {} was refused", fault, value.dump()));
            } else {
                t.SetLocalScale(s);
            }
        } else if (key == "components") {
            ReadComponents(object, value, path);
        } else if (key == "children") {
            if (!value.is_array()) {
                ctx.Fail("expected an array of objects");
                return;
            }
            // The result is not needed: a child that could not be made has recorded its fault, and
            // its siblings are still read before the file as a whole is dropped.
            for (const auto& child : value)
                Build(child, &t, path);
        } else if (key == "overrides") {
            ReadOverrides(object, value, path);
        } else {
            // A misspelt key fails the file instead of being silently ignored.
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
            // Set again for each entry, because reading the previous component moved the location.
            // The second entry is reported as "components[1]" until its class is known.
            ctx.location.objectPath = path;
            ctx.location.field = fmt::format("components[{}]", i);
            if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
                ctx.Fail("a component needs a \"type\" naming its class");
                // Goes on with the remaining entries so that their faults are collected too,
                // although the file has already failed.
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

    // Shared by components listed on an object and by overrides, so both accept "enabled" and the
    // class's described fields in the same form.
    void ReadComponentFields(const ClassInfo& info, Component& component, const Json& node,
                             const std::string& path) {
        ctx.location.objectPath = path;
        ctx.location.field = info.name;
        if (node.contains("enabled")) {
            bool enabled = true;
            ctx.location.field = info.name + ".enabled";
            FieldTraits<bool>::Read(node["enabled"], enabled, ctx);
            // Only a Behaviour can be switched on or off. For other components the value is read,
            // which checks it, and then has no effect.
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
            // An empty key means the object itself; any other key is a path below it, such as
            // "Arm/Hand". Overrides change components that are already there and do not attach new
            // ones.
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
                        // Compares the exact dynamic type, so naming a base class does not match a
                        // component of a derived one. If the object has several components of the
                        // class, the first takes the override.
                        if (std::type_index(typeid(*owned)) == info->type) {
                            component = owned.get();
                            break;
                        }
                    }
                }
                if (component == nullptr) {
                    // Reached both for a class the registry does not know and for a known class
                    // that the target does not carry.
                    ctx.location.field = "overrides." + c.key();
                    ctx.Fail("no component \"" + c.key() + "\" to override");
                    continue;
                }
                ReadComponentFields(*info, *component, c.value(), targetPath);
            }
        }
    }

    GameObject* Lookup(const std::string& reference, const std::vector<GameObject*>& roots) {
        // "#ball" is looked up among the ids of this file, whatever the object's place in the
        // tree.
        if (!reference.empty() && reference[0] == '#') {
            auto it = ids.find(reference.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        const size_t slash = reference.find('/');
        // Without a slash, substr(0, npos) is the whole reference. "Arena/Ball/Skin" splits into
        // the root name "Arena" and the path "Ball/Skin" below it.
        const std::string first = reference.substr(0, slash);
        // Roots may share a name. A plain name returns the first of them, while a path is tried
        // under each until one contains it.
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
    // Held by the builder of one file, so a template and the file that places it may use the same
    // id without a clash, and "#id" does not reach into the other file.
    std::map<std::string, GameObject*> ids;
};

// Ends a build. On success the roots stay with the caller; on failure they are destroyed and the
// list is emptied, so the caller is not left with pointers to destroyed objects.
bool Finish(ReadContext& ctx, FileBuilder& builder, std::vector<GameObject*>& roots) {
    // References are resolved only if reading went well, as otherwise objects that failed to build
    // would show up as dangling references. Resolving can add faults of its own, hence the second
    // check.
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

// Logs the file's first fault as the last one.
void Report(const ReadContext& ctx) {
    // Needs a context that has failed: front() on an empty list is undefined.
    lastFault = ctx.Faults().front();
    Log::Error(lastFault);
}

// What kept a file's JSON from being read.
enum class FileFault { none, missing, unreadable, malformed };

// The file's JSON, or nothing with the fault in `ctx` and its kind in `kind`.
std::optional<Json> ParseFile(const std::string& contentPath, ReadContext& ctx, FileFault& kind) {
    // The kind is set ahead of each stage to what a failure there would mean, so the early returns
    // need not set it. It becomes none at the very end.
    kind = FileFault::unreadable;
    if (const char* fault = Resources::PathFault(contentPath)) {
        ctx.Fail(fault);
        return std::nullopt;
    }
    const std::string full = Resources::FullPath(contentPath);
    std::string fault;
    auto text = Files::Read(full, fault);
    if (!text) {
        // Depends on the exact text Files::Read gives for a missing file. If that wording changes,
        // missing files are reported as unreadable.
        if (fault == "missing file") kind = FileFault::missing;
        ctx.Fail(fault);
        return std::nullopt;
    }
    kind = FileFault::malformed;
    // The arguments after the text mean no callback and no exceptions: bad input gives a discarded
    // value instead of a throw.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        // nlohmann's non-throwing parse gives no position: parse again for the message.
        try {
            Json again = Json::parse(*text);
            (void)again;
        } catch (const Json::exception& e) {  // a syntax error, or a number past a double's range
            ctx.Fail(std::string("bad JSON: ") + e.what());
            return std::nullopt;
        }
        ctx.Fail("bad JSON");
        return std::nullopt;
    }
    kind = FileFault::none;
    return doc;
}

// For callers that need the fault but not its kind.
std::optional<Json> ParseFile(const std::string& contentPath, ReadContext& ctx) {
    FileFault kind = FileFault::none;
    return ParseFile(contentPath, ctx, kind);
}

// Keeps a template on the stack of those being built while it is.
class TemplateInProgress {
public:
    explicit TemplateInProgress(std::string name) {
        templatesInProgress.push_back(std::move(name));
    }
    // Templates finish in the reverse order of starting, so the last entry is the one this object
    // added.
    ~TemplateInProgress() { templatesInProgress.pop_back(); }
    TemplateInProgress(const TemplateInProgress&) = delete;
    TemplateInProgress& operator=(const TemplateInProgress&) = delete;
};

// Why a template cannot be built now (it is already being built further out, or templates nest
// too deep), or empty.
std::string NestingFault(const std::string& name) {
    // With {Menu, A, B} in progress and A asked for again, the message is "template cycle: A -> B
    // -> A". It starts at the first A, so Menu, which is not part of the loop, is left out.
    auto first = std::find(templatesInProgress.begin(), templatesInProgress.end(), name);
    if (first != templatesInProgress.end()) {
        std::string cycle = "template cycle: ";
        for (auto it = first; it != templatesInProgress.end(); ++it)
            cycle += *it + " -> ";
        return cycle + name;
    }
    // With 16 templates in progress the next one is refused. The cycle check comes first because a
    // loop deserves the clearer message.
    if (templatesInProgress.size() >= maxTemplateDepth) {
        return fmt::format("templates nest deeper than {} levels", maxTemplateDepth);
    }
    return {};
}

}  // namespace

const std::string& SceneLoader::LastFault() {
    return lastFault;
}

// Builds a whole document into `roots`, which is emptied first. It returns true with every
// reference resolved, or false with nothing left in `roots` and the fault logged. `pointers` backs
// the references that leave a copied tree.
bool SceneLoader::BuildFromJson(const Json& document, const std::string& file,
                                std::vector<GameObject*>& roots,
                                const std::vector<Object*>& pointers, Origin origin) {
    ReadContext ctx(file);
    ctx.pointers = pointers;
    // Content is held to the field checks. A copy of live objects is not, since it may carry
    // values that code set.
    ctx.authored = origin == Origin::content;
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
    // Runs after the build, so a fault inside the objects is recorded ahead of an unknown key. The
    // is_object test in the condition matters because key() throws for an iterator of any other
    // JSON type.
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
            // Objects that have a parent are skipped, as they hang below one that is already
            // listed or is added here.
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
        // A file that cannot be parsed leaves `roots` as the caller passed it.
        Report(ctx);
        return false;
    }
    return BuildFromJson(*doc, contentPath, roots);
}

GameObject* SceneLoader::BuildTemplate(const std::string& contentPath, std::string& fault) {
    // Reduced to the path without ".json", so that both spellings compare equal in the cycle check
    // and messages name the template as content does.
    const std::string name = contentPath.ends_with(".json")
                                 ? contentPath.substr(0, contentPath.size() - 5)
                                 : contentPath;
    fault = NestingFault(name);
    if (!fault.empty()) return nullptr;  // whoever placed it reports where
    // Has to come after NestingFault, which would otherwise find this very entry and report a
    // cycle for every template.
    const TemplateInProgress building(name);
    ReadContext ctx(contentPath);
    FileFault kind = FileFault::none;
    auto doc = ParseFile(contentPath, ctx, kind);
    if (doc && (!doc->is_object() || !doc->contains("object"))) {
        ctx.Fail("a template holds one {\"object\": {...}}");
        // ParseFile succeeded and left the kind at none. Dropping the document sends a wrong shape
        // through the same exit as a file that did not parse.
        kind = FileFault::malformed;
        doc.reset();
    }
    if (!doc) {
        Report(ctx);
        switch (kind) {
            case FileFault::missing:
                fault = "missing file \"" + name + "\"";
                break;
            case FileFault::unreadable:
                fault = "template \"" + name + "\" cannot be read: " + lastFault;
                break;
            default:
                fault = "template \"" + name + "\" is broken: " + lastFault;
        }
        return nullptr;
    }
    std::vector<GameObject*> roots;
    if (!BuildFromJson(*doc, contentPath, roots) || roots.size() != 1) {
        // lastFault still holds this file's own fault, so the message carries the place inside the
        // template up to whoever placed it.
        fault = "template \"" + name + "\" is broken: " + lastFault;
        return nullptr;
    }
    return roots.front();
}

// Reads the list of scenes and gives the engine both the list and the function that builds an
// entry. The engine is touched only once every entry has passed, so a bad list leaves its settings
// as they were.
bool SceneLoader::InstallBuildList(Engine& engine) {
    const std::string listPath = "Scenes/build.json";
    std::string fault;
    auto text = Files::Read(Resources::FullPath(listPath), fault);
    if (!text) {
        Log::Errorf("{}: {}", listPath, fault);
        return false;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
        !doc["scenes"].is_array()) {
        // The doubled braces are fmt escapes and print as single ones.
        Log::Errorf("{}: expected {{\"scenes\": [names]}}", listPath);
        return false;
    }
    std::vector<SceneEntry> entries;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const Json& name = doc["scenes"][i];
        if (!name.is_string()) {
            Log::Errorf("{}: scenes[{}]: every entry is a scene name", listPath, i);
            return false;
        }
        // "Arena" becomes "Scenes/Arena.json". A name such as "../x" yields a ".." segment and is
        // refused here, before the scene is ever asked for.
        const std::string path = "Scenes/" + name.get<std::string>() + ".json";
        if (const char* pathFault = Resources::PathFault(path)) {
            Log::Errorf("{}: scenes[{}]: {}", listPath, i, pathFault);
            return false;
        }
        entries.push_back({name.get<std::string>(), path});
    }
    engine.SetBuildList(std::move(entries));
    engine.SetSceneBuilder([](const SceneEntry& entry, std::vector<GameObject*>& roots) {
        return BuildScene(entry.path, roots);
    });
    return true;
}

// Loads the content tree once and returns the errors logged on the way, or an empty list. It makes
// its own engine, because templates load only while one runs.
std::vector<std::string> SceneLoader::CheckAllContent() {
    namespace fs = std::filesystem;
    // Every error logged while loading is a fault, whoever logs it (a sound that does not decode
    // is reported by its loader); each is reported once.
    LogCapture log;
    std::vector<std::string> faults;
    // An asset's loader may not name the file it was given: its lines are put after the file.
    auto collect = [&](const std::string& file = {}) {
        for (const LogEntry& entry : log.Entries()) {
            if (entry.level != LogLevel::error) continue;
            std::string fault = file.empty() ? entry.text : file + ": " + entry.text;
            if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
                faults.push_back(std::move(fault));
            }
        }
        // Emptied after each pass so that the next call sees only new lines and can put the right
        // file before them.
        log.Clear();
    };
    Engine engine;
    if (!InstallBuildList(engine)) {
        collect();
        return faults;
    }
    // The scenes of the build list, in order, then every other scene, template and asset file.
    std::vector<std::string> scenes;
    for (const auto& entry : engine.BuildList())
        scenes.push_back(entry.path);
    std::vector<std::string> files;
    const std::string root = Resources::ContentRoot();
    // A folder, or the mounted archive of one.
    for (std::string& file : Files::ListTree(root)) {
        // Scenes of the build list are left out here, so they are not built twice.
        if (std::find(scenes.begin(), scenes.end(), file) == scenes.end())
            files.push_back(std::move(file));
    }
    auto buildAndDrop = [&engine](const Json& doc, const std::string& file) {
        std::vector<GameObject*> built;
        if (BuildFromJson(doc, file, built)) {
            // Destroyed at once so that the scenes do not pile up in the engine. After a failed
            // build there is nothing to do, as Finish has already cleaned up.
            for (GameObject* r : built)
                engine.DestroyNow(*r);
        }
    };
    for (const std::string& file : scenes) {
        ReadContext ctx(file);
        if (auto doc = ParseFile(file, ctx)) {
            buildAndDrop(*doc, file);
        } else {
            Report(ctx);
        }
    }
    for (const std::string& file : files) {
        const fs::path path(file);
        if (path.extension() != ".json") {
            if (Resources::HasLoaderFor(path.extension().string())) {
                // Collects what earlier files logged first; otherwise the call after the load
                // would put this asset's name before their lines.
                collect();
                Resources::LoadWithEveryLoader(file);
                collect(file);
            }
            continue;
        }
        ReadContext ctx(file);
        // Parsed here to see what the file holds: "objects" marks a scene and "object" a template.
        // LoadTemplate then parses the file itself, unless a scene has already brought the
        // template into the cache.
        auto doc = ParseFile(file, ctx);
        if (!doc) {
            Report(ctx);
        } else if (doc->is_object() && doc->contains("objects")) {
            buildAndDrop(*doc, file);
        } else if (doc->is_object() && doc->contains("object")) {
            Resources::LoadTemplate(file);
        }
        // Other JSON (clips, controllers) is read by its own loader when a scene names it.
    }
    // Picks up what the JSON files logged since the last asset. These lines need no prefix,
    // because a context's faults already begin with the file.
    collect();
    return faults;
}

}  // namespace engine
