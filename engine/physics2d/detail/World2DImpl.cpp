/*
 * Keeps Box2D bodies matched to the registered components. Registering and removing components
 * marks the structure dirty; Resolve then assigns colliders to bodies and rebuilds the dirty ones.
 * Step marks bodies whose collider fields changed, resolves, pushes moved transforms into Box2D,
 * advances it, writes dynamic poses back and finally delivers the trigger events that the contact
 * callbacks queued. Components, Body2D records and fixtures refer to each other by raw pointer, so
 * a removal has to clear the links on each side.
 */
#include "engine/physics2d/detail/World2DImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::physics2d_detail {
namespace {

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Measures where the rotated X axis points in the X–Y plane, so a quarter turn about Z gives (0,
// 1) and pi/2. Tilt out of the plane is dropped.
float ZAngle(const Quaternion& q) {
    const Vector3 x = q * Vector3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::fixed:
            break;
    }
    return b2_staticBody;
}

// Box2D turns a hull without area into a unit box: check first.
bool HasArea(const std::vector<b2Vec2>& v) {
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t k = i + 1; k < v.size(); ++k) {
            // The cross product is twice the area of the triangle with v[0], and one large enough
            // triangle will do. Points (0,0), (1,0) and (2,0) give 0 and fail.
            if (std::abs(b2Cross(v[i] - v[0], v[k] - v[0])) >
                4.0f * b2_linearSlop * b2_linearSlop) {
                return true;
            }
        }
    }
    return false;
}

// Appends to the list, holding Refs so the caller can tell when an earlier callback has destroyed
// a receiver.
void AddBehaviours(const GameObject& go, std::vector<Ref<Behaviour>>& out) {
    for (const auto& comp : go.Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
    }
}

}  // namespace

World2DImpl* FindWorld2D() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    PhysicsWorld2D* w = engine->FindSystem<PhysicsWorld2D>();
    return w ? &w->Impl() : nullptr;
}

World2DImpl& GetWorld2D() {
    return Engine::Current().GetSystem<PhysicsWorld2D>().Impl();
}

World2DImpl::World2DImpl() {
    // With every bit set, all layers collide until a pair is ignored.
    layerMasks.fill(0xFFFFFFFFu);
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

World2DImpl::~World2DImpl() {
    // The world frees its bodies; forget them first so no callback reaches a component.
    world.SetContactListener(nullptr);
    for (auto& b : bodies)
        b->body = nullptr;
}

Collider2D* World2DImpl::ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer)
             : nullptr;
}

Body2D* World2DImpl::BodyOf(const Rigidbody2D& r) const {
    return r.registered ? r.body : nullptr;
}

// Replaces Box2D's default filter, so the fixtures' own category and mask bits play no part.
// Looking up one direction is enough because IgnoreLayerCollision writes both.
bool World2DImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (ca == nullptr || cb == nullptr) return true;
    const int la = ca->GetGameObject().Layer() & 31;
    const int lb = cb->GetGameObject().Layer() & 31;
    return (layerMasks[static_cast<size_t>(la)] >> lb) & 1u;
}

// Box2D calls this in the middle of its own work, when the world must not be changed. The event is
// therefore stored for Step to deliver, and only when at least one side is a sensor.
void World2DImpl::Queue(b2Contact* contact, bool enter) {
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    events.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), enter});
}

void World2DImpl::BeginContact(b2Contact* contact) {
    Queue(contact, true);
}
void World2DImpl::EndContact(b2Contact* contact) {
    Queue(contact, false);
}

// ---------------------------------------------------------------------------------------------

void World2DImpl::AddCollider(Collider2D& c) {
    if (c.registered) return;
    c.registered = true;
    colliders.push_back(&c);
    structureDirty = true;
}

void World2DImpl::RemoveCollider(Collider2D& c) {
    if (!c.registered) return;
    c.registered = false;
    EraseValue(colliders, &c);
    if (Body2D* b = c.body) {
        EraseValue(b->colliders, &c);
        b->dirty = true;
        // A body without a rigidbody was made by Resolve for this one collider, so it goes too.
        if (b->rigidbody == nullptr) DeleteBody(b);
    }
    c.body = nullptr;
    structureDirty = true;
}

