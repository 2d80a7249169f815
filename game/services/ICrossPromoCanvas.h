#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/core/RegisteredService.h"
#include "game/services/CrossPromoRecords.h"

namespace game {

// What the cross-promotion window is given to show.
struct CrossPromoLaunchPackage {
    CrossPromoApp app;
    std::shared_ptr<engine::Sprite> appIcon;
    std::shared_ptr<engine::Sprite> interstitialSprite;  // interstitials only
    std::string video;                                   // the video's bytes; video notifications
};

// The window that shows a cross-promotion notification; the scene's window registers itself.
class ICrossPromoCanvas : public RegisteredService<ICrossPromoCanvas> {
public:
    virtual ~ICrossPromoCanvas() = default;
    virtual void LaunchNotification(const CrossPromoLaunchPackage& package) = 0;

    static ICrossPromoCanvas* Get() { return Registered(); }
};

}  // namespace game
