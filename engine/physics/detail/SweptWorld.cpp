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

}  // namespace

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

        // Where the shapes meet, and the same material point of the body where it is now.
        const btVector3 travel = motion * touch.m_closestHitFraction;
        const btVector3 onOther = touch.m_hitPointWorld;
        const btVector3 onBody = onOther - travel;
        const btVector3 normal = touch.m_hitNormalWorld;  // out of the other object
        const btScalar distance = btMax(btScalar(0), -travel.dot(normal));
        const btCollisionObject* other = touch.m_hitCollisionObject;
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, other);
        m_predictiveManifolds.push_back(manifold);
        predictive.insert(manifold);
        btManifoldPoint point(now.invXform(onBody), other->getWorldTransform().invXform(onOther),
                              normal, distance);
        point.m_index1 = touch.childIndex;
        const int index = manifold->addManifoldPoint(point, true);
        btManifoldPoint& added = manifold->getContactPoint(index);
        added.m_positionWorldOnA = onBody;
        added.m_positionWorldOnB = onOther;
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = combinedFriction
                                       ? combinedFriction(body, -1, other, touch.childIndex)
                                       : body->getFriction() * other->getFriction();
    }
}

}  // namespace engine::physics_detail
