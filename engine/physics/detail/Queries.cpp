/*
 * Answers ray and overlap queries by running Bullet's tests with callbacks that translate its
 * objects back into colliders. Filtering has two stages: needsCollision drops whole objects before
 * the costly shape test, then addSingleResult judges the collider that was hit. Both entry points
 * call Resolve before they touch the Bullet world. Rays come back nearest first, overlaps in the
 * order of the world's collider list.
 */
#include "engine/physics/detail/Queries.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"

namespace engine::physics_detail {
namespace {

// The null test comes first because the lookup from a Bullet object may yield no collider.
bool Accepts(const Collider* c, const QueryFilter& filter) {
    return c != nullptr && (filter.hitTriggers || !c->isTrigger) &&
           LayerIsInMask(c->GetGameObject().Layer(), filter.layerMask);
}

// Whether any of a body's colliders could be reported, so bodies that cannot skip the shape test.
bool AcceptsAny(const Body& body, const QueryFilter& filter) {
    for (const Collider* c : body.colliders) {
        if (Accepts(c, filter)) return true;
    }
    return false;
}

// Collects hits per collider; with a compound the child index arrives as the "triangle" index
// of the local shape info.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // Held by reference, so the filter must outlive the collector.
    const QueryFilter& filter;
    bool all;
    std::vector<RayHit> hits;

    RayCollector(const QueryFilter& f, bool collectAll) : filter(f), all(collectAll) {}

    // Replaces Bullet's own group and mask test: layers are judged per collider in Accepts, since
    // one body may carry colliders on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != filter.exclude && proxy->m_collisionFilterMask != 0 &&
               WorldImpl::BodyOfObject(object) != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::ColliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged keeps a rejected collider from shortening the ray and
        // hiding what lies behind it.
        if (!Accepts(c, filter)) return m_closestHitFraction;
        btVector3 normal = r.m_hitNormalLocal;
        if (!normalInWorldSpace)
            normal = r.m_collisionObject->getWorldTransform().getBasis() * normal;
        // A collider can be hit more than once, and its nearest hit wins: after 0.6, a hit at 0.4
        // replaces it and a later one at 0.5 is dropped.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [c](const RayHit& h) { return h.collider == c; });
        if (same == hits.end()) {
            // The point is a placeholder that CastRay fills in once the fractions are final.
            hits.push_back({c, {0, 0, 0}, normal.normalized(), r.m_hitFraction});
        } else if (r.m_hitFraction < same->fraction) {
            same->fraction = r.m_hitFraction;
            same->normal = normal.normalized();
        } else {
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        if (!all) {
            // Keep only the nearest; later hits farther than it are pruned by the fraction.
            const RayHit nearest = *std::min_element(
                hits.begin(), hits.end(),
                [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
            hits.assign(1, nearest);
            m_closestHitFraction = nearest.fraction;
        }
        // When all hits are wanted the fraction is still its initial 1, so Bullet goes on
        // reporting farther colliders.
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* query;
    // A set, because one collider can produce several contact points.
    std::unordered_set<Collider*> found;

    OverlapCollector(const QueryFilter& f, const btCollisionObject* q) : filter(f), query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = WorldImpl::BodyOfObject(object);
        return object != filter.exclude && proxy->m_collisionFilterMask != 0 && body != nullptr &&
               AcceptsAny(*body, filter);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are near but still apart; a distance of exactly zero
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        // The query may arrive as either of the two objects, and the child index has to come from
        // the other one.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        Collider* c = firstIsQuery ? WorldImpl::ColliderOf(w1->getCollisionObject(), i1)
                                   : WorldImpl::ColliderOf(w0->getCollisionObject(), i0);
        if (Accepts(c, filter)) found.insert(c);
        return 0;
    }
};

}  // namespace

std::vector<RayHit> CastRay(WorldImpl& world, const btVector3& from, const btVector3& to,
                            const QueryFilter& filter, bool all) {
    world.Resolve();
    RayCollector collector(filter, all);
    world.world.rayTest(from, to, collector);
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    // The fraction runs along the whole segment: 0.25 on an 8 m ray lies 2 m from its start.
    for (RayHit& h : collector.hits)
        h.point = from.lerp(to, h.fraction);
    return collector.hits;
}

std::vector<Collider*> Overlap(WorldImpl& world, btCollisionShape& shape, const btTransform& pose,
                               const QueryFilter& filter) {
    world.Resolve();
    // A temporary object that is never added to the world; the shape is borrowed for the call.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCollector collector(filter, &query);
    world.world.contactTest(&query, collector);
    if (collector.found.empty()) return {};
    std::vector<Collider*> out;
    // Walking the world's list rather than the set keeps the result order independent of pointer
    // hashing.
    for (Collider* c : world.colliders) {
        if (collector.found.count(c)) out.push_back(c);
    }
    return out;
}

}  // namespace engine::physics_detail
