#include "game/services/Economy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

std::int32_t Economy::StoredBalance() {
    const int stored = engine::Preferences::GetInt(PrefKeys::money, defaultMoneyAmount);
    if (stored >= 0) return stored;
    engine::Preferences::MarkDamaged(
        PrefKeys::money, fmt::format("is a negative balance ({}) and counts as 0", stored));
    return 0;
}

std::int32_t Economy::CheckedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        sum = b < 0 ? std::numeric_limits<std::int64_t>::min()
                    : std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Economy::money() {
    if (_money == -1) _money = StoredBalance();
    return _money;
}

void Economy::money(std::int32_t value) {
    _money = std::max<std::int32_t>(value, 0);
    engine::Preferences::SetInt(PrefKeys::money, _money);
    engine::Preferences::Save();
}

void Economy::AddMoney(std::int64_t amount) {
    // Run on the balance as the file holds it under the data folder's lock, and again on a later
    // save if this one does not land: a payment or a charge is never lost to another process.
    engine::Preferences::Update([amount] {
        engine::Preferences::SetInt(PrefKeys::money, CheckedSum(StoredBalance(), amount));
    });
    _money = StoredBalance();
}

std::string Economy::GetMoneyFormated() {
    return fmt::format("{} $", money());
}

WRECKWAY_REGISTER_COMPONENT(Economy)

}  // namespace game
