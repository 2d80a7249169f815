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
    void money(std::int32_t value);
    // Pays amount into the balance, or charges it when negative, and saves at once. Every payment
    // and purchase goes through here.
    void AddMoney(std::int32_t amount);
    // "120 $"
    std::string GetMoneyFormated();

private:
    std::int32_t _money = -1;  // -1: not read yet
};

}  // namespace game
