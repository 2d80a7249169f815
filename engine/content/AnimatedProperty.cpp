/*
 * Keeps one table of binders, keyed by component and property name, that turns a live object into
 * a PropertyHandle whose functions read and write a single float on it. The table starts with the
 * Transform and GameObject entries, and Register adds to it or replaces what is there. Exists and
 * Bind go through the same lookup, so a property that Exists reports can still fail to bind when
 * its binder declines the object.
 */
#include "engine/content/AnimatedProperty.h"

#include <map>

namespace engine {
namespace {

using Key = std::pair<std::string, std::string>;

// The setter reads the whole vector again on each write and changes one component. Handles for x
// and y on the same Transform can therefore be driven in turn without undoing each other, which a
// vector captured at bind time would not allow.
std::optional<PropertyHandle> TransformAxis(GameObject& target, Vector3 (Transform::*get)() const,
                                            void (Transform::*set)(const Vector3&), int axis) {
    Transform* t = &target.GetTransform();
    PropertyHandle h;
    // The lambdas below capture a raw pointer, so the owner must be the very object they touch for
    // callers to know when they may still be called.
    h.owner.Reset(t);
    h.get = [t, get, axis] { return (t->*get)()[axis]; };
    h.set = [t, get, set, axis](float v) {
        Vector3 value = (t->*get)();
        value[axis] = v;
        (t->*set)(value);
    };
    return h;
}

std::map<Key, PropertyBinder, std::less<>> BuiltIns() {
    std::map<Key, PropertyBinder, std::less<>> out;
    const char* axes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        // The axis is captured by value because the binder runs long after this loop has ended.
        out[{"Transform", std::string("position.") + axes[axis]}] = [axis](GameObject& g) {
            return TransformAxis(g, &Transform::LocalPosition, &Transform::SetLocalPosition, axis);
        };
        out[{"Transform", std::string("scale.") + axes[axis]}] = [axis](GameObject& g) {
            return TransformAxis(g, &Transform::LocalScale, &Transform::SetLocalScale, axis);
        };
    }
    // The game turns in the XY plane: only the angle about Z is animated, the other two stay.
    out[{"Transform", "rotation.z"}] = [](GameObject& g) -> std::optional<PropertyHandle> {
        Transform* t = &g.GetTransform();
        PropertyHandle h;
        h.owner.Reset(t);
        h.angle = true;
        h.get = [t] { return t->LocalEulerAngles().z; };
        h.set = [t](float degrees) {
            const Vector3 e = t->LocalEulerAngles();
            t->SetLocalEulerAngles({e.x, e.y, degrees});
        };
        return h;
    };
    out[{"GameObject", "active"}] = [](GameObject& g) -> std::optional<PropertyHandle> {
        GameObject* o = &g;
        PropertyHandle h;
        h.owner.Reset(o);
        h.get = [o] { return o->ActiveSelf() ? 1.0f : 0.0f; };
        // A blended value such as 0.3 switches the object off and 0.5 switches it on.
        h.set = [o](float v) { o->SetActive(v >= 0.5f); };
        return h;
    };
    return out;
}

// The table is built on first use, so a Register call made during static initialisation in another
// source file finds it ready, whatever the order.
std::map<Key, PropertyBinder, std::less<>>& Registry() {
    static std::map<Key, PropertyBinder, std::less<>> registry = BuiltIns();
    return registry;
}

// Null means nothing is registered under that pair. A map does not move its entries, so the
// pointer stays good when others are added.
const PropertyBinder* Find(std::string_view component, std::string_view property) {
    auto& r = Registry();
    auto it = r.find(Key{std::string(component), std::string(property)});
    return it == r.end() ? nullptr : &it->second;
}

}  // namespace

void AnimatedProperties::Register(std::string component, std::string property,
                                  PropertyBinder binder) {
    Registry()[{std::move(component), std::move(property)}] = std::move(binder);
}

bool AnimatedProperties::Exists(std::string_view component, std::string_view property) {
    return Find(component, property) != nullptr;
}

std::optional<PropertyHandle> AnimatedProperties::Bind(GameObject& target,
                                                       std::string_view component,
                                                       std::string_view property) {
    const PropertyBinder* binder = Find(component, property);
    if (binder == nullptr) return std::nullopt;
    return (*binder)(target);
}

// Looks only at the prefix, so "rotation.x" gives "Transform" although the built-in entries have
// only rotation.z. Use Exists to learn whether the property is there.
std::string AnimatedProperties::DefaultComponent(std::string_view property) {
    if (property == "active") return "GameObject";
    if (property.starts_with("position.") || property.starts_with("scale.") ||
        property.starts_with("rotation.")) {
        return "Transform";
    }
    return "";
}

}  // namespace engine