void World2DImpl::AddRigidbody(Rigidbody2D& r) {
    if (r.registered) return;
    r.registered = true;
    rigidbodies.push_back(&r);
    // The record must exist before the next Resolve, which skips rigidbodies without one when it
    // looks for a collider's body. Its b2Body follows in Rebuild.
    CreateBody(&r, r.GetGameObject());
    structureDirty = true;
}

void World2DImpl::RemoveRigidbody(Rigidbody2D& r) {
    if (!r.registered) return;
    r.registered = false;
    EraseValue(rigidbodies, &r);
    for (auto& b : bodies) {
        if (b->attachedRigidbody == &r && b->rigidbody != &r) b->attachedRigidbody = nullptr;
    }
    // This also clears the body link of its colliders, so the next Resolve moves them to a
    // rigidbody higher up or to static bodies of their own.
    if (r.body) DeleteBody(r.body);
    r.body = nullptr;
    structureDirty = true;
}

Body2D* World2DImpl::CreateBody(Rigidbody2D* r, GameObject& owner) {
    auto body = std::make_unique<Body2D>();
    body->world = this;
    body->rigidbody = r;
    body->attachedRigidbody = r;
    body->owner.Reset(&owner);
    // A raw pointer, followed only after the owner Ref has been found alive.
    body->ownerTransform = &owner.GetTransform();
    Body2D* raw = body.get();
    bodies.push_back(std::move(body));
    if (r) r->body = raw;
    return raw;
}

void World2DImpl::DeleteBody(Body2D* body) {
    if (body->body) {
        // Destroying a body ends its touching contacts. With the user data zeroed first, Queue
        // finds no collider and records no exit event.
        for (b2Fixture* f = body->body->GetFixtureList(); f; f = f->GetNext())
            f->GetUserData().pointer = 0;
        world.DestroyBody(body->body);
    }
    for (Collider2D* c : body->colliders) {
        if (c->body == body) c->body = nullptr;
    }
    if (body->rigidbody && body->rigidbody->body == body) body->rigidbody->body = nullptr;
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [body](const auto& b) { return b.get() == body; });
    // Frees the record, so callers must not use the pointer afterwards.
    if (it != bodies.end()) bodies.erase(it);
    structureDirty = true;
}

// Works in two passes: colliders are first given to the right bodies, then bodies marked dirty are
// rebuilt. Moves must come first, since they dirty both the old and the new body.
void World2DImpl::Resolve() {
    if (structureDirty) {
        structureDirty = false;
        for (Collider2D* c : std::vector<Collider2D*>(colliders)) {
            // The nearest body in this world on the collider's object or above it.
            Rigidbody2D* r = c->GetGameObject().GetComponentInParent<Rigidbody2D>(
                [this](Rigidbody2D& b) { return BodyOf(b) != nullptr; });
            // Without a rigidbody above it, a collider keeps the static body it already has. If it
            // still sits on a rigidbody's body, the result is null and a new static body is made
            // below.
            Body2D* want =
                r ? r->body : (c->body && c->body->rigidbody == nullptr ? c->body : nullptr);
            // Already in place, so its fixtures and contacts are left alone.
            if (want != nullptr && want == c->body) continue;
            if (Body2D* old = c->body) {
                EraseValue(old->colliders, c);
                old->dirty = true;
                c->body = nullptr;
                // Its only collider has just left.
                if (old->rigidbody == nullptr) DeleteBody(old);
            }
            if (want == nullptr) want = CreateBody(nullptr, c->GetGameObject());
            want->attachedRigidbody = r;
            want->colliders.push_back(c);
            want->dirty = true;
            c->body = want;
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->dirty) Rebuild(*bodies[i]);
    }
}

