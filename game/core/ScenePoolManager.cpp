/*
 * Puts one pool of idle scene objects behind a service, forwarding each call to a PoolManager.
 * Awake builds that pool, and Pool() builds it for a call that comes earlier.
 */
#include "game/core/ScenePoolManager.h"

namespace game {

void ScenePoolManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("maxInstanceCount", &ScenePoolManager::maxInstanceCount);
}

void ScenePoolManager::Awake() {
    SinglentonBehaviour::Awake();
    // The limit is copied into the pool here, so later changes to maxInstanceCount don't reach it.
    // With 32, pushes are refused once 31 names are listed, even for a listed name.
    poolManager = std::make_unique<PoolManager<std::string, ScenePoolObject>>(maxInstanceCount);
}

PoolManager<std::string, ScenePoolObject>& ScenePoolManager::Pool() {
    if (!poolManager) {
        poolManager = std::make_unique<PoolManager<std::string, ScenePoolObject>>(maxInstanceCount);
    }
    return *poolManager;
}

bool ScenePoolManager::CanPush() {
    return Pool().CanPush();
}

void ScenePoolManager::Push(const std::string& groupKey, ScenePoolObject* poolObject) {
    Pool().Push(groupKey, poolObject);
}

ScenePoolObject* ScenePoolManager::Pop(const std::string& groupKey) {
    return Pool().Pop<ScenePoolObject>(groupKey);
}

bool ScenePoolManager::Contains(const std::string& groupKey) {
    return Pool().Contains(groupKey);
}

void ScenePoolManager::Clear() {
    Pool().Clear();
}

WRECKWAY_REGISTER_COMPONENT(ScenePoolManager)

}  // namespace game
