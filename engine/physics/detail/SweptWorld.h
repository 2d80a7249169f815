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

    bool IsPredictive(const btPersistentManifold* m) const {
        return !predictive.empty() && predictive.count(m) > 0;
    }

protected:
    std::unordered_set<const btPersistentManifold*> predictive;  // this step's
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
