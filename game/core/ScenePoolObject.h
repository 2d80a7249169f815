#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "game/core/PoolManager.h"

namespace game {

// The base of every poolable effect. Its group is its object's name, so every clone of one
// template shares a group. Pooled effects survive scene loads: they live for the whole process.
class ScenePoolObject : public engine::Behaviour, public IPoolObject<std::string> {
public:
    std::string Group() const override { return GetGameObject().GetName(); }
    // Subclasses call this first.
    void Awake() override;
    // World position, then world rotation.
    virtual void SetTransform(const engine::Vector3& position, const engine::Quaternion& rotation);
    void Create() override;
    void OnPush() override;
    // Back to the pool, or destroyed when the pool is full.
    virtual void Push();
    void FailedPush() override;

    engine::Transform* MyTransform() const { return myTransform.Get(); }

protected:
    engine::Ref<engine::Transform> myTransform;
};

}  // namespace game
