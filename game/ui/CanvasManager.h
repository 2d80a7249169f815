#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SceneReport.h"
#include "engine/ui/Graphic.h"
#include "game/ui/InGameCanvas.h"

namespace game {

class OutfitManager;
class VehicleShop;

enum class GameCanvasWindow : std::int32_t { inGame = 0, outfit = 1, vehicle = 2 };

// The window manager of a level scene: shows the in-game interface or one of the two shops, and
// pays the rewarded-video coins offer. A shop opens only from the in-game interface and closes
// back to it; a level without the shop stays on the interface. A run's summary tells which window
// is open, the vehicle the level spawned and what the player wears.
class CanvasManager : public engine::Behaviour, public engine::SceneReporter {
public:
    static inline engine::Ref<CanvasManager> instance;

    GameCanvasWindow currentOpenedWindow = GameCanvasWindow::inGame;
    engine::Ref<InGameCanvas> inGameCanvas;
    // The shops' root objects; their behaviours implement IShopWindow.
    engine::Ref<engine::GameObject> outfitManager;
    engine::Ref<engine::GameObject> vehicleShop;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    // The back key that no window above took: back to the in-game interface from a shop, else
    // the interface's own back (Continue, close the prompt or the editor, or pause).
    void LateUpdate() override;

    // In 0.2 s, out 0.3 s.
    void FadeAlpha(bool inOrOut, engine::GameObject* target);
    void OpenVehicleShop();
    void OpenOutfitWindow();
    void OpenInGameWindow();
    // The back key: closes the open shop back to the in-game interface; false when no shop is
    // open.
    bool CloseOpenWindow();
    void GetCoinsForRewarded();
    void IsGetRewared(bool rewarded);

    void Report(nlohmann::json& summary) const override;

    // The shops' behaviours on their root objects, or null.
    VehicleShop* VehicleShopWindow() const;
    OutfitManager* OutfitShop() const;

private:
    void OpenShop(engine::GameObject* shop, GameCanvasWindow window);
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::GameCanvasWindow, {"inGame", game::GameCanvasWindow::inGame},
                    {"outfit", game::GameCanvasWindow::outfit},
                    {"vehicle", game::GameCanvasWindow::vehicle});
