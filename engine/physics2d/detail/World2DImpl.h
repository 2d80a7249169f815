/*
 * Declares the state shared by the 2D physics code: the registered components, the Body2D records
 * that group them, and the queued trigger events. A record ties one b2Body to its owner and to a
 * copy of the collider settings it was built from. Two flags drive updates: structureDirty when
 * colliders may belong to other bodies, and dirty when one body's fixtures are out of date.
 */
#pragma once

// The Box2D side of the 2D world. Internal to engine/physics2d.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace engine::physics2d_detail {

struct World2DImpl;

struct Body2D {
    World2DImpl* world = nullptr;
    // Null for a static body made for a single collider.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* attachedRigidbody = nullptr;
    Ref<GameObject> owner;
    Transform* ownerTransform = nullptr;
    // Owned by the b2World; null until Rebuild creates it.
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders;
    // Collider settings at the last rebuild, against which Changed looks for edits.
    struct Built {
        Collider2D::Outline outline;
        Vector3 scale{1.0f};
        Vector2 offset{0.0f};
        bool trigger = false;
        float friction = 0.0f, bounciness = 0.0f, density = 0.0f;
    };
    std::vector<Built> built;
    bool dirty = true;
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Rigidbody settings as last given to Box2D.
    RigidbodyType2D appliedType = RigidbodyType2D::fixed;
    // -1 means that the mass must be applied again.
    float appliedMass = -1.0f;
};

// Holds Refs because a collider may be destroyed between the contact and its delivery.
struct TriggerEvent {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    bool enter = true;
};

struct World2DImpl : b2ContactListener, b2ContactFilter {
    World2DImpl();
    ~World2DImpl() override;

    b2World world{b2Vec2(0.0f, -9.81f)};
    bool queriesHitTriggers = true;
    // Bit b of entry a is set while layers a and b may collide.
    std::array<std::uint32_t, 32> layerMasks;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> rigidbodies;
    // Held by pointer so addresses stay valid when the vector grows; components keep raw pointers
    // to them.
    std::vector<std::unique_ptr<Body2D>> bodies;
    std::vector<TriggerEvent> events;
    bool structureDirty = false;

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddRigidbody(Rigidbody2D& r);
    void RemoveRigidbody(Rigidbody2D& r);
    void Resolve();
    void Step(float dt);
    Body2D* BodyOf(const Rigidbody2D& r) const;
    static Collider2D* ColliderOf(const b2Fixture* f);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    Body2D* CreateBody(Rigidbody2D* r, GameObject& owner);
    void DeleteBody(Body2D* body);
    void Rebuild(Body2D& body);
    void ApplySettings(Body2D& body);
    bool Changed(const Body2D& body) const;
    void Queue(b2Contact* contact, bool enter);
};

World2DImpl* FindWorld2D();
World2DImpl& GetWorld2D();

}  // namespace engine::physics2d_detail
