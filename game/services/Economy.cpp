#include "game/services/Economy.h"

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "game/services/PrefKeys.h"

namespace game {
namespace {
engine::Ref<Economy> current;
}  // namespace

Economy* Economy::instance() {
    if (Economy* living = current.Get()) return living;
    engine::GameObject* object = engine::GameObject::Create("Economy");
    current.Reset(object->AddComponent<Economy>());
    engine::SceneManager::DontDestroyOnLoad(*object);
    return current.Get();
}

std::int32_t Economy::money() {
    if (_money == -1) _money = engine::Preferences::GetInt(PrefKeys::money, defaultMoneyAmount);
    return _money;
}

void Economy::money(std::int32_t value) {
    _money = value;
    engine::Preferences::SetInt(PrefKeys::money, value);
    engine::Preferences::Save();
}

void Economy::AddMoney(std::int32_t amount) {
    money(money() + amount);
}

std::string Economy::GetMoneyFormated() {
    return fmt::format("{} $", money());
}

WRECKWAY_REGISTER_COMPONENT(Economy)

}  // namespace game