// Compares by index, which works because Rebuild fills the built list in the order of the
// colliders list.
bool World2DImpl::Changed(const Body2D& body) const {
    if (body.built.size() != body.colliders.size()) return true;
    for (size_t i = 0; i < body.colliders.size(); ++i) {
        const Collider2D& c = *body.colliders[i];
        const Body2D::Built& b = body.built[i];
        if (c.GetOutline() != b.outline || c.offset != b.offset || c.isTrigger != b.trigger ||
            c.friction != b.friction || c.bounciness != b.bounciness || c.density != b.density) {
            return true;
        }
    }
    return false;
}

// Makes the b2Body on first use; later it keeps that body and replaces the fixtures, so velocity
// survives. A record whose owner is gone is left as it is.
void World2DImpl::Rebuild(Body2D& body) {
    body.dirty = false;
    if (!body.owner) return;
    const Vector3 p = body.ownerTransform->Position();
    const float angle = ZAngle(body.ownerTransform->Rotation());
    b2Vec2 velocity(0.0f, 0.0f);
    float spin = 0.0f;
    if (body.body == nullptr) {
        b2BodyDef def;
        def.type = body.rigidbody ? ToBox2D(body.rigidbody->bodyType) : b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = angle;
        body.body = world.CreateBody(&def);
    } else {
        // Box2D adjusts the velocity when the centre of mass shifts, as it does while fixtures and
        // mass data change, so both values are saved here and restored at the end.
        velocity = body.body->GetLinearVelocity();
        spin = body.body->GetAngularVelocity();
        while (b2Fixture* f = body.body->GetFixtureList()) {
            // Keeps the contacts that end here from queuing exit events.
            f->GetUserData().pointer = 0;
            body.body->DestroyFixture(f);
        }
        body.body->SetTransform(b2Vec2(p.x, p.y), angle);
    }
    // Recording the pose stops Step from taking it for a move by game code.
    body.lastPosition = p;
    body.lastRotation = body.ownerTransform->Rotation();
    // Body-local coordinates of a point given in a collider's space.
    const b2Transform pose(b2Vec2(p.x, p.y), b2Rot(angle));
    body.built.clear();
    for (Collider2D* c : body.colliders) {
        Body2D::Built built{c->GetOutline(), c->GetTransform().LossyScale(),
                            c->offset,       c->isTrigger,
                            c->friction,     c->bounciness,
                            c->density};
        body.built.push_back(built);
        const Transform& t = c->GetTransform();
        // The offset is added in the collider's own space, so its scale and rotation apply to it.
        // With the body at (10, 0) unrotated and the collider at (12, 0) with scale 2, point (1,
        // 0) becomes (14, 0) in the world and (4, 0) on the body.
        const auto local = [&](const Vector2& q) {
            const Vector3 w = t.TransformPoint(Vector3(q + c->offset, 0.0f));
            return b2MulT(pose, b2Vec2(w.x, w.y));
        };
        b2FixtureDef def;
        def.friction = c->friction;
        def.restitution = c->bounciness;
        def.density = c->density;
        def.isSensor = c->isTrigger;
        // ColliderOf reads this back in the callbacks and the ray query.
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        const auto& outline = built.outline;
        const auto polygon = [&](const std::vector<Vector2>& points) {
            std::vector<b2Vec2> v;
            for (const Vector2& q : points)
                v.push_back(local(q));
            // Box2D accepts a limited number of points per polygon, so larger outlines are split
            // by the caller.
            if (v.size() < 3 || v.size() > b2_maxPolygonVertices || !HasArea(v)) return false;
            b2PolygonShape shape;
            shape.Set(v.data(), static_cast<int32>(v.size()));
            def.shape = &shape;
            body.body->CreateFixture(&def);
            return true;
        };
        if (outline.kind == Collider2D::Outline::Kind::circle) {
            b2CircleShape circle;
            circle.m_p = local(Vector2(0.0f));
            // A Box2D circle can't become an ellipse, so the larger of the X and Y scales counts:
            // radius 0.5 at scale (2, -3) gives 1.5. The lower bound keeps the radius above zero.
            const Vector3 s = glm::abs(built.scale);
            circle.m_radius = std::max(1e-3f, std::abs(outline.radius) * std::max(s.x, s.y));
            def.shape = &circle;
            body.body->CreateFixture(&def);
        } else if (outline.kind == Collider2D::Outline::Kind::edges) {
            // Four points make three edges, and fewer than two make none. Writing k + 1 on the
            // left avoids unsigned wraparound for an empty list.
            for (size_t k = 0; k + 1 < outline.points.size(); ++k) {
                b2EdgeShape edge;
                edge.SetTwoSided(local(outline.points[k]), local(outline.points[k + 1]));
                def.shape = &edge;
                body.body->CreateFixture(&def);
            }
        } else if (outline.points.size() <= b2_maxPolygonVertices) {
            if (!polygon(outline.points)) {
                Log::Warningf("The 2D collider on '{}' has no area and does not collide",
                              c->GetName());
            }
        } else {
            // A fan of triangles from the first point: 10 points give 8 triangles. Those without
            // area are skipped without a warning.
            for (size_t k = 1; k + 1 < outline.points.size(); ++k) {
                polygon({outline.points[0], outline.points[k], outline.points[k + 1]});
            }
        }
    }
    if (body.rigidbody) {
        // New fixtures bring a mass derived from their density, so the rigidbody's own mass must
        // be applied again.
        body.appliedMass = -1.0f;
        ApplySettings(body);
    }
    body.body->SetLinearVelocity(velocity);
    body.body->SetAngularVelocity(spin);
    body.body->SetAwake(true);
}

