/*
 * Keeps Bullet's world in step with the engine's colliders, rigidbodies and joints. Adding or
 * removing a component mostly edits lists and sets dirty flags; Resolve then does the work in a
 * fixed order: it assigns colliders to bodies, rebuilds dirty bodies, and makes joints last,
 * because a rebuild releases the joints on its body. Rebuild takes a body out of the world, has
 * BuildChildren make its shapes, centre of mass and inertia, and puts it back with the collision
 * group of its kind. User pointers lead from Bullet objects to bodies and from child shapes to
 * colliders, which is how the filter and material callbacks find layers, ignored pairs and
 * friction. ApplyRigidbodySettings compares settings with the values last applied and marks the
 * body dirty where a change needs a rebuild.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/Shapes.h"

namespace engine::physics_detail {
namespace {

// Removes every element equal to the value and keeps the rest in order. A value that is not there
// is no error: Rebuild calls this for a body that may not be in dynamicBodies yet.
template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Removes a member that is held once, keeping the others in order. A scene goes from its last
// object to its first, so the search runs from the end: a whole scene leaving visits each member
// about once. `visited` counts the elements looked at.
// `from`: the highest index the member can be at.
template <class T, class Match>
void EraseMemberIf(std::vector<T>& v, Match&& match, long& visited, size_t from = SIZE_MAX) {
    // On an empty list v.size() - 1 wraps to SIZE_MAX, and adding 1 to the minimum wraps back to
    // 0, so the loop does not run. With 5 elements and from = 2 it looks at indices 2, 1 and 0.
    for (size_t i = std::min(from, v.size() - 1) + 1; i-- > 0;) {
        ++visited;
        if (match(v[i])) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

template <class T>
void EraseMember(std::vector<T>& v, const T& value, long& visited) {
    EraseMemberIf(
        v, [&value](const T& e) { return e == value; }, visited);
}

// Counts the ancestors: 0 for a root, 2 for a grandchild. dynamicBodies is sorted by this number.
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent())
        ++depth;
    return depth;
}

// Bullet's damping multiplies velocity by (1 - d)^dt each step; drag as game code gives it
// divides it by (1 + drag dt). Equal at the engine's step.
btScalar DampingFromDrag(float drag, float dt) {
    // Written as a negated test so that a NaN drag also gives no damping.
    if (!(drag > 0.0f)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.63, and 0.37^0.02 is about 0.98, the same as 1 / 1.02.
    const double d = 1.0 - std::pow(1.0 + static_cast<double>(dt) * drag, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

// Bullet sweeps a sphere from the body's centre along the step's motion and makes a contact ahead
// of it, so the solver stops the body where that sphere would touch. The sphere fits inside the
// shape (its thinnest half-extent) so it never stops the body short; the sweep runs only when a
// step moves the body further than that, which a resting or slow body never does.
void SetContinuous(btRigidBody& rb, bool on) {
    // Zero turns the sweep off: SweptWorld skips a body whose squared threshold is not above 0.
    btScalar radius = 0;
    if (on) {
        btVector3 min, max;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        // A box with half-extents 0.5, 0.1 and 2 gets 0.1, so it is swept once a step would move
        // it more than 0.1. The floor of 0.01 keeps a flat shape from getting a threshold of 0,
        // which would mean off.
        const btVector3 half = (max - min) * btScalar(0.5);
        radius = std::max(half[half.minAxis()], btScalar(0.01));
    }
    rb.setCcdMotionThreshold(radius);
    rb.setCcdSweptSphereRadius(radius);
}

}  // namespace

// Finds the centre and rotation of a collider in its owner's frame, with scale already multiplied
// into the position, since a Bullet pose carries none. The chain runs from the collider's own
// transform up to the one just below the owner; an empty chain leaves only the scaled centre.
void PoseInOwner(const Transform& owner, const std::vector<Transform*>& chain,
                 const Vector3& center, Vector3& position, Quaternion& rotation) {
    Vector3 scale = owner.LossyScale();
    position = Vector3(0.0f);
    rotation = IdentityRotation();
    // Walks from the owner downwards, because each local position has to be scaled and turned by
    // everything above it. With owner scale 2, a child at x = 1 and a centre at x = 0.5, the
    // result is 2 + 1 = 3.
    for (size_t k = chain.size(); k-- > 0;) {
        const Transform& t = *chain[k];
        position += rotation * (scale * t.LocalPosition());
        rotation = rotation * t.LocalRotation();
        scale *= t.LocalScale();
    }
    position += rotation * (scale * center);
}

// For callers that may run without an engine or a physics system; they get null instead. GetWorld
// is for callers that know both exist.
WorldImpl* FindWorld() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    PhysicsWorld* w = engine->FindSystem<PhysicsWorld>();
    return w ? &w->Impl() : nullptr;
}

WorldImpl& GetWorld() {
    return Engine::Current().GetSystem<PhysicsWorld>().Impl();
}

// ---------------------------------------------------------------------------------------------
// Body

btTransform Body::OwnerPose() const {
    return MakeTransform(ownerTransform->Position(), ownerTransform->Rotation());
}

// Bullet places a body by its centre of mass, so the owner's pose is shifted by com in the owner's
// own frame. BuildChildren must have set com before this is called.
void Body::SetFromOwnerPose(const Vector3& p, const Quaternion& q, bool teleport) {
    const btTransform t = MakeTransform(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(com));
    rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the distance between this transform and the
    // world transform. Setting both makes a teleport a jump without speed, so it does not fling
    // what it touches.
    if (teleport) rb->setInterpolationWorldTransform(t);
    lastPosition = p;
    lastRotation = q;
}

// The world holds plain pointers to the constraints, so they leave it before the list that owns
// them is cleared. The state itself stays and can be built again.
void JointState::Destroy(btDiscreteDynamicsWorld& world) {
    for (auto& c : constraints)
        world.removeConstraint(c.get());
    constraints.clear();
    feedback.clear();
    built = false;
}

// ---------------------------------------------------------------------------------------------
// World

WorldImpl::WorldImpl() {
    layerMasks.fill(0xFFFFFFFFu);
    world.setGravity(ToBt(gravity));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = solverIterations;
    info.m_restitutionVelocityThreshold = bounceThreshold;
    // Both hooks find their colliders through user pointers and pass anything else through, so
    // other Bullet worlds in the process are unaffected.
    gCompoundCompoundChildShapePairCallback = &WorldImpl::ChildPairFilter;
    // These callbacks are global to the process, unlike the function pointers set on this world
    // and its solver below.
    gCompoundChildShapePairCallback = &WorldImpl::ChildPairFilter;
    gContactAddedCallback = &WorldImpl::MaterialCallback;
    world.combinedFriction = [](const btCollisionObject* a, int ia, const btCollisionObject* b,
                                int ib) -> btScalar {
        const Collider* ca = ColliderOf(a, ia);
        const Collider* cb = ColliderOf(b, ib);
        // The same average that MaterialCallback uses, so a predicted contact grips like the
        // ordinary one that follows it. A side without a known collider makes it 0.5.
        return ca && cb ? btScalar(0.5) * (ca->friction + cb->friction) : btScalar(0.5);
    };
    solver.passesOf = [](const btCollisionObject* object) {
        const Body* body = BodyOfObject(object);
        // 0 means the body asks for no passes of its own, as with fixed bodies and triggers.
        return body && body->rigidbody ? body->rigidbody->solverIterations : 0;
    };
    world.maxSpin = [](const btRigidBody* rb) -> btScalar {
        const Body* body = BodyOfObject(rb);
        // A negative limit means none; HoldSpins leaves such a body alone.
        return body && body->rigidbody ? body->rigidbody->maxAngularVelocity : btScalar(-1);
    };
    world.mayTouch = [](const btCollisionObject* a, int ia, const btCollisionObject* b, int ib) {
        const Collider* ca = ColliderOf(a, ia);
        const Collider* cb = ColliderOf(b, ib);
        // A collider that cannot be found does not block the touch: with several colliders on a
        // body, a child index of -1 finds none.
        return ca == nullptr || cb == nullptr || ca->body == nullptr ||
               ca->body->world->CollidersMayTouch(*ca, *cb);
    };
}

// Constraints refer to two bodies each, so they go first, while those bodies still exist. The
// bodies then leave the world before the list that owns them is destroyed.
WorldImpl::~WorldImpl() {
    for (Joint* j : joints) {
        if (j->state) j->state->Destroy(world);
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->rb.get());
    }
}

void WorldImpl::ResetIfEmpty() {
    // The broadphase pool may be reset only when nothing is in it, hence the test of both the body
    // list and Bullet's own object count. Resetting the solver also puts its random seed back, so
    // a new scene does not depend on the one before.
    if (!bodies.empty() || world.getNumCollisionObjects() > 0) return;
    broadphase.resetPool(&dispatcher);
    solver.reset();
    contacts.clear();
}

Body* WorldImpl::BodyOfObject(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

// Maps a contact's child index to a collider, which works because BuildChildren keeps colliders
// and compound children in the same order.
Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) {
    Body* body = BodyOfObject(object);
    if (body == nullptr || body->colliders.empty()) return nullptr;
    // The index is ignored here: a body using its one shape directly has no children, and the
    // number may be -1 or a triangle of a mesh.
    if (body->colliders.size() == 1) return body->colliders[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(body->colliders.size())) return nullptr;
    return body->colliders[static_cast<size_t>(childIndex)];
}

// Null while the rigidbody is not registered, even if its body pointer is set. Resolve uses this
// to skip such a rigidbody and look further up the hierarchy.
Body* WorldImpl::BodyOf(const Rigidbody& r) const {
    return r.registered ? r.body : nullptr;
}

float WorldImpl::ContactOffsetOf(const Collider& c) const {
    // A negative offset means the world's default; 0 is a valid offset of its own.
    return c.contactOffset >= 0.0f ? c.contactOffset : defaultContactOffset;
}

// Called by Bullet for pairs of shapes inside compounds. The user pointers are the colliders set
// in BuildChildren; a null one means the pair is not filtered here.
bool WorldImpl::ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<Collider*>(a->getUserPointer());
    auto* cb = static_cast<Collider*>(b->getUserPointer());
    if (ca == nullptr || cb == nullptr || ca->body == nullptr) return true;
    return ca->body->world->CollidersMayTouch(*ca, *cb);
}

// Decides whether a pair of bodies gets a collision algorithm at all. SweptWorld asks it as well,
// so a fast body is not stopped by something it may pass through.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const Body* ba = WorldImpl::BodyOfObject(a);
    const Body* bb = WorldImpl::BodyOfObject(b);
    if (ba == nullptr || bb == nullptr || ba->colliders.empty() || bb->colliders.empty())
        return true;
    // Skips the collider loops, which cost one test per pair of colliders: 10 children against 20
    // is up to 200 tests.
    if (!ba->world->FiltersActive()) return true;
    if (ba->direct && bb->direct)
        return ba->world->CollidersMayTouch(*ba->colliders[0], *bb->colliders[0]);
    // A compound meets another body only through children that may touch it; with none, the
    // pair is not even swept ahead of a fast body's step.
    for (const Collider* ca : ba->colliders) {
        for (const Collider* cb : bb->colliders) {
            if (ba->world->CollidersMayTouch(*ca, *cb)) return true;
        }
    }
    return false;
}

// Replaces Bullet's combined values, which are products, by averages: friction 0.2 on 0.6 gives
// 0.4 instead of 0.12. Bullet calls it only where an object carries CF_CUSTOM_MATERIAL_CALLBACK,
// which Rebuild sets on its bodies.
bool WorldImpl::MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) {
    const Collider* a = ColliderOf(w0->getCollisionObject(), i0);
    const Collider* b = ColliderOf(w1->getCollisionObject(), i1);
    if (a == nullptr || b == nullptr) return false;
    cp.m_combinedFriction = btScalar(0.5) * (a->friction + b->friction);
    cp.m_combinedRestitution = btScalar(0.5) * (a->bounciness + b->bounciness);
    return true;
}

bool WorldImpl::LayersCollide(int a, int b) const {
    // Only the mask of the first layer is read, so both masks must agree for the answer not to
    // depend on the order of the pair. The & 31 keeps the index within 0 to 31.
    return LayerIsInMask(b, layerMasks[static_cast<size_t>(a & 31)]);
}

bool WorldImpl::PairIgnored(const Collider& a, const Collider& b) const {
    if (ignoredPairCount == 0) return false;
    // SetIgnored writes the pair into both lists, so searching either is enough. A bullet ignoring
    // 2 colliders against a wall ignored by 200 costs at most 2 comparisons.
    const bool aShorter = a.ignoredWith.size() <= b.ignoredWith.size();
    const std::vector<std::uint64_t>& list = aShorter ? a.ignoredWith : b.ignoredWith;
    const std::uint64_t other = aShorter ? b.InstanceId() : a.InstanceId();
    return std::find(list.begin(), list.end(), other) != list.end();
}

bool WorldImpl::CollidersMayTouch(const Collider& a, const Collider& b) const {
    return LayersCollide(a.GetGameObject().Layer(), b.GetGameObject().Layer()) &&
           !PairIgnored(a, b);
}

void WorldImpl::SetIgnored(Collider& a, Collider& b, bool ignore) {
    const auto has = [](const Collider& c, std::uint64_t id) {
        return std::find(c.ignoredWith.begin(), c.ignoredWith.end(), id) != c.ignoredWith.end();
    };
    const auto drop = [](Collider& c, std::uint64_t id) {
        c.ignoredWith.erase(std::remove(c.ignoredWith.begin(), c.ignoredWith.end(), id),
                            c.ignoredWith.end());
    };
    // One list tells the state of both. Repeating a call changes neither the lists nor the count,
    // which PairIgnored relies on to skip its search at 0.
    const bool was = has(a, b.InstanceId());
    if (ignore && !was) {
        a.ignoredWith.push_back(b.InstanceId());
        // A collider paired with itself is entered once, not twice.
        if (&a != &b) b.ignoredWith.push_back(a.InstanceId());
        ++ignoredPairCount;
    } else if (!ignore && was) {
        drop(a, b.InstanceId());
        drop(b, a.InstanceId());
        --ignoredPairCount;
    }
    // Colliders may still be waiting for a body or about to change it. Resolving first makes sure
    // the contacts are dropped on the bodies they belong to now.
    Resolve();
    if (a.body) DropContactsOf(*a.body);
    if (b.body) DropContactsOf(*b.body);
}

// Bullet keeps the points of a pair whose filter changed: a box resting on a surface it should
// now pass through would stay resting. Dropping the pair's cached algorithm makes the next step
// find the pair afresh under the new filter.
void WorldImpl::DropContactsOf(Body& body) {
    if (!body.inWorld || body.rb->getBroadphaseHandle() == nullptr) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.rb->getBroadphaseHandle(),
                                                              &dispatcher);
    // A sleeping body would not be simulated, and would go on resting on a surface it should now
    // fall through.
    body.rb->activate(true);
}

void WorldImpl::DropAllContacts() {
    for (auto& b : bodies)
        DropContactsOf(*b);
}

// ---------------------------------------------------------------------------------------------
// Membership

void WorldImpl::AddCollider(Collider& c) {
    if (c.registered) return;
    c.registered = true;
    colliders.push_back(&c);
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) wheels.push_back(wheel);
    structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
    if (!c.registered) return;
    c.registered = false;
    EraseMember(colliders, &c, membershipVisits);
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c))
        EraseMember(wheels, wheel, membershipVisits);
    // A collider without a shape merely points at a body and is not in its collider list, so there
    // is nothing to take out of the body for it.
    if (Body* body = c.body; body != nullptr && c.HasShape()) {
        const auto it = std::find(body->colliders.begin(), body->colliders.end(), &c);
        if (it != body->colliders.end()) {
            const size_t index = static_cast<size_t>(it - body->colliders.begin());
            if (index < body->children.size() && body->children[index].shape) {
                body->children[index].shape->setUserPointer(nullptr);
            }
            body->colliders.erase(it);
        }
        body->dirty = true;
        // A body without a rigidbody is made for a single collider and has no use after it.
        if (body->rigidbody == nullptr) DeleteBody(body);
    }
    c.body = nullptr;
    c.childIndex = -1;
    structureDirty = true;
}

void WorldImpl::AddRigidbody(Rigidbody& r) {
    if (r.registered) return;
    r.registered = true;
    rigidbodies.push_back(&r);
    // The body exists from here on but has no Bullet object until Rebuild makes one. Resolve then
    // moves the colliders at and below this object into it.
    CreateBody(r.isKinematic ? BodyKind::kinematic : BodyKind::dynamic, &r, r.GetGameObject());
    structureDirty = true;
}

void WorldImpl::RemoveRigidbody(Rigidbody& r) {
    if (!r.registered) return;
    // Keep the velocity for a body that comes back (a deactivated prop).
    if (r.body && r.body->rb) {
        // Rebuild reads these back when it makes a Bullet object for a body that has none.
        r.pendingVelocity = ToGlm(r.body->rb->getLinearVelocity());
        r.pendingAngularVelocity = ToGlm(r.body->rb->getAngularVelocity());
    }
    r.registered = false;
    EraseMember(rigidbodies, &r, membershipVisits);
    // Triggers that moved with it are static until the next resolve finds them a body.
    for (size_t i = 0; i < bodies.size() && ridingTriggers > 0; ++i) {
        Body& b = *bodies[i];
        ++membershipVisits;
        if (b.attachedRigidbody == &r && b.rigidbody != &r) SetAttached(b, nullptr);
    }
    if (r.body) DeleteBody(r.body);
    r.body = nullptr;
    structureDirty = true;
}

// The constraints are made later, by BuildJoints from Resolve, once the bodies have been rebuilt.
void WorldImpl::AddJoint(Joint& j) {
    if (j.state) return;
    joints.push_back(&j);
    j.state = new JointState();
    j.state->joint = &j;
    jointsDirty = true;
}

void WorldImpl::RemoveJoint(Joint& j) {
    if (!j.state) return;
    // Constraints leave the world before the state that owns them is deleted.
    j.state->Destroy(world);
    delete j.state;
    j.state = nullptr;
    EraseMember(joints, &j, membershipVisits);
}

Body* WorldImpl::CreateBody(BodyKind kind, Rigidbody* rigidbody, GameObject& owner) {
    auto body = std::make_unique<Body>();
    body->world = this;
    body->kind = kind;
    body->rigidbody = rigidbody;
    // Set directly and not through SetAttached, because ridingTriggers leaves out a rigidbody's
    // own body.
    body->attachedRigidbody = rigidbody;
    body->owner.Reset(&owner);
    body->ownerTransform = &owner.GetTransform();
    body->depth = DepthOf(owner.GetTransform());
    Body* raw = body.get();
    // The index at creation. Removals only move a body towards the front, so it stays an upper
    // bound for the search in DeleteBody.
    raw->slot = bodies.size();
    bodies.push_back(std::move(body));
    if (rigidbody) rigidbody->body = raw;
    return raw;
}

// All later changes of attachment go through here, or ridingTriggers would drift and
// RemoveRigidbody could stop too early. Going from one rigidbody to another subtracts 1 and adds
// 1.
void WorldImpl::SetAttached(Body& body, Rigidbody* r) {
    if (body.rigidbody != nullptr) return;  // a rigidbody's own body moves with it for good
    if (body.attachedRigidbody != nullptr) --ridingTriggers;
    body.attachedRigidbody = r;
    if (r != nullptr) ++ridingTriggers;
}

// Clears every pointer to the body before the last erase, which destroys it. The order matters:
// constraints go before the Bullet body, and the Bullet body leaves the world before its memory is
// freed.
void WorldImpl::DeleteBody(Body* body) {
    ReleaseJointsOn(*body);
    RemoveFromWorld(*body);
    for (Collider* c : body->colliders) {
        if (c->body == body) {
            c->body = nullptr;
            c->childIndex = -1;
        }
    }
    for (WheelCollider* w : wheels) {
        if (w->body == body) w->body = nullptr;
    }
    if (body->rigidbody && body->rigidbody->body == body) body->rigidbody->body = nullptr;
    // Keeps the count of riding triggers right when the body is one of them.
    SetAttached(*body, nullptr);
    // Only a moving body is written back; a fixed one was never in that list.
    if (body->kind == BodyKind::dynamic || body->kind == BodyKind::kinematic) {
        EraseMember(dynamicBodies, body, membershipVisits);
    }
    EraseMemberIf(
        bodies, [body](const auto& b) { return b.get() == body; }, membershipVisits, body->slot);
    structureDirty = true;
}

// Joints on a body that leaves the world lose their constraints; they are made again when both
// bodies are back (a rebuilt compound), and stay dormant when a body is gone for good.
void WorldImpl::ReleaseJointsOn(Body& body) {
    for (Joint* j : joints) {
        JointState* s = j->state;
        if (s == nullptr || (s->a != &body && s->b != &body)) continue;
        s->Destroy(world);
        s->a = nullptr;
        s->b = nullptr;
        // Makes the next Resolve try these joints again.
        jointsDirty = true;
    }
}

void WorldImpl::RemoveFromWorld(Body& body) {
    if (!body.inWorld) return;
    // A constraint must not stay in the world without its body, as the solver would still use it.
    ReleaseJointsOn(body);
    world.removeRigidBody(body.rb.get());
    body.inWorld = false;
}

void WorldImpl::AddToWorld(Body& body) {
    // Bullet lets two objects meet only if each one's group is in the other's mask. Fixed bodies
    // therefore never pair with each other or with kinematic ones, which saves pairs that could
    // not move anyway.
    int group = group_static;
    int mask = group_dynamic | group_attached_trigger;
    switch (body.kind) {
        case BodyKind::dynamic:
            group = group_dynamic;
            mask = -1;
            break;
        case BodyKind::kinematic:
            group = group_kinematic;
            mask = group_dynamic | group_trigger | group_attached_trigger;
            break;
        case BodyKind::fixed:
            break;
        case BodyKind::trigger:
            // A trigger that rides on a rigidbody also meets fixed bodies; one that stands still
            // does not, as neither side could move into the other.
            if (body.attachedRigidbody) {
                group = group_attached_trigger;
                mask = -1;
            } else {
                group = group_trigger;
                mask = group_dynamic | group_kinematic | group_attached_trigger;
            }
            break;
    }
    // Mask 0 matches no group, so the body meets nothing but is still in the world and moves under
    // gravity and forces.
    if (body.colliders.empty() || (body.rigidbody && !body.rigidbody->detectCollisions)) mask = 0;
    world.addRigidBody(body.rb.get(), group, mask);
    body.inWorld = true;
    // Adding a body does not clear gravity it was given earlier, so that is zeroed here.
    if (body.rigidbody && !body.rigidbody->useGravity) body.rb->setGravity(btVector3(0, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Structure

void WorldImpl::Resolve() {
    if (structureDirty) {
        structureDirty = false;
        // Every collider goes to the body it belongs to now.
        for (Collider* c : std::vector<Collider*>(colliders)) {
            // The nearest body in this world on the collider's object or above it.
            Rigidbody* r = c->GetGameObject().GetComponentInParent<Rigidbody>(
                [this](Rigidbody& b) { return BodyOf(b) != nullptr; });
            // Such a collider, a wheel for example, just records the body that carries it and adds
            // nothing to the compound.
            if (!c->HasShape()) {
                c->body = r ? r->body : nullptr;
                continue;
            }
            // A solid collider under a rigidbody joins that rigidbody's body. Others keep the body
            // they have if it is of the right kind; a collider whose isTrigger was switched finds
            // a mismatch, stays null here and gets a new body below.
            Body* want = nullptr;
            if (r != nullptr && !c->isTrigger) {
                want = r->body;
            } else if (c->body && c->body->rigidbody == nullptr &&
                       (c->body->kind == BodyKind::trigger) == c->isTrigger) {
                want = c->body;
                if (want->attachedRigidbody != r) {
                    SetAttached(*want, r);
                    // Riding or standing still decides the collision group, which is fixed when
                    // the body is added to the world, so it has to be added again.
                    want->dirty = true;
                }
            }
            if (want == c->body && want != nullptr) continue;
            if (Body* old = c->body) {
                EraseValue(old->colliders, c);
                old->dirty = true;
                c->body = nullptr;
                if (old->rigidbody == nullptr) DeleteBody(old);
            }
            if (want == nullptr) {
                want = CreateBody(c->isTrigger ? BodyKind::trigger : BodyKind::fixed, nullptr,
                                  c->GetGameObject());
                SetAttached(*want, r);
            }
            want->colliders.push_back(c);
            want->dirty = true;
            c->body = want;
        }
        // CreateBody is harmless, but DeleteBody sets the flag again during the loop; without this
        // the next Resolve would repeat the whole pass for nothing.
        structureDirty = false;
    }
    // Comes after all colliders have been placed, so a body that gained or lost several is rebuilt
    // once.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->dirty) Rebuild(*bodies[i]);
    }
    if (jointsDirty) BuildJoints();
}

// Tells whether the shapes built for the body still match its transforms and geometry, by
// comparing with what BuildChildren recorded.
bool WorldImpl::ChildMoved(const Body& body) const {
    for (size_t i = 0; i < body.colliders.size() && i < body.children.size(); ++i) {
        const ChildShape& child = body.children[i];
        const Collider& c = *body.colliders[i];
        // Reparented: the chain of transforms up to the owner no longer holds.
        const Transform* expected = body.ownerTransform;
        // Follows the recorded chain from the owner down; each link must still have the one before
        // it as its parent. This comes first because the pose below is computed along that same
        // chain.
        for (size_t k = child.chain.size(); k-- > 0;) {
            if (child.chain[k]->Parent() != expected) return true;
            expected = child.chain[k];
        }
        if (c.GetShape() != child.built) return true;
        // Scaled by code, itself or through a parent: a static collider is its own body's owner,
        // and a ramp scaled under it must still carry what stands on it.
        if (c.GetTransform().LossyScale() != child.builtScale) return true;
        // With an empty chain the collider sits on the owner itself, and its place depends only on
        // the shape and scale already compared.
        if (!child.chain.empty()) {
            // Moved inside the body by code.
            Vector3 p;
            Quaternion q;
            PoseInOwner(*body.ownerTransform, child.chain, child.built.center, p, q);
            if (Differs(p, child.builtLocalPosition) || Differs(q, child.builtLocalRotation)) {
                return true;
            }
        }
    }
    return false;
}

// Makes the body's shapes, mass and flags anew, but keeps its btRigidBody if there is one, and
// with it the motion it had.
void WorldImpl::Rebuild(Body& body) {
    const bool hadBody = body.rb != nullptr;
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (hadBody) {
        v = body.rb->getLinearVelocity();
        w = body.rb->getAngularVelocity();
    } else if (body.rigidbody) {
        v = ToBt(body.rigidbody->pendingVelocity);
        w = ToBt(body.rigidbody->pendingAngularVelocity);
    }
    // Group and mask are given to Bullet on adding, and BuildChildren destroys shapes the body
    // still points to, so it must be out of the world meanwhile.
    RemoveFromWorld(body);
    if (!body.owner) return;
    Rigidbody* r = body.rigidbody;
    if (r) body.kind = r->isKinematic ? BodyKind::kinematic : BodyKind::dynamic;
    // Mass 0 is Bullet's sign for a body that forces do not move.
    const btScalar mass = body.kind == BodyKind::dynamic ? btScalar(r->mass) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    BuildChildren(body, mass, inertia);

    // A lone shape centred on the centre of mass and not rotated needs no compound around it. A
    // sphere at (0, 1, 0) qualifies with an automatic centre, which is then also (0, 1, 0); with a
    // centre set elsewhere it does not.
    body.direct = body.colliders.size() == 1 &&
                  body.compound->getChildTransform(0) == btTransform::getIdentity();
    btCollisionShape* shape = body.colliders.empty()
                                  ? static_cast<btCollisionShape*>(emptyShape.get())
                              : body.direct ? body.children[0].shape.get()
                                            : body.compound.get();
    if (!hadBody) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        body.rb = std::make_unique<btRigidBody>(info);
        body.rb->setUserPointer(&body);
    } else {
        body.rb->setCollisionShape(shape);
        body.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *body.rb;
    // Set after the mass, since setMassProps changes the static flag itself. Old kind flags are
    // cleared first so that a body changing kind does not keep them.
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
               btCollisionObject::CF_STATIC_OBJECT);
    if (body.kind == BodyKind::kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.kind == BodyKind::fixed) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.kind == BodyKind::trigger) {
        // Detects overlaps, but the solver gives it no push in either direction.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    rb.setCollisionFlags(flags);
    if (body.kind == BodyKind::kinematic || body.kind == BodyKind::trigger) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.kind == BodyKind::dynamic) {
        // Forced because a plain setActivationState does not leave DISABLE_DEACTIVATION, which a
        // body that was kinematic until now still has.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setSleepingThresholds(0.05, 0.05);
    }
    body.depth = DepthOf(*body.ownerTransform);
    body.SetFromOwnerPose(body.ownerTransform->Position(), body.ownerTransform->Rotation(), true);
    if (body.kind == BodyKind::dynamic) {
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    } else {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.goodTransform = rb.getWorldTransform();
    body.goodVelocity = rb.getLinearVelocity();
    body.goodAngularVelocity = rb.getAngularVelocity();
    if (r) {
        body.appliedMass = r->mass;
        // -1 stands for not applied yet, so ApplyRigidbodySettings below sets these again.
        // Detection depends on the new shape's size, so it cannot be carried over.
        body.appliedConstraints = -1;
        body.appliedDetectionMode = -1;
        body.appliedDrag = -1.0f;
        body.appliedAngularDrag = -1.0f;
        body.appliedGravity = r->useGravity;
        body.appliedDetectCollisions = r->detectCollisions;
        // Must precede AddToWorld: Bullet gives a body the world's gravity on adding unless this
        // flag is set.
        rb.setFlags(r->useGravity ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                  : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    }
    AddToWorld(body);
    if (r) ApplyRigidbodySettings(body);
    // Taken out and put back because its depth may have changed. Sorting by depth puts a parent's
    // body before those below it, and the stable sort keeps bodies of equal depth in the order
    // they had.
    EraseValue(dynamicBodies, &body);
    if (body.kind == BodyKind::dynamic || body.kind == BodyKind::kinematic) {
        dynamicBodies.push_back(&body);
        std::stable_sort(dynamicBodies.begin(), dynamicBodies.end(),
                         [](const Body* a, const Body* b) { return a->depth < b->depth; });
    }
    body.dirty = false;
    jointsDirty = true;  // joints on it are made again
}

// Makes one shape per collider and from them the compound, the centre of mass and the inertia
// about it. On return colliders, children and compound children share the same indices. Only the
// diagonal of the inertia is kept, which is the form Bullet takes.
void WorldImpl::BuildChildren(Body& body, btScalar totalMass, btVector3& inertia) {
    for (ChildShape& child : body.children) {
        if (child.shape) child.shape->setUserPointer(nullptr);
    }
    body.compound =
        std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    std::vector<ChildShape> children;
    std::vector<Collider*> kept;
    std::vector<btTransform> locals;
    const bool moving = body.kind == BodyKind::dynamic || body.kind == BodyKind::kinematic;
    for (Collider* c : body.colliders) {
        ChildShape child;
        child.built = c->GetShape();
        const Transform& t = c->GetTransform();
        child.builtScale = t.LossyScale();
        if (!BuildShape(child, child.built, child.builtScale, moving,
                        c->GetGameObject().GetName())) {
            c->body = nullptr;
            c->childIndex = -1;
            continue;
        }
        // Records the transforms from the collider up to, but not including, the owner. ChildMoved
        // later checks this chain.
        for (const Transform* p = &t; p != nullptr && p != body.ownerTransform; p = p->Parent()) {
            child.chain.push_back(const_cast<Transform*>(p));
        }
        PoseInOwner(*body.ownerTransform, child.chain, child.built.center, child.builtLocalPosition,
                    child.builtLocalRotation);
        child.shape->setUserPointer(c);
        locals.push_back(MakeTransform(child.builtLocalPosition, child.builtLocalRotation));
        // Counts only colliders that made a shape, so the index equals the child's index in the
        // compound even after one was dropped.
        c->childIndex = static_cast<int>(kept.size());
        kept.push_back(c);
        children.push_back(std::move(child));
    }
    // Colliders that made no shape are not part of the body.
    body.colliders = kept;
    body.children = std::move(children);
    body.layers.clear();
    for (Collider* c : body.colliders)
        body.layers.push_back(c->GetGameObject().Layer());

    // Mass is shared by volume; the centre of mass is the mass-weighted centre of the shapes.
    std::vector<btScalar> volumes;
    btScalar totalVolume = 0;
    for (const ChildShape& child : body.children) {
        volumes.push_back(ShapeVolume(*child.shape));
        totalVolume += volumes.back();
    }
    btVector3 com(0, 0, 0);
    if (body.rigidbody && !body.rigidbody->automaticCenterOfMass) {
        com = ToBt(body.rigidbody->centerOfMass);
    } else if (totalVolume > 0) {
        // Volumes 1 and 3 with centres at x = 0 and x = 4 give 0 * 0.25 + 4 * 0.75 = 3.
        for (size_t i = 0; i < locals.size(); ++i)
            com += locals[i].getOrigin() * (volumes[i] / totalVolume);
    }
    body.com = ToGlm(com);
    // Written back so that game code can read the result and ApplyRigidbodySettings sees no
    // difference that would cause another rebuild.
    if (body.rigidbody) body.rigidbody->centerOfMass = body.com;

    inertia.setZero();
    for (size_t i = 0; i < body.children.size(); ++i) {
        btTransform local = locals[i];
        // The compound's origin is the centre of mass, which SetFromOwnerPose allows for when it
        // places the body.
        local.setOrigin(local.getOrigin() - com);
        body.compound->addChildShape(local, body.children[i].shape.get());
        // Bodies without mass still need their shapes in the compound; only the inertia is
        // skipped.
        if (totalMass <= 0 || totalVolume <= 0) continue;
        const btScalar m = totalMass * volumes[i] / totalVolume;
        btVector3 own(0, 0, 0);
        body.children[i].shape->calculateLocalInertia(m, own);
        // The diagonal of R I R^T, then the parallel-axis shift.
        const btMatrix3x3& r = local.getBasis();
        const btVector3 d = local.getOrigin();
        for (int a = 0; a < 3; ++a) {
            btScalar rotated = 0;
            for (int k = 0; k < 3; ++k)
                rotated += r[a][k] * r[a][k] * own[k];
            // The shift adds the mass times the squared distance from each axis. For m = 2 and d =
            // (3, 0, 0) that is 0 about x and 18 about y and z.
            inertia[a] += rotated + m * (d.length2() - d[a] * d[a]);
        }
    }
    if (totalMass > 0 && (body.children.empty() || inertia.isZero())) {
        // A body without colliders spins like a ball of half a unit.
        inertia.setValue(totalMass * 0.1, totalMass * 0.1, totalMass * 0.1);
    }
    if (body.rigidbody) {
        Rigidbody& r = *body.rigidbody;
        // The negated comparison also catches NaN. A refused value goes back to the last one that
        // worked, or to 1 if there was none.
        if (!(r.inertiaScale > 0.0f) || !std::isfinite(r.inertiaScale)) {
            Log::Errorf(
                "Rigidbody '{}': inertiaScale must be a positive finite number; {} was "
                "refused",
                r.GetName(), r.inertiaScale);
            r.inertiaScale = body.appliedInertiaScale > 0.0f ? body.appliedInertiaScale : 1.0f;
        }
        body.appliedInertiaScale = r.inertiaScale;
        inertia *= btScalar(r.inertiaScale);
    }
}

// Brings Bullet in line with settings changed by game code, touching only what differs. Where a
// rebuild is needed it marks the body and returns at once, because Rebuild calls this again and
// the remaining settings are applied then.
void WorldImpl::ApplyRigidbodySettings(Body& body) {
    Rigidbody& r = *body.rigidbody;
    btRigidBody& rb = *body.rb;
    const BodyKind wanted = r.isKinematic ? BodyKind::kinematic : BodyKind::dynamic;
    if (wanted != body.kind) {
        body.dirty = true;
        return;
    }
    if (r.inertiaScale != body.appliedInertiaScale) {
        body.dirty = true;  // rebuilt with the new inertia
        return;
    }
    // A centre of mass moves the origin of every child shape, hence the rebuild.
    if (!r.automaticCenterOfMass && r.centerOfMass != body.com) {
        if (IsFinite(r.centerOfMass)) {
            body.dirty = true;
            return;
        }
        Log::Errorf("Rigidbody '{}': a non-finite centre of mass was refused", r.GetName());
        r.centerOfMass = body.com;
    }
    if (r.detectCollisions != body.appliedDetectCollisions) {
        body.dirty = true;  // made again with the new collision mask
        return;
    }
    if (r.mass != body.appliedMass) {
        if (const char* fault = Rigidbody::MassFault(r.mass)) {
            Log::Errorf("Rigidbody '{}': mass {}; {} was refused", r.GetName(), fault, r.mass);
            r.mass = body.appliedMass;
        } else if (body.kind == BodyKind::dynamic) {
            // Inertia grows in proportion to mass, so the present one is recovered from its
            // inverse and scaled: going from mass 2 to 6 turns 0.5 into 1.5. An inverse of 0 marks
            // an axis that does not turn and stays 0.
            const btVector3 invInertia = rb.getInvInertiaDiagLocal();
            btVector3 inertia(invInertia.x() > 0 ? 1 / invInertia.x() : 0,
                              invInertia.y() > 0 ? 1 / invInertia.y() : 0,
                              invInertia.z() > 0 ? 1 / invInertia.z() : 0);
            inertia *= btScalar(r.mass / body.appliedMass);
            rb.setMassProps(r.mass, inertia);
            // Bullet caches the inverse inertia in world axes; without this it would keep using
            // the old one until the body's transform is next updated.
            rb.updateInertiaTensor();
            body.appliedMass = r.mass;
        } else {
            // Bullet's mass stays 0 for a kinematic body. The new value takes effect when Rebuild
            // makes it dynamic.
            body.appliedMass = r.mass;
        }
    }
    if (r.drag != body.appliedDrag || r.angularDrag != body.appliedAngularDrag) {
        rb.setDamping(DampingFromDrag(r.drag, lastDt), DampingFromDrag(r.angularDrag, lastDt));
        body.appliedDrag = r.drag;
        body.appliedAngularDrag = r.angularDrag;
    }
    if (r.useGravity != body.appliedGravity) {
        // The flag keeps Bullet from giving the body the world's gravity later on; the call after
        // it changes the gravity in use now.
        rb.setFlags(r.useGravity ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                 : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        rb.setGravity(r.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        body.appliedGravity = r.useGravity;
        // A body asleep in the air would otherwise not begin to fall.
        rb.activate(true);
    }
    if (static_cast<int>(r.collisionDetectionMode) != body.appliedDetectionMode) {
        SetContinuous(rb, r.collisionDetectionMode == CollisionDetectionMode::continuous);
        body.appliedDetectionMode = static_cast<int>(r.collisionDetectionMode);
    }
    if (static_cast<int>(r.constraints) != body.appliedConstraints) {
        const auto has = [&](RigidbodyConstraints f) {
            // Yields the factor Bullet multiplies motion by, so a frozen axis gives 0 and a free
            // one 1: freezing only position y makes the linear factor (1, 0, 1).
            return HasConstraint(r.constraints, f) ? 0 : 1;
        };
        rb.setLinearFactor(btVector3(has(RigidbodyConstraints::freeze_position_x),
                                     has(RigidbodyConstraints::freeze_position_y),
                                     has(RigidbodyConstraints::freeze_position_z)));
        rb.setAngularFactor(btVector3(has(RigidbodyConstraints::freeze_rotation_x),
                                      has(RigidbodyConstraints::freeze_rotation_y),
                                      has(RigidbodyConstraints::freeze_rotation_z)));
        body.appliedConstraints = static_cast<int>(r.constraints);
        // Lets a sleeping body respond to an axis that has just been freed.
        rb.activate(true);
    }
}

}  // namespace engine::physics_detail
