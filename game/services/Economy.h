#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// The player's money balance. It lives for the whole process, is read from the preferences
// store once and then cached, and every change is saved at once.
class Economy : public engine::Behaviour {
public:
    static constexpr std::int32_t defaultMoneyAmount = 0;

    // The balance holder, made on first use on an object "Economy" that survives scene loads.
    static Economy* instance();

    std::int32_t money();
    // Sets the balance (never below 0) and saves at once.
    void money(std::int32_t value);
    // Pays amount into the balance, or charges it when negative, and saves at once. Every payment
    // and purchase goes through here. The sum is taken on the balance as saved at that moment,
    // so what another process on the same data folder paid or charged in between is kept.
    void AddMoney(std::int64_t amount);
    // "120 $"
    std::string GetMoneyFormated();

    // a + b as a balance holds it: from 0 to the top of the saved integer. A sum past either end
    // stops there (a balance at the top stays at the top).
    static std::int32_t CheckedSum(std::int64_t a, std::int64_t b);

private:
    // The saved balance; a negative one is damaged and counts as 0.
    static std::int32_t StoredBalance();

    std::int32_t _money = -1;  // -1: not read yet
};

}  // namespace game
