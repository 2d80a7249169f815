#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace game {

// One level's record in the level-data table.
struct LevelData {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t firstReward = 0;
    std::int32_t susequentReward = 0;

    static void Describe(engine::FieldBuilder<LevelData>& f);
};

// The table of level records, held by the template "GameData/SerializedGameData" and made from
// it on first use.
class SerializedGameData : public engine::Behaviour {
public:
    static constexpr std::int32_t parkourLevelType = 0;
    static constexpr std::int32_t killerLevelType = 1;
    static constexpr std::int32_t lockedLevel = 0;
    static constexpr std::int32_t unlockedLevel = 1;
    static constexpr std::int32_t completedLevel = 2;
    static constexpr const char* resourcePath = "GameData/SerializedGameData";

    // The table, instantiated from its template on first use and kept across scene loads. A
    // missing or broken template is logged and leaves an empty table.
    static SerializedGameData* instance();

    std::vector<LevelData> parkourLevelsData;
    std::vector<LevelData> killerLevelsData;

    // The first record of that type with that id; all zeros for an unknown type or id.
    LevelData GetLevelData(int levelType, int levelID) const;
    static std::string GetKillerFormat(int id);
    static std::string GetParkourFormat(int id);

    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

}  // namespace game
