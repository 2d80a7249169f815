/*
 * Keeps the level records in one shared component and looks them up by type and id. The first call
 * of instance() runs Create, which copies the template or, failing that, builds a bare object with
 * empty lists; either way the object is marked to survive scene loads. The Describe functions name
 * the record fields and the two lists for the content layer.
 */
#include "game/flow/SerializedGameData.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {
engine::Ref<SerializedGameData> current;

SerializedGameData* Create() {
    if (const engine::GameObject* source =
            engine::Resources::LoadTemplate(SerializedGameData::resourcePath)) {
        engine::GameObject* object = engine::Instantiate(*source);
        if (object != nullptr) {
            if (auto* data = object->GetComponent<SerializedGameData>()) {
                engine::SceneManager::DontDestroyOnLoad(*object);
                return data;
            }
            // A copy without the component is of no use, so it is removed before the fallback
            // below makes its own object.
            engine::Object::Destroy(object);
        }
    }
    engine::Log::Errorf("{} holds no SerializedGameData: the level data table is empty",
                        SerializedGameData::resourcePath);
    // Callers still get a table they can query; with both lists empty, each lookup yields a
    // default record.
    engine::GameObject* object = engine::GameObject::Create("SerializedGameData");
    engine::SceneManager::DontDestroyOnLoad(*object);
    return object->AddComponent<SerializedGameData>();
}
}  // namespace

void LevelData::Describe(engine::FieldBuilder<LevelData>& f) {
    f.Field("id", &LevelData::id);
    f.Field("type", &LevelData::type);
    f.Field("firstReward", &LevelData::firstReward);
    f.Field("susequentReward", &LevelData::susequentReward);
}

SerializedGameData* SerializedGameData::instance() {
    // Tested on each call, so the table is made again should the reference ever be empty.
    if (!current) current.Reset(Create());
    return current.Get();
}

LevelData SerializedGameData::GetLevelData(int levelType, int levelID) const {
    const std::vector<LevelData>* list = levelType == parkourLevelType  ? &parkourLevelsData
                                         : levelType == killerLevelType ? &killerLevelsData
                                                                        : nullptr;
    if (list == nullptr) return {};
    auto found = std::find_if(list->begin(), list->end(),
                              [levelID](const LevelData& d) { return d.id == levelID; });
    // The record is returned by value, so changing it leaves the table alone. A miss looks just
    // like a stored record of zeros, and callers can't tell the two apart.
    return found != list->end() ? *found : LevelData{};
}

std::string SerializedGameData::GetKillerFormat(int id) {
    // The number is not padded: id 7 gives "killer_level_7".
    return "killer_level_" + std::to_string(id);
}

std::string SerializedGameData::GetParkourFormat(int id) {
    return "parkour_level_" + std::to_string(id);
}

void SerializedGameData::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("parkourLevelsData", &SerializedGameData::parkourLevelsData);
    f.Field("killerLevelsData", &SerializedGameData::killerLevelsData);
}

WRECKWAY_REGISTER_COMPONENT(SerializedGameData)

}  // namespace game