// Needs both a rigidbody and a b2Body. It runs for clean bodies at every step, so the mass data is
// recomputed only when the mass differs from the one last applied.
void World2DImpl::ApplySettings(Body2D& body) {
    Rigidbody2D& r = *body.rigidbody;
    b2Body& b = *body.body;
    if (ToBox2D(r.bodyType) != b.GetType()) {
        b.SetType(ToBox2D(r.bodyType));
        // Box2D recomputes the mass from the fixtures when the type changes.
        body.appliedMass = -1.0f;
    }
    b.SetGravityScale(r.gravityScale);
    b.SetLinearDamping(std::max(0.0f, r.drag));
    b.SetAngularDamping(std::max(0.0f, r.angularDrag));
    b.SetFixedRotation(r.freezeRotation);
    if (r.mass != body.appliedMass && b.GetType() == b2_dynamicBody) {
        if (!(r.mass > 0.0f) || !std::isfinite(r.mass)) {
            Log::Errorf("Rigidbody2D '{}': mass must be a positive finite number; {} was refused",
                        r.GetName(), r.mass);
            // The accepted value is written back to the component, so the error isn't logged again
            // at the next step.
            r.mass = body.appliedMass > 0.0f ? body.appliedMass : 1.0f;
        }
        // Starts from the fixtures' densities; otherwise the data read next would be that of the
        // previous override.
        b.ResetMassData();
        b2MassData md;
        b.GetMassData(&md);
        const b2Vec2 centre =
            r.customCenter ? b2Vec2(r.centerOfMass.x, r.centerOfMass.y) : md.center;
        // Rotational inertia about the centre scales with the mass.
        const float aboutCentre =
            md.mass > 0.0f ? (md.I - md.mass * b2Dot(md.center, md.center)) * (r.mass / md.mass)
                           : 0.1f * r.mass;
        md.mass = r.mass;
        md.center = centre;
        // Box2D states inertia about the body's origin, hence the subtraction above and the
        // addition here. With mass 2, centre (1, 0) and inertia 5, the part about the centre is 3;
        // a new mass of 4 makes it 6, and 6 + 4 gives 10. A body without fixture mass gets a tenth
        // of its mass instead.
        md.I = aboutCentre + r.mass * b2Dot(centre, centre);
        b.SetMassData(&md);
        body.appliedMass = r.mass;
    }
}

