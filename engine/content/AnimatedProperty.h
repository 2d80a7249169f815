#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

// A float an animation clip can drive on one object: how to read it (its rest value, for blends
// that leave part of the weight to it) and how to write it. `owner` is what the functions touch;
// they are only called while it lives.
struct PropertyHandle {
    Ref<Object> owner;
    std::function<float()> get;
    std::function<void(float)> set;
    // Angles in degrees: the rest value is wrapped into -180..180 so blends take the short way.
    bool angle = false;
};

// Finds the property on an object, or nothing when the object lacks the component.
using PropertyBinder = std::function<std::optional<PropertyHandle>(GameObject& target)>;

// What clips may animate, keyed by component type name and property ("Transform", "position.x").
// Built in: Transform position.x/y/z, rotation.z (local Z angle, degrees), scale.x/y/z;
// GameObject active (on at 0.5 and above). Other components add theirs from their own module
// with Register, colours with RegisterColor: SpriteRenderer color.r/g/b/a (render) and Graphic,
// an interface image or text, color.r/g/b/a (ui).
class AnimatedProperties {
public:
    static void Register(std::string component, std::string property, PropertyBinder binder);
    static bool Exists(std::string_view component, std::string_view property);
    static std::optional<PropertyHandle> Bind(GameObject& target, std::string_view component,
                                              std::string_view property);
    // The component a property belongs to when a clip does not name one ("position.x" is on the
    // Transform, "active" on the GameObject); empty when it must be named.
    static std::string DefaultComponent(std::string_view property);

    // Registers property.r/.g/.b/.a of the first component of type T on the object.
    template <class T>
    static void RegisterColor(const std::string& component, const std::string& property,
                              std::function<Color(const T&)> get,
                              std::function<void(T&, const Color&)> set) {
        for (int channel = 0; channel < 4; ++channel) {
            static constexpr const char* suffix[] = {".r", ".g", ".b", ".a"};
            Register(component, property + suffix[channel],
                     [get, set, channel](GameObject& target) -> std::optional<PropertyHandle> {
                         T* c = target.GetComponent<T>();
                         if (c == nullptr) return std::nullopt;
                         PropertyHandle h;
                         h.owner.Reset(c);
                         h.get = [c, get, channel] { return Channel(get(*c), channel); };
                         h.set = [c, get, set, channel](float v) {
                             Color color = get(*c);
                             Channel(color, channel) = v;
                             set(*c, color);
                         };
                         return h;
                     });
        }
    }

private:
    static float& Channel(Color& c, int channel) {
        return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    }
    static float Channel(const Color& c, int channel) {
        return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    }
};

}  // namespace engine
