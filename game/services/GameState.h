#pragma once

#include <cstdint>

#include "engine/content/Fields.h"

namespace game {

// Where a level's run stands. Each scene load starts over at before_gameplay.
enum class GameState : std::int32_t { before_gameplay = 0, gameplay = 1, after_gameplay = 2 };

}  // namespace game

WRECKWAY_ENUM_NAMES(game::GameState, {"before_gameplay", game::GameState::before_gameplay},
                    {"gameplay", game::GameState::gameplay},
                    {"after_gameplay", game::GameState::after_gameplay});
