#include "engine/physics/detail/SweptWorld.h"

namespace engine::physics_detail {
namespace {

// The first thing the moving body's shape meets that it would push against.
struct FirstTouch : btCollisionWorld::ClosestConvexResultCallback {
    btCollisionObject* me;
    btDispatcher* dispatcher;
    btOverlappingPairCache* pairs;
    const SweptWorld& world;
    int childIndex = -1;

    FirstTouch(btCollisionObject* me, const btVector3& from, const btVector3& to,
               btDispatcher* dispatcher, btOverlappingPairCache* pairs, const SweptWorld& world)
        : ClosestConvexResultCallback(from, to),
          me(me),
          dispatcher(dispatcher),
          pairs(pairs),
          world(world) {
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        if (!dispatcher->needsCollision(me, other) || !dispatcher->needsResponse(me, other)) {
            return false;
        }
        // Already touching: the ordinary contact holds it.
        if (btBroadphasePair* pair = pairs->findPair(me->getBroadphaseHandle(), proxy)) {
            if (pair->m_algorithm != nullptr) {
                btManifoldArray manifolds;
                pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) {
                    if (manifolds[i]->getNumContacts() > 0) return false;
                }
            }
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == me) return 1;
        // Moving away from the surface: nothing to stop.
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        if (normal.dot(motion) >= 0) return 1;
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (world.mayTouch && !world.mayTouch(me, -1, result.m_hitCollisionObject, child)) return 1;
        childIndex = child;
        result.m_hitNormalLocal = normal;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
};

// A ray's hit on one object, with the part of a compound or mesh it struck.
struct SurfaceHit : btCollisionWorld::ClosestRayResultCallback {
    int child = -1;
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// The points of the body's surface nearest the surface it meets, found as the shape's support
// points in directions tilted from straight down into that surface: a face turned to it gives its
// corners, a capsule lying along it both ends.
template <class Add>
void AddFacePoints(const btRigidBody& body, const btCollisionObject& other, const btTransform& now,
                   const btVector3& travel, const btVector3& motion, const btVector3& normal,
                   const btVector3& first, Add&& add) {
    const auto* shape = static_cast<const btConvexShape*>(body.getCollisionShape());
    btTransform at = now;
    at.setOrigin(now.getOrigin() + travel);
    btVector3 t1, t2;
    btPlaneSpace1(normal, t1, t2);
    // Deeper than the rest of the step's approach, a point does not reach the surface in it.
    const btScalar reach = btMax(btScalar(0), -(motion - travel).dot(normal)) + btScalar(0.01);
    btVector3 found[4];
    int count = 0;
    for (const btVector3& tilt : {t1, -t1, t2, -t2}) {
        const btVector3 direction = at.getBasis().transpose() * (tilt - normal);
        const btVector3 p = at * shape->localGetSupportingVertex(direction);
        const btScalar height = (p - first).dot(normal);
        if (height > reach || (p - first).length2() < btScalar(1e-4)) continue;
        bool known = false;
        for (int i = 0; i < count; ++i)
            known = known || (p - found[i]).length2() < btScalar(1e-4);
        if (known) continue;
        found[count++] = p;
        // The other surface must be there under the point too: not past an edge of it.
        const btVector3 from = p + normal * (height + btScalar(0.05));
        const btVector3 to = p - normal * (reach + btScalar(0.05));
        SurfaceHit hit(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to),
                                        const_cast<btCollisionObject*>(&other),
                                        other.getCollisionShape(), other.getWorldTransform(), hit);
        if (!hit.hasHit() || hit.m_hitNormalWorld.dot(motion) >= 0) continue;
        add(hit.m_hitPointWorld, hit.m_hitNormalWorld.normalized(), hit.child);
    }
}

}  // namespace

void SweptWorld::addRigidBody(btRigidBody* body) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (m_nonStaticRigidBodies.size() > before) moving.insert(body);
}

void SweptWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (m_nonStaticRigidBodies.size() > before) moving.insert(body);
}

void SweptWorld::removeRigidBody(btRigidBody* body) {
    if (moving.erase(body) > 0) {
        for (int i = m_nonStaticRigidBodies.size(); i-- > 0;) {
            ++removalVisits;
            if (m_nonStaticRigidBodies[i] == body) {
                m_nonStaticRigidBodies.removeAtIndex(i);
                break;
            }
        }
    }
    btCollisionWorld::removeCollisionObject(body);
}

void SweptWorld::HoldSpins() {
    if (maxSpin == nullptr) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btScalar limit = maxSpin(body);
        const btScalar spin = body->getAngularVelocity().length();
        if (limit >= 0 && spin > limit) {
            body->setAngularVelocity(body->getAngularVelocity() * (limit / spin));
        }
    }
}

void SweptWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (split) HoldSpins();
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
}

void SweptWorld::integrateTransforms(btScalar timeStep) {
    if (!split) HoldSpins();
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void SweptWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    predictive.clear();
    if (!getDispatchInfo().m_useContinuous) return;
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        if (body->getCcdSquareMotionThreshold() <= 0) continue;
        if (!body->getCollisionShape()->isConvex() || body->getBroadphaseHandle() == nullptr) {
            continue;
        }
        body->predictIntegratedTransform(timeStep, predicted);
        const btTransform& now = body->getWorldTransform();
        const btVector3 motion = predicted.getOrigin() - now.getOrigin();
        if (motion.length2() <= body->getCcdSquareMotionThreshold()) continue;
        // The shape is swept without turning: over one step a limb turns a few degrees at most.
        btTransform to = now;
        to.setOrigin(predicted.getOrigin());
        FirstTouch touch(body, now.getOrigin(), to.getOrigin(), getDispatcher(),
                         getBroadphase()->getOverlappingPairCache(), *this);
        convexSweepTest(static_cast<const btConvexShape*>(body->getCollisionShape()), now, to,
                        touch, 0);
        if (!touch.hasHit() || !(touch.m_closestHitFraction < 1)) continue;

        // Where the shapes meet: the first point of the body to touch, then the other points of
        // its face or ends that would also reach the surface within the step, so a limb landing
        // flat lands on its whole underside instead of pivoting about one corner.
        const btVector3 travel = motion * touch.m_closestHitFraction;
        const btVector3 normal = touch.m_hitNormalWorld;  // out of the other object
        const btCollisionObject* other = touch.m_hitCollisionObject;
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, other);
        m_predictiveManifolds.push_back(manifold);
        predictive.insert(manifold);
        const btScalar friction = combinedFriction
                                      ? combinedFriction(body, -1, other, touch.childIndex)
                                      : body->getFriction() * other->getFriction();
        const auto add = [&](const btVector3& onOther, const btVector3& n, int child) {
            const btVector3 onBody = onOther - travel;
            const btScalar distance = btMax(btScalar(0), (onBody - onOther).dot(n));
            btManifoldPoint point(now.invXform(onBody),
                                  other->getWorldTransform().invXform(onOther), n, distance);
            point.m_index1 = child;
            const int index = manifold->addManifoldPoint(point, true);
            btManifoldPoint& added = manifold->getContactPoint(index);
            added.m_positionWorldOnA = onBody;
            added.m_positionWorldOnB = onOther;
            added.m_combinedRestitution = 0;
            added.m_combinedFriction = friction;
        };
        add(touch.m_hitPointWorld, normal, touch.childIndex);
        AddFacePoints(*body, *other, now, travel, motion, normal, touch.m_hitPointWorld, add);
    }
}

}  // namespace engine::physics_detail
