#pragma once

// The Bullet side of the 3D world. Internal to engine/physics: nothing outside it includes this.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ImplicitDrive.h"
#include "engine/physics/detail/SweptWorld.h"

namespace engine {
class GameObject;
class Transform;
class Joint;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace engine::physics_detail {

struct WorldImpl;

// An unordered pair of colliders, by instance id (smaller first).
struct PairKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    PairKey(std::uint64_t a, std::uint64_t b) : low(a < b ? a : b), high(a < b ? b : a) {}
    auto operator<=>(const PairKey&) const = default;
};

enum class BodyKind { dynamic, kinematic, fixed, trigger };

// Broadphase groups: which kinds of bodies can meet at all.
enum BodyGroup : int {
    group_dynamic = 1,
    group_kinematic = 2,
    group_static = 4,
    group_trigger = 8,            // a trigger without a body above it
    group_attached_trigger = 16,  // a trigger that moves with a body
};

// Geometry owned by one compound child.
struct ChildShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    ColliderShape built;  // what it was made from, to notice edits
    Vector3 builtScale{1.0f};
    Vector3 builtLocalPosition{0.0f};
    Quaternion builtLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Transform*> chain;  // the collider's transform up to (not including) the owner's
};

// One Bullet body: a Rigidbody with its compound of colliders, or one static or trigger collider.
struct Body {
    WorldImpl* world = nullptr;
    BodyKind kind = BodyKind::fixed;
    Rigidbody* rigidbody = nullptr;
    Rigidbody* attachedRigidbody = nullptr;  // the body a trigger moves with
    Ref<GameObject> owner;                   // the object whose pose is the body's frame
    Transform* ownerTransform = nullptr;
    std::vector<Collider*> colliders;  // compound children, in child order
    std::vector<ChildShape> children;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    Vector3 com{0.0f};  // centre of mass in the owner's (unscaled) frame
    bool inWorld = false;
    bool dirty = true;
    int depth = 0;  // of the owner in its tree: parents are written back first
    // Where the body was put in the world's list of bodies; removals only move it nearer the
    // front, so its search starts here.
    size_t slot = 0;

    // Pose of the owner as physics last read or wrote it.
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The last state that was finite, restored when a step goes bad.
    btTransform goodTransform = btTransform::getIdentity();
    btVector3 goodVelocity{0, 0, 0};
    btVector3 goodAngularVelocity{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
    // The pose before the last step and the pose it reached, for interpolation.
    Vector3 previousPosition{0.0f};
    Quaternion previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 steppedPosition{0.0f};
    Quaternion steppedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool interpolating = false;
    // A MovePosition / MoveRotation waiting for the next step.
    bool hasMove = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Rigidbody settings as last given to Bullet.
    float appliedMass = -1.0f;
    float appliedInertiaScale = 1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    bool appliedGravity = true;
    bool appliedDetectCollisions = true;
    int appliedConstraints = -1;
    int appliedDetectionMode = -1;
    std::vector<int> layers;  // collider layers at build time (by child)

    // A lone collider at the body's frame is given to Bullet as it is, without a compound.
    bool direct = false;

    btTransform OwnerPose() const;
    btTransform ChildTransform(int index) const {
        return direct ? btTransform::getIdentity() : compound->getChildTransform(index);
    }
    void SetFromOwnerPose(const Vector3& p, const Quaternion& q, bool teleport);
};

// A joint's constraints and its rest definition, kept in the bodies' object frames so a rebuild
// (a body's centre of mass moved) keeps the rest pose.
struct JointState {
    Joint* joint = nullptr;
    Body* a = nullptr;
    Body* b = nullptr;         // null: the world
    Ref<Rigidbody> connected;  // what b was made for
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<std::unique_ptr<btJointFeedback>> feedback;
    bool built = false;
    bool defined = false;
    Quaternion frameRotationA{1.0f, 0.0f, 0.0f, 0.0f};  // joint frame in A's object frame
    Quaternion frameRotationB{1.0f, 0.0f, 0.0f, 0.0f};  // in B's object frame (or world)
    Vector3 lastForce{0.0f};
    Vector3 lastTorque{0.0f};
    btVector3 anchorInA{0, 0, 0};  // the anchor in A's centre-of-mass frame
    bool warned = false;
    // The joint's settings the constraints were made from; a change makes them again.
    Vector3 usedAnchor{0.0f};
    Vector3 usedAxis{0.0f};
    Vector3 usedConnectedAnchor{0.0f};
    bool usedAutoConfigure = true;
    bool usedCollision = false;
    void Destroy(btDiscreteDynamicsWorld& world);
};

// Given to a joint to make its constraints.
struct JointBuild {
    WorldImpl& world;
    JointState& state;
    btRigidBody& rbA;
    btRigidBody& rbB;
    // The joint frame (X = axis, Y = secondary axis) at the anchors, in each body's
    // centre-of-mass frame.
    btTransform frameA;
    btTransform frameB;
    btScalar dt;
    int iterations;  // solver passes for the joint's rows
    // Adds a constraint to the world; the first one carries the break check.
    void Add(std::unique_ptr<btTypedConstraint> constraint);
};

struct ContactRecord {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    long seen = 0;                   // the step that last found the pair touching
    int substep = 0;                 // and the substep within it
    int firstSubstep = 0;            // the substep the pair was first found in this step
    bool fresh = true;               // found for the first time this step
    Vector3 relativeVelocity{0.0f};  // of b relative to a
    Vector3 impulseOnA{0.0f};
    std::vector<ContactPoint> pointsOnA;  // normals pointing towards a
};

// The behaviours that hear a collider's contacts: those on its object and on its body's object,
// physics components left out. Kept until either object's components change.
struct ReceiverCache {
    std::vector<Ref<Behaviour>> behaviours;
    const void* key[4] = {nullptr, nullptr, nullptr, nullptr};
};

// Bodies of single colliders meet without a compound, so the collider filter that runs for
// compound children runs here for them.
struct FilteringDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration configuration;
    FilteringDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    DriveSolver solver;
    SweptWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // Settings.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 6;
    int solverVelocityIterations = 1;
    float bounceThreshold = 2.0f;
    float defaultContactOffset = 0.01f;
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> layerMasks;
    // Pairs of colliders that do not collide, kept on the colliders themselves (ignoredWith), so
    // a lookup reads two short lists of the pair instead of one table of every such pair.
    int ignoredPairCount = 0;

