#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class GameObject;

// A contact between two colliders, as the behaviours of one of them receive it. The pointers are
// valid for the duration of the callback; keep a Ref to hold on to an object.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;
    // Velocity of the other body relative to this one before the solver resolved the contact.
    Vector3 relativeVelocity{0.0f};
    // Total impulse the solver applied to this side of the contact during the step (N·s).
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        return contacts.at(static_cast<size_t>(index));
    }
};

}  // namespace engine
