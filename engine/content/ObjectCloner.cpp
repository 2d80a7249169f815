/*
 * Copies an object tree by writing it to JSON and building that JSON again with SceneLoader.
 * Number first gives every object in the tree an id, so the path callback can name any of them,
 * including ones not yet written. Objects outside the tree have no id; they travel beside the JSON
 * in the pointers list, which must reach BuildFromJson along with it.
 */
#include "engine/content/ObjectCloner.h"

#include <unordered_map>

#include "engine/content/ClassRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void Number(const GameObject& object, std::unordered_map<const GameObject*, int>& ids) {
    // The map's size before insertion is the id, so numbering runs depth first from 0: a root with
    // children A and B, where A has a child C, gives A 1, C 2 and B 3.
    ids.emplace(&object, static_cast<int>(ids.size()));
    for (Transform* child : object.GetTransform().Children())
        Number(child->GetGameObject(), ids);
}

Json WriteObject(const GameObject& object, const std::unordered_map<const GameObject*, int>& ids,
                 WriteContext& ctx) {
    const Transform& t = object.GetTransform();
    Json node = Json::object();
    node["name"] = object.GetName();
    node["id"] = std::to_string(ids.at(&object));
    if (!object.ActiveSelf()) node["active"] = false;
    if (object.Layer() != 0) node["layer"] = object.Layer();
    if (object.Tag() != "Untagged") node["tag"] = object.Tag();
    const Vector3 p = t.LocalPosition();
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale();
    node["position"] = {p.x, p.y, p.z};
    node["rotation"] = {q.x, q.y, q.z, q.w};
    node["scale"] = {s.x, s.y, s.z};
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        // The pose is already in the node's own keys, so the transform is not listed as a
        // component too.
        if (dynamic_cast<const Transform*>(c.get()) != nullptr) continue;
        const ClassInfo* info = ClassRegistry::Instance().Find(*c);
        if (info == nullptr) {
            Log::Warningf("'{}': a component of an unregistered class is not copied",
                          object.GetName());
            continue;
        }
        Json fields = WriteFields(info->fields, static_cast<const Component&>(*c), ctx);
        fields["type"] = info->name;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsEnabled()) {
            fields["enabled"] = false;
        }
        components.push_back(std::move(fields));
    }
    if (!components.empty()) node["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.Children()) {
        children.push_back(WriteObject(child->GetGameObject(), ids, ctx));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

Json ObjectCloner::Write(const GameObject& root, std::vector<Object*>& pointers) {
    std::unordered_map<const GameObject*, int> ids;
    Number(root, ids);
    WriteContext ctx;
    ctx.pointers = &pointers;
    ctx.pathOf = [&ids](const GameObject* go) -> std::optional<std::string> {
        auto it = ids.find(go);
        if (it == ids.end()) return std::nullopt;
        // The '#' makes the builder look the reference up by id, so equal names in the tree cannot
        // confuse it: object 2 becomes "#2".
        return "#" + std::to_string(it->second);
    };
    return WriteObject(root, ids, ctx);
}

GameObject* ObjectCloner::CloneDormant(const GameObject& original) {
    std::vector<Object*> pointers;
    Json doc = {{"object", Write(original, pointers)}};
    std::vector<GameObject*> roots;
    // Origin::copy lifts the positive-scale check, since a living object may hold a scale that
    // content files may not.
    if (!SceneLoader::BuildFromJson(doc, "copy of " + original.GetName(), roots, pointers,
                                    SceneLoader::Origin::copy) ||
        roots.size() != 1) {
        return nullptr;
    }
    return roots.front();
}

}  // namespace engine
