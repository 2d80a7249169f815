#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every reference to it; cleared when the object is destroyed, so a
// reference held anywhere (even past the unload of the object's scene) reads as absent.
struct Lifetime {
    bool living = true;
};

// The base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId; }
    bool IsLiving() const { return lifetime->living; }
    // Set once destruction has been asked for; the object stays usable until the frame ends.
    bool IsDestroyPending() const { return destroyPending; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime; }

    virtual const std::string& GetName() const = 0;

    // Destroys a game object (with its children) or a component at the end of the frame while
    // the game runs; at once outside play. A delay postpones it by seconds of game time.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once, running the destruction hooks inside the call.
    static void DestroyImmediate(Object* object);

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDead() { lifetime->living = false; }
    bool destroyPending = false;

private:
    std::uint64_t instanceId;
    std::shared_ptr<Lifetime> lifetime;
};

// True when the pointer is set and the object has not been destroyed.
inline bool IsLiving(const Object* object) {
    return object != nullptr && object->IsLiving();
}

// A checked reference: reads as empty once the object it points at is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* object = nullptr) {
        ptr = object;
        life = object ? static_cast<const Object*>(object)->GetLifetime() : nullptr;
    }

    T* Get() const { return life && life->living ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsLiving() const { return Get() != nullptr; }
    // True when the reference was set at all, living or not.
    bool WasSet() const { return life != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr = nullptr;
    std::shared_ptr<Lifetime> life;
};

}  // namespace engine
