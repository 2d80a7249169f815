#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/IInGameInterface.h"
#include "game/services/RaceStats.h"
#include "game/ui/CustomButton.h"
#include "game/ui/ScrollButton.h"

namespace game {

enum class GameCanvasState : std::int32_t {
    before_gameplay = 0,
    map_edit = 1,
    gameplay = 2,
    after_gameplay = 3,
};

// The interface of a level scene. Before the run: the gas control, map editing with the ramp and
// distance sliders, the vehicle choice and the shop buttons. During the run: the dismount control,
// and the vehicle's motor driven from the gas control every frame (one press latches full gas
// until the rider enters the play zone). After the run: the results, the goal's outcome, the
// doubled-reward offer, the level strip and now and then the rating prompt. It also carries the
// pause menu, the coins offer and the money display.
class InGameCanvas : public engine::Behaviour, public ILevelButtonHost, public IInGameInterface {
public:
    static inline engine::Ref<InGameCanvas> instance;

    GameCanvasState canvasState = GameCanvasState::before_gameplay;
    engine::Ref<CustomButton> gasButton;
    engine::Ref<engine::Slider> distanceSlider;
    engine::Ref<engine::Slider> rampHeightSlider;
    engine::Ref<engine::GameObject> editMapGroup;
    engine::Ref<engine::GameObject> preplayGroup;
    engine::Ref<engine::GameObject> menuGroup;
    engine::Ref<engine::GameObject> playGroup;
    engine::Ref<engine::GameObject> gameEndGroup;
    engine::Ref<engine::GameObject> gameRateMe;
    engine::Ref<engine::GameObject> vehicleVariantButton;
    engine::Ref<engine::GameObject> dismountButton;
    engine::Ref<engine::GameObject> editMapButton;
    engine::Ref<engine::GameObject> outfitMenuButton;
    std::vector<engine::Ref<engine::Text>> moneyText;
    engine::Ref<engine::RectTransform> dismountArrowRoot;
    float minDismountArrowAngle = 0.0f;
    float maxDismountArrowAngle = 90.0f;
    engine::Ref<engine::Text> airTimeValueText;
    engine::Ref<engine::Text> maxHeightValueText;
    engine::Ref<engine::Text> maxDistanceValueText;
    engine::Ref<engine::Text> fracturesCountValueText;
    engine::Ref<engine::Text> totalMoneyEarnedText;
    engine::Ref<engine::Text> raceFinishedText;
    engine::Ref<engine::Text> airTimeStatText;
    engine::Ref<engine::Text> maxHeightStatText;
    engine::Ref<engine::Text> maxDistanceStatText;
    engine::Ref<engine::Text> fracturesStatText;
    engine::Ref<engine::GameObject> goalGroup;
    engine::Ref<engine::GameObject> levelGoalFailedImage;
    engine::Ref<engine::GameObject> levelGoalCompletedImage;
    engine::Ref<engine::Text> levelGoalText;
    engine::Ref<engine::Text> levelGoalRewardText;
    engine::Ref<engine::GameObject> UILevelInGame;
    std::vector<engine::Ref<ScrollButton>> levelsButtons;
    engine::Ref<engine::Text> rewardedCoinsText;
    engine::Ref<engine::GameObject> rewardedCoinsAnimationRoot;
    engine::Ref<engine::Text> rewaredCoinsText2;
    engine::Ref<engine::GameObject> BtnX2Todie;
    engine::Ref<engine::Text> txtX2Todie;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;
    // The rating prompt opens this app's store page: the address and the app's identifier.
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details?id=";
    std::string applicationId = "com.wreckway.stickman";
    bool fadedOnEnterPlayZone = false;
    bool isGasing = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // From the level.
    void OnEnterPlayZone() override;
    void ShowRaceStats(const RaceStats& stats) override;
    void GameEnd() override;
    void SetDismountButtonRotateProgress(float progress) override;

    // The window fade: in 0.2 s, out 0.3 s, the whole interface when target is null. A request
    // takes over from the last one for the same target.
    void FadeAlpha(bool inOrOut, engine::GameObject* target);
    void ShowMoneyText();
    void ShowRewardedCoinsAnimation(int coinsAmount);
    void SetRewaredCoinText();

    // Level strip.
    void UpdateLevelButtons();
    void LoadLevel(int levelID) override;

    // Bound to controls.
    void SwitchToMapEditMode();
    void SwitchBackToPrePlayMode();
    void OnRampHeightSliderChange(float value);
    void OnDistanceSliderChange(float value);
    void SpawnNewVehicleCompositionClick();
    void DismountPressDown();
    void SelectDismountDirection();
    void ShowDismountButton(bool show);
    void ShowGasButton(bool show);
    // The pause panel holds the game clock until Continue (or until the level is left).
    void PauseButtonClick();
    void ContinueMenuClick();
    // The back key in a level, when no window above the interface took it: closes the pause
    // panel, the rating prompt or the ramp editor, or else opens the pause panel.
    void BackKey();
    bool IsPaused() const { return paused; }
    void RestartMenuClick();
    void RestartLevel();
    void MainMenuClick();
    void RateMe_Click();
    void RateMe_Click_X();
    void btnX2ToDie_Click();
    void IsGetRewared(bool rewarded);

protected:
    engine::Behaviour& LevelScreen() override { return *this; }
    // Bought inside a level, the level is also the one chosen, and its coins offer is set.
    void WritePurchase(const ScrollButton& button) override;
    void AfterPurchase() override;
    void AfterLevelButtonClick() override { SetRewaredCoinText(); }

private:
    void StartOfPlay();
    void CheckRateMe();
    // The group the pause menu covers for the level's state: pre-play, play, or none.
    engine::GameObject* PausedGroup() const;
    static void ReloadActiveScene();

    bool directionSelected = false;
    bool paused = false;
    // The run's money, kept for the doubled-reward offer.
    std::int32_t lastRunMoney = 0;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::GameCanvasState,
                    {"before_gameplay", game::GameCanvasState::before_gameplay},
                    {"map_edit", game::GameCanvasState::map_edit},
                    {"gameplay", game::GameCanvasState::gameplay},
                    {"after_gameplay", game::GameCanvasState::after_gameplay});
