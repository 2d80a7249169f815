#pragma once

#include <string>

#include "game/core/PresidenSingleton.h"

namespace game {

// Holds the remove-ads flag in the preferences store.
class StorageLocal : public PresidenSingleton<StorageLocal> {
public:
    const std::string KEY_ADS;

    StorageLocal();
    bool GetRemoveAds() const;
    // Stores the flag and saves the store at once.
    void SetRemoveAds(bool isRemove);
};

}  // namespace game
