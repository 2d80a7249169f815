#pragma once

// Bullet's dynamics world with contacts ahead of fast bodies made from their own shapes.
// Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <unordered_set>

namespace engine::physics_detail {

// Bullet's own continuous collision sweeps a small sphere from a body's centre and puts the
// contact there, so a long limb landing end first is stopped only once its centre is near the
// ground, half its length deep. Here the body's own shape is swept along the step's motion and
// the contact is made where that shape first touches, at the touching point: the solver lets the
// body close the gap and no further, and the touch turns the body as a real one would.
class SweptWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The friction of a predicted contact (the combine rule of ordinary contacts).
    btScalar (*combinedFriction)(const btCollisionObject* a, int childA, const btCollisionObject* b,
                                 int childB) = nullptr;
    // Whether two colliders may touch at all (their layers and ignored pairs); a compound's
    // children are filtered one by one, as ordinary contacts are.
    bool (*mayTouch)(const btCollisionObject* a, int childA, const btCollisionObject* b,
                     int childB) = nullptr;

    // The fastest a body may turn (radians per second; negative: no limit).
    btScalar (*maxSpin)(const btRigidBody* body) = nullptr;

    bool IsPredictive(const btPersistentManifold* m) const {
        return !predictive.empty() && predictive.count(m) > 0;
    }

    // Bullet's step of `substeps` steps of h each, with `after`(k) called after each: the bodies
    // moved by code take their velocity from the whole step, and gravity and the forces added
    // by code act on every substep, as in Bullet's own fixed substeps (whose count, taken from
    // an accumulated time, may come out one short).
    template <class After>
    void StepInSubsteps(btScalar h, int substeps, After&& after) {
        m_fixedTimeStep = 0;
        m_localTime = h;
        saveKinematicState(h * btScalar(substeps));
        applyGravity();
        split = substeps > 1;
        for (int k = 0; k < substeps; ++k) {
            internalSingleStepSimulation(h);
            synchronizeMotionStates();
            after(k);
        }
        clearForces();
    }

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    // As Bullet's own (the last moving body takes the leaver's place), with the leaver found by
    // a search from the end of the list, where a scene's last bodies are, and none for a body
    // that is not in it.
    void removeRigidBody(btRigidBody* body) override;
    long removalVisits = 0;  // elements of the moving bodies' list looked at by removals

protected:
    std::unordered_set<const btPersistentManifold*> predictive;  // this step's
    std::unordered_set<const btRigidBody*> moving;               // in m_nonStaticRigidBodies
    void createPredictiveContacts(btScalar timeStep) override;
    // A body's turn is held to its limit. In a step cut into substeps it is held before the
    // solver meets the bodies: cut back after the solve, the turn moves the points the contacts
    // and joints have just held, driving a spinning limb that has landed into the ground and
    // its joints past their stops. A whole step holds it after the solve, before the bodies
    // move, so no step turns a body further than its limit.
    bool split = false;  // the step is being taken in substeps
    void HoldSpins();
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