    // Members.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<Joint*> joints;
    std::vector<WheelCollider*> wheels;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<Body*> dynamicBodies;  // in write-back order
    bool structureDirty = false;       // colliders may belong to other bodies
    bool jointsDirty = false;          // some joint waits for its constraints
    int ridingTriggers = 0;            // bodies without a rigidbody that move with one
    // List elements looked at by removals from the member lists above: a whole scene leaving
    // looks at each member a few times, not at every member once per leaver.
    long membershipVisits = 0;
    long steps = 0;
    float lastDt = 0.02f;

    // Touching pairs, kept from step to step. Ordered by the pair's ids (the order the colliders
    // were made in): contact hooks are called in that order, the same on every run and machine.
    using ContactMap = std::map<PairKey, ContactRecord>;
    ContactMap contacts;

    // Membership.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& r);
    void RemoveRigidbody(Rigidbody& r);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    // Brings bodies and joints in line with the components before a step or query.
    void Resolve();
    Body* BodyOf(const Rigidbody& r) const;

    // Filters.
    bool LayersCollide(int a, int b) const;
    bool PairIgnored(const Collider& a, const Collider& b) const;
    // False while every layer meets every layer and no pair is ignored: nothing to filter.
    bool FiltersActive() const { return filtersActive || ignoredPairCount > 0; }
    bool filtersActive = false;
    bool CollidersMayTouch(const Collider& a, const Collider& b) const;
    void SetIgnored(Collider& a, Collider& b, bool ignore);
    void DropContactsOf(Body& body);
    void DropAllContacts();
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static Body* BodyOfObject(const btCollisionObject* object);
    float ContactOffsetOf(const Collider& c) const;
    static bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b);
    static bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int p0,
                                 int i0, const btCollisionObjectWrapper* w1, int p1, int i1);
    // The shape of a body without colliders (a bare point mass for joints).
    std::unique_ptr<btEmptyShape> emptyShape = std::make_unique<btEmptyShape>();

    // With no body left in it, the world's broadphase and solver go back to their first state
    // (proxy numbers, tree, the solver's seed): what came and went before leaves no trace on the
    // order in which the next bodies' pairs are found and solved.
    void ResetIfEmpty();

    // The step.
    void Step(float dt);
    // fraction: how far the frame is into the next step (0..1).
    void Interpolate(float fraction);
    // Puts interpolated bodies back on the pose of their last step.
    void RestoreSteppedPoses();

    void Rebuild(Body& body);
    void BuildChildren(Body& body, btScalar totalMass, btVector3& inertia);
    void RemoveFromWorld(Body& body);
    void AddToWorld(Body& body);
    Body* CreateBody(BodyKind kind, Rigidbody* rigidbody, GameObject& owner);
    void DeleteBody(Body* body);
    // The rigidbody a trigger body moves with (null: none), kept counted.
    void SetAttached(Body& body, Rigidbody* r);
    void ReleaseJointsOn(Body& body);
    void BuildJoints();
    void DefineRest(Joint& joint, JointState& state, Body& a, Body* b);
    void PollJointSettings();
    void CheckColliders(Body& body);
    void Deliver(const ContactRecord& record, int phase);
    bool ChildMoved(const Body& body) const;
    void ApplyRigidbodySettings(Body& body);
    void SyncFromTransforms();
    void WriteToTransforms();
    void GuardNonFinite();
    void UpdateJointsBeforeStep(float dt);
    void CheckJointBreaks(std::vector<std::pair<Ref<Joint>, float>>& broken, int substeps);
    // The substeps the awake bodies ask of this step.
    int Substeps(float dt) const;
    void CollectContacts(int substep);
    void DeliverEvents(std::vector<std::pair<Ref<Joint>, float>>& broken);
    static const std::vector<Ref<Behaviour>>& ReceiversOf(const Collider& c);
};

// Where a compound child sits in its owner's unscaled frame, composed from the local transforms
// between them so that it carries no world-space rounding far from the origin.
void PoseInOwner(const Transform& owner, const std::vector<Transform*>& chain,
                 const Vector3& center, Vector3& position, Quaternion& rotation);
// Whether two poses differ by more than float rounding.
bool Differs(const Vector3& a, const Vector3& b);
bool Differs(const Quaternion& a, const Quaternion& b);

// The world a component belongs to, if its engine has one.
WorldImpl* FindWorld();
WorldImpl& GetWorld();

}  // namespace engine::physics_detail
