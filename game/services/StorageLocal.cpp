/*
 * Keeps one flag as an integer preference, written as 1 or 0 and read back as true for anything
 * but 0; both methods use the key fixed in the constructor.
 */
#include "game/services/StorageLocal.h"

#include "engine/content/ClassRegistry.h"
#include "engine/platform/Preferences.h"
#include "game/services/PrefKeys.h"

namespace game {

StorageLocal::StorageLocal() : KEY_ADS(PrefKeys::keyAds) {}

bool StorageLocal::GetRemoveAds() const {
    return engine::Preferences::GetInt(KEY_ADS, PrefKeys::keyAdsDefault) != 0;
}

void StorageLocal::SetRemoveAds(bool isRemove) {
    engine::Preferences::SetInt(KEY_ADS, isRemove ? 1 : 0);
    engine::Preferences::Save();
}

WRECKWAY_REGISTER_COMPONENT(StorageLocal)

}  // namespace game