void World2DImpl::Step(float dt) {
    for (auto& body : bodies) {
        // Dirty bodies get their settings from Rebuild, so only clean ones take them directly.
        if (body->body && Changed(*body)) body->dirty = true;
        if (body->rigidbody && body->body && !body->dirty) ApplySettings(*body);
    }
    Resolve();
    for (auto& owned : bodies) {
        Body2D& body = *owned;
        if (!body.owner || body.body == nullptr) continue;
        const Vector3 p = body.ownerTransform->Position();
        const Quaternion q = body.ownerTransform->Rotation();
        // The transform goes back to its last recorded position, so Box2D never receives the bad
        // one and the next step starts from a finite value.
        if (!Finite(p)) {
            Log::Errorf("'{}' was moved to a non-finite position; its 2D body stays where it was",
                        body.owner->GetName());
            body.ownerTransform->SetPosition(body.lastPosition);
            continue;
        }
        // The recorded pose is the one last exchanged with Box2D, so a difference means other code
        // moved the object. Pushing unchanged poses would wake sleeping bodies at every step.
        if (p != body.lastPosition || q != body.lastRotation) {
            body.body->SetTransform(b2Vec2(p.x, p.y), ZAngle(q));
            body.body->SetAwake(true);
            body.lastPosition = p;
            body.lastRotation = q;
        }
    }
    // Uses 8 velocity and 3 position iterations. The contact callbacks run inside this call and
    // fill the event queue.
    world.Step(dt, 8, 3);
    for (auto& owned : bodies) {
        Body2D& body = *owned;
        if (!body.owner || body.body == nullptr || body.body->GetType() != b2_dynamicBody ||
            !body.body->IsAwake()) {
            continue;
        }
        const b2Vec2 p = body.body->GetPosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(body.body->GetAngle())) {
            Log::Errorf("Rigidbody2D '{}' reached a non-finite state and was stopped",
                        body.owner->GetName());
            // Returns the body to the last recorded pose at rest; the transform still holds its
            // earlier pose and isn't written.
            body.body->SetTransform(b2Vec2(body.lastPosition.x, body.lastPosition.y),
                                    ZAngle(body.lastRotation));
            body.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body.body->SetAngularVelocity(0.0f);
            continue;
        }
        // Box2D knows only X and Y, so Z comes from the transform.
        const Vector3 position(p.x, p.y, body.ownerTransform->Position().z);
        const Quaternion rotation =
            glm::angleAxis(body.body->GetAngle(), Vector3(0.0f, 0.0f, 1.0f));
        body.ownerTransform->SetPositionAndRotation(position, rotation);
        // Read back from the transform because the next step compares exactly, and a rounding
        // difference would look like a move.
        body.lastPosition = body.ownerTransform->Position();
        body.lastRotation = body.ownerTransform->Rotation();
    }
    std::vector<TriggerEvent> due;
    // Callbacks may cause new events; those go into the emptied queue for a later step and can't
    // disturb this loop.
    due.swap(events);
    for (const TriggerEvent& e : due) {
        // Each side in turn is told about the other.
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? e.a : e.b).Get();
            Collider2D* other = (side == 0 ? e.b : e.a).Get();
            // A callback may have destroyed either collider, and then neither side has anything
            // left to report.
            if (self == nullptr || other == nullptr) break;
            std::vector<Ref<Behaviour>> receivers;
            AddBehaviours(self->GetGameObject(), receivers);
            // The rigidbody's object hears its child colliders' events too; the address check
            // avoids calling the same behaviours twice.
            if (Rigidbody2D* r = self->AttachedRigidbody();
                r && &r->GetGameObject() != &self->GetGameObject()) {
                AddBehaviours(r->GetGameObject(), receivers);
            }
            for (auto& ref : receivers) {
                // Both are looked up again for each receiver, since the callback before may have
                // destroyed or disabled them.
                Behaviour* b = ref.Get();
                Collider2D* o = (side == 0 ? e.b : e.a).Get();
                if (b == nullptr || o == nullptr || !b->WasAwakened() || !b->IsActiveAndEnabled())
                    continue;
                if (e.enter) {
                    b->OnTriggerEnter2D(*o);
                } else {
                    b->OnTriggerExit2D(*o);
                }
            }
        }
    }
}

}  // namespace engine::physics2d_detail
