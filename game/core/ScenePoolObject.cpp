/*
 * Lets a scene object wait inactive for reuse. Push offers it to the ScenePoolManager, whose pool
 * answers with OnPush when it takes the object or FailedPush when it is full; Create switches it
 * on again when it is handed out.
 */
#include "game/core/ScenePoolObject.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/ScenePoolManager.h"

namespace game {

void ScenePoolObject::Awake() {
    myTransform.Reset(&GetTransform());
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void ScenePoolObject::SetTransform(const engine::Vector3& position,
                                   const engine::Quaternion& rotation) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

void ScenePoolObject::Create() {
    GetGameObject().SetActive(true);
}

void ScenePoolObject::OnPush() {
    GetGameObject().SetActive(false);
}

void ScenePoolObject::Push() {
    // With no engine running there is no manager, and the object stays as it is.
    if (ScenePoolManager* pool = ScenePoolManager::instance()) pool->Push(Group(), this);
}

void ScenePoolObject::FailedPush() {
    engine::Log::Error("Failed push!");
    engine::Object::Destroy(&GetGameObject());
}

WRECKWAY_REGISTER_COMPONENT(ScenePoolObject)

}  // namespace game
