/*
 * Reads whether the first touch was just released and empties a transform of its direct children,
 * keeping no state between calls.
 */
#include "game/core/IronfinchExtensions.h"

#include "engine/input/Input.h"

namespace game {

bool IronfinchExtensions::GetTouchUp() {
    // Only touch 0 counts: a second finger lifting while it stays down gives false.
    if (engine::Input::TouchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::ended || phase == engine::TouchPhase::canceled;
}

void IronfinchExtensions::DestroyAllChildren(engine::Transform& t) {
    // Collected first: immediate destruction would change the list under us.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : t.Children())
        children.emplace_back(&child->GetGameObject());
    for (auto& child : children)
        engine::Object::Destroy(child.Get());
}

}  // namespace game
