/*
 * Runs the in-level interface: it turns button presses, slider moves and level events into fades
 * of the interface's groups, stored preferences and calls on the registered IInGameLevel. Update
 * is the centre of a run, reading the gas control each frame, latching it in isGasing and passing
 * 0 or 1 to the vehicle until OnEnterPlayZone drops the latch. ShowRaceStats and GameEnd then fill
 * and show the results, and the money earned feeds the doubled-reward offer. The flags paused,
 * directionSelected and fadedOnEnterPlayZone carry state between these calls. Level, camera, ads,
 * effects and slow motion are looked up at each use and may be absent, so those calls are
 * null-checked.
 */
#include "game/ui/InGameCanvas.h"

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/core/ActionScheduler.h"
#include "game/core/URIOpener.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/AdsManager.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/services/TimeControlAds.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/IInGameLevel.h"
#include "game/ui/Localization.h"

namespace game {
namespace {

// Handed to the shared game::FadeAlpha by InGameCanvas::FadeAlpha, so these two times govern the
// fades requested through this class.
constexpr float fadeInTime = 0.2f;
constexpr float fadeOutTime = 0.3f;
// Levels 3 onwards (scene 4) may offer the doubled reward.
constexpr int firstSceneWithDoubledReward = 4;
// The rating prompt shows after runs of levels 4, 9 and 14.
constexpr int rateMeScenes[] = {5, 10, 15};
// Counted from the request to show the coins, so the 0.2 s fade-in is part of it.
constexpr float coinsAnimationSeconds = 1.5f;

// Text for earned amounts: 250 gives "+250 $". The total balance is formatted by Economy instead,
// in ShowMoneyText.
std::string Money(std::int32_t amount) {
    return "+" + std::to_string(amount) + " $";
}

// An unset text field is skipped, so a scene may leave out labels it does not use.
void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Asks for the whole parent chain, so an object that is itself active but sits under a hidden
// parent counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// The Russian word for key in the font with Cyrillic letters.
void SetRussian(const engine::Ref<engine::Text>& text, const std::string& key) {
    if (text) Localization::SetRussianText(*text, key);
}

// Scene indices run one ahead of level IDs, with the main menu at 0: level 3 is scene 4. The scene
// constants above are compared with this index, not with a level ID.
int ActiveBuildIndex() {
    return engine::SceneManager::GetActiveScene().BuildIndex();
}

void StopSlowmotion() {
    if (SlowmotionManager* slowmotion = SlowmotionManager::InstanceIfExist()) {
        slowmotion->StopSlowmotion();
    }
}

// Without an ads manager both directions do nothing, so callers need no check of their own.
void ShowBanner(bool show) {
    AdsManager* ads = AdsManager::instance();
    if (ads == nullptr) return;
    if (show) {
        ads->ShowBanner();
    } else {
        ads->HideBanner();
    }
}

void RequestTimedInterstitial() {
    if (TimeControlAds* timed = TimeControlAds::instance.Get()) timed->ShowAds();
}

}  // namespace

// Names under which fields and control handlers are exposed; the strings are matched as spelled,
// including rewaredCoinsText2 and btnX2ToDie_Click, so a renamed member should keep its string.
// Run state such as canvasState, isGasing and fadedOnEnterPlayZone is not listed and begins with
// the header's defaults.
void InGameCanvas::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("gasButton", &InGameCanvas::gasButton)
        .Field("distanceSlider", &InGameCanvas::distanceSlider)
        .Field("rampHeightSlider", &InGameCanvas::rampHeightSlider)
        .Field("editMapGroup", &InGameCanvas::editMapGroup)
        .Field("preplayGroup", &InGameCanvas::preplayGroup)
        .Field("menuGroup", &InGameCanvas::menuGroup)
        .Field("playGroup", &InGameCanvas::playGroup)
        .Field("gameEndGroup", &InGameCanvas::gameEndGroup)
        .Field("gameRateMe", &InGameCanvas::gameRateMe)
        .Field("vehicleVariantButton", &InGameCanvas::vehicleVariantButton)
        .Field("dismountButton", &InGameCanvas::dismountButton)
        .Field("editMapButton", &InGameCanvas::editMapButton)
        .Field("outfitMenuButton", &InGameCanvas::outfitMenuButton)
        .Field("moneyText", &InGameCanvas::moneyText)
        .Field("dismountArrowRoot", &InGameCanvas::dismountArrowRoot)
        .Field("minDismountArrowAngle", &InGameCanvas::minDismountArrowAngle)
        .Field("maxDismountArrowAngle", &InGameCanvas::maxDismountArrowAngle)
        .Field("airTimeValueText", &InGameCanvas::airTimeValueText)
        .Field("maxHeightValueText", &InGameCanvas::maxHeightValueText)
        .Field("maxDistanceValueText", &InGameCanvas::maxDistanceValueText)
        .Field("fracturesCountValueText", &InGameCanvas::fracturesCountValueText)
        .Field("totalMoneyEarnedText", &InGameCanvas::totalMoneyEarnedText)
        .Field("raceFinishedText", &InGameCanvas::raceFinishedText)
        .Field("airTimeStatText", &InGameCanvas::airTimeStatText)
        .Field("maxHeightStatText", &InGameCanvas::maxHeightStatText)
        .Field("maxDistanceStatText", &InGameCanvas::maxDistanceStatText)
        .Field("fracturesStatText", &InGameCanvas::fracturesStatText)
        .Field("goalGroup", &InGameCanvas::goalGroup)
        .Field("levelGoalFailedImage", &InGameCanvas::levelGoalFailedImage)
        .Field("levelGoalCompletedImage", &InGameCanvas::levelGoalCompletedImage)
        .Field("levelGoalText", &InGameCanvas::levelGoalText)
        .Field("levelGoalRewardText", &InGameCanvas::levelGoalRewardText)
        .Field("UILevelInGame", &InGameCanvas::UILevelInGame)
        .Field("levelsButtons", &InGameCanvas::levelsButtons)
        .Field("rewardedCoinsText", &InGameCanvas::rewardedCoinsText)
        .Field("rewardedCoinsAnimationRoot", &InGameCanvas::rewardedCoinsAnimationRoot)
        .Field("rewaredCoinsText2", &InGameCanvas::rewaredCoinsText2)
        .Field("BtnX2Todie", &InGameCanvas::BtnX2Todie)
        .Field("txtX2Todie", &InGameCanvas::txtX2Todie)
        .Field("fadeExceptions", &InGameCanvas::fadeExceptions)
        .Field("storeDetailsUrl", &InGameCanvas::storeDetailsUrl)
        .Field("applicationId", &InGameCanvas::applicationId)
        .Message("SwitchToMapEditMode", &InGameCanvas::SwitchToMapEditMode)
        .Message("SwitchBackToPrePlayMode", &InGameCanvas::SwitchBackToPrePlayMode)
        .Message("OnRampHeightSliderChange", &InGameCanvas::OnRampHeightSliderChange)
        .Message("OnDistanceSliderChange", &InGameCanvas::OnDistanceSliderChange)
        .Message("SpawnNewVehicleCompositionClick", &InGameCanvas::SpawnNewVehicleCompositionClick)
        .Message("DismountPressDown", &InGameCanvas::DismountPressDown)
        .Message("SelectDismountDirection", &InGameCanvas::SelectDismountDirection)
        .Message("ShowDismountButton", &InGameCanvas::ShowDismountButton)
        .Message("ShowGasButton", &InGameCanvas::ShowGasButton)
        .Message("PauseButtonClick", &InGameCanvas::PauseButtonClick)
        .Message("ContinueMenuClick", &InGameCanvas::ContinueMenuClick)
        .Message("RestartMenuClick", &InGameCanvas::RestartMenuClick)
        .Message("RestartLevel", &InGameCanvas::RestartLevel)
        .Message("MainMenuClick", &InGameCanvas::MainMenuClick)
        .Message("RateMe_Click", &InGameCanvas::RateMe_Click)
        .Message("RateMe_Click_X", &InGameCanvas::RateMe_Click_X)
        .Message("btnX2ToDie_Click", &InGameCanvas::btnX2ToDie_Click);
}

// The instance and the interface registration are set here rather than in Start, so that code
// running in a later Start can already find this canvas.
void InGameCanvas::Awake() {
    instance.Reset(this);
    IInGameInterface::Register(this);
    ShowMoneyText();
}

void InGameCanvas::OnDestroy() {
    IInGameInterface::Unregister(this);
    // Leaving a paused level (restart, main menu) lets the game clock go for the next scene.
    if (paused) {
        // Only a canvas that is still paused releases the clock and sounds, since only
        // PauseButtonClick took hold of them. The restart and main menu handlers rely on this and
        // do not clear the pause themselves.
        engine::Time::HoldGameClock(false);
        if (EffectsManager* effects = EffectsManager::InstanceIfExist())
            effects->PauseSounds(false);
    }
}

// Brings the controls in line with the stored preferences. The sliders are set without
// notification because their change handlers would write the same values back, save, and push the
// ramp height to the level.
void InGameCanvas::Start() {
    if (distanceSlider) {
        distanceSlider->SetValueWithoutNotify(engine::Preferences::GetFloat(
            PrefKeys::distancePercent, PrefKeys::distancePercentDefault));
    }
    if (rampHeightSlider) {
        rampHeightSlider->SetValueWithoutNotify(
            engine::Preferences::GetFloat(PrefKeys::rampHeight, PrefKeys::rampHeightDefault));
    }
    ShowMoneyText();
    SetRewaredCoinText();
}

// One press starts the run and latches the gas. On the press frame the vehicle gets 1; on a later
// frame without a press it gets 0 and then, while isGasing holds, 1, so the last call decides.
// Once OnEnterPlayZone clears isGasing only the 0 remains.
void InGameCanvas::Update() {
    IInGameLevel* level = IInGameLevel::Get();
    // A gas control that faded out while held never hears its pointer lift (hidden controls get
    // no pointer events), so it would read as pressed for good and latch the gas again after the
    // play zone; only a shown control counts.
    const bool pressed =
        gasButton && gasButton->customButtonPressureState == CustomButtonPressureState::pressed &&
        gasButton->GetGameObject().ActiveInHierarchy();
    if (pressed) {
        // Changing the state first makes this block run on the first pressed frame only; while the
        // button stays held, later frames skip it and just renew the latch.
        if (canvasState == GameCanvasState::before_gameplay) {
            canvasState = GameCanvasState::gameplay;
            if (level != nullptr && level->GetGameState() != GameState::gameplay) {
                level->SetGameState(GameState::gameplay);
            }
            // Must come before the two fade requests below. It asks for the gas control to appear
            // and the dismount control to vanish, and the later requests for the same targets take
            // over: the gas control goes and, with no direction chosen yet, the dismount control
            // comes.
            StartOfPlay();
        }
        isGasing = true;
        ShowGasButton(false);
        if (!directionSelected) ShowDismountButton(true);
    } else if (level != nullptr) {
        level->VehicleInput(0.0f);
    }
    if (isGasing) {
        // Once a direction is taken the control stays hidden, as its release asked.
        if (!directionSelected) ShowDismountButton(true);
        // Comes after the 0 sent above, so a latched run keeps full motor input after the finger
        // has left the control.
        if (level != nullptr) level->VehicleInput(1.0f);
    }
}

// Clears away the controls that belong to preparation. The doubled-reward button is among them and
// is brought back by ShowRaceStats when the offer applies.
void InGameCanvas::StartOfPlay() {
    for (const auto& control :
         {editMapButton, dismountButton, outfitMenuButton, vehicleVariantButton, BtnX2Todie}) {
        FadeAlpha(false, control.Get());
    }
    if (gasButton) FadeAlpha(true, &gasButton->GetGameObject());
}

// Acts once per canvas: the flag is not reset in this code, so re-entering the zone neither
// repeats the fades nor cuts the gas again.
void InGameCanvas::OnEnterPlayZone() {
    if (fadedOnEnterPlayZone) return;
    FadeAlpha(false, preplayGroup.Get());
    isGasing = false;
    FadeAlpha(true, playGroup.Get());
    fadedOnEnterPlayZone = true;
}

// Null stands for the interface's own root object, so a field passed on with Get() must be set for
// the fade to stay on its own group. Graphics in fadeExceptions are handed along with each
// request.
void InGameCanvas::FadeAlpha(bool inOrOut, engine::GameObject* target) {
    game::FadeAlpha(inOrOut, target, GetGameObject(), fadeInTime, fadeOutTime, fadeExceptions,
                    /*asGroup=*/true);
}

// The editor opens only before the run and while the camera is not moving between states, so a
// second tap during the camera's move changes no group. With no camera the move counts as
// finished.
void InGameCanvas::SwitchToMapEditMode() {
    PlayClickSound();
    CameraFollow* camera = CameraFollow::instance.Get();
    const bool cameraIdle = camera == nullptr || !camera->isLerpingCameraState;
    if (canvasState == GameCanvasState::before_gameplay && cameraIdle) {
        canvasState = GameCanvasState::map_edit;
        if (camera != nullptr) camera->SetCameraState(0);
        FadeAlpha(true, editMapGroup.Get());
        FadeAlpha(false, preplayGroup.Get());
    }
    ShowBanner(false);
}

// The camera decides whether the return may happen: if ReturnFromCameraState gives false, the
// canvas stays in map_edit with the editor still up, and the player can press again.
void InGameCanvas::SwitchBackToPrePlayMode() {
    PlayClickSound();
    CameraFollow* camera = CameraFollow::instance.Get();
    if (camera == nullptr || camera->ReturnFromCameraState()) {
        canvasState = GameCanvasState::before_gameplay;
        FadeAlpha(false, editMapGroup.Get());
        FadeAlpha(true, preplayGroup.Get());
    }
    ShowBanner(true);
}

// Stored and saved on each change, so the height survives a reload of the scene, then passed to
// the level so the ramp follows the slider.
void InGameCanvas::OnRampHeightSliderChange(float value) {
    engine::Preferences::SetFloat(PrefKeys::rampHeight, value);
    engine::Preferences::Save();
    if (IInGameLevel* level = IInGameLevel::Get()) level->SetRampHeightPercent(value);
}

// Only the preference changes; unlike the ramp height, the new distance is not passed to the level
// here.
void InGameCanvas::OnDistanceSliderChange(float value) {
    engine::Preferences::SetFloat(PrefKeys::distancePercent, value);
    engine::Preferences::Save();
}

void InGameCanvas::SpawnNewVehicleCompositionClick() {
    if (IInGameLevel* level = IInGameLevel::Get()) level->SpawnNextVehicleComposition();
}

// First half of the dismount gesture: pressing sets the arrow swinging, and
// SelectDismountDirection ends it by taking the direction the arrow has at that moment.
void InGameCanvas::DismountPressDown() {
    if (IInGameLevel* level = IInGameLevel::Get()) level->StartDismountRotate();
}

void InGameCanvas::SelectDismountDirection() {
    if (IInGameLevel* level = IInGameLevel::Get()) level->SelectDismountDirection();
    // Without this flag Update would fade the control back in on the next frame while the gas is
    // latched. Nothing here clears it, so a canvas offers one dismount until the scene is loaded
    // again.
    directionSelected = true;
    ShowDismountButton(false);
}

// Maps progress 0..1 onto a turn about the z axis between the two angles: with the defaults 0 and
// 90, progress 0.5 puts the arrow at 45 degrees.
void InGameCanvas::SetDismountButtonRotateProgress(float progress) {
    if (!dismountArrowRoot) return;
    const engine::Quaternion from = engine::Euler(0.0f, 0.0f, minDismountArrowAngle);
    const engine::Quaternion to = engine::Euler(0.0f, 0.0f, maxDismountArrowAngle);
    dismountArrowRoot->GetGameObject().GetTransform().SetLocalRotation(
        engine::Slerp(from, to, progress));
}

void InGameCanvas::ShowDismountButton(bool show) {
    FadeAlpha(show, dismountButton.Get());
}

void InGameCanvas::ShowGasButton(bool show) {
    if (gasButton) FadeAlpha(show, &gasButton->GetGameObject());
}

// Fills the results; GameEnd is what fades their group in. The captions are replaced only for
// Russian, otherwise the text set in the scene stays. Values keep fixed decimals: an air time of
// 3.27 reads "3.3 s" and a height of 12.5 reads "12.50 m".
void InGameCanvas::ShowRaceStats(const RaceStats& stats) {
    // IsGetRewared falls back on this amount when no RaceStatsManager is present at the time the
    // video ends.
    lastRunMoney = stats.totalMoneyEarned;
    const bool russian = Localization::IsRussian();
    if (russian) {
        SetRussian(airTimeStatText, "AirTimeStat");
        SetRussian(maxHeightStatText, "MaxHeightStat");
        SetRussian(maxDistanceStatText, "MaxDistanceStat");
        SetRussian(fracturesStatText, "FracturesStat");
        SetRussian(raceFinishedText, "RaceFinished");
    }
    SetText(airTimeValueText, fmt::format("{:.1f} s", stats.airTime));
    SetText(maxHeightValueText, fmt::format("{:.2f} m", stats.maxHeight));
    SetText(maxDistanceValueText, fmt::format("{:.2f} m", stats.maxDistance));
    SetText(fracturesCountValueText, std::to_string(stats.fracturesCount));
    SetText(totalMoneyEarnedText, Money(stats.totalMoneyEarned));

    // A level without a goal leaves the goal group as the scene set it. A goal that is neither
    // failed nor completed shows its text with no outcome image, and the reward amount is written
    // only for a completed one.
    if (stats.goal) {
        const LevelGoal& goal = *stats.goal;
        SetActive(goalGroup, true);
        if (russian) {
            // In Russian goalName serves as the lookup key for the translation, while other
            // languages show goalDisplayName as it is.
            SetRussian(levelGoalText, goal.goalName);
        } else {
            SetText(levelGoalText, goal.goalDisplayName);
        }
        if (goal.progress == GoalProgress::failed) {
            SetActive(levelGoalFailedImage, true);
        } else if (goal.progress == GoalProgress::completed) {
            SetActive(levelGoalCompletedImage, true);
            SetText(levelGoalRewardText, Money(goal.goalReward));
        }
    }

    // The offer needs a video that is already loaded as well as a late enough level. The label
    // shows what IsGetRewared will pay: a run that earned 300 reads "+600 $".
    AdsManager* ads = AdsManager::instance();
    if (ads != nullptr && ads->IsRewardLoaded() &&
        ActiveBuildIndex() >= firstSceneWithDoubledReward) {
        FadeAlpha(true, BtnX2Todie.Get());
        SetText(txtX2Todie,
                Money(Economy::CheckedSum(stats.totalMoneyEarned, stats.totalMoneyEarned)));
    }
}

// Slow motion is stopped first so the results do not appear in a slowed game. Level buttons and
// money are refreshed here because the run may have changed what the player owns.
void InGameCanvas::GameEnd() {
    StopSlowmotion();
    FadeAlpha(true, gameEndGroup.Get());
    FadeAlpha(true, UILevelInGame.Get());
    FadeAlpha(false, playGroup.Get());
    UpdateLevelButtons();
    ShowMoneyText();
    // Both answers must still be 0. Following the store link sets rateme, which keeps the prompt
    // away for good, while closing it sets ratemeX, which OnApplicationQuit puts back to 0.
    if (engine::Preferences::GetInt(PrefKeys::rateme, PrefKeys::ratemeDefault) == 0 &&
        engine::Preferences::GetInt(PrefKeys::ratemeX, PrefKeys::ratemeXDefault) == 0) {
        CheckRateMe();
    }
    ShowBanner(false);
}

void InGameCanvas::CheckRateMe() {
    const int scene = ActiveBuildIndex();
    for (int s : rateMeScenes) {
        if (s == scene) FadeAlpha(true, gameRateMe.Get());
    }
}

void InGameCanvas::RateMe_Click() {
    // The address ends in "id=", so the identifier is appended with nothing between; a different
    // storeDetailsUrl must end the same way.
    URIOpener::OpenURI(storeDetailsUrl + applicationId);
    // Written without a save: the store goes to disk with the next save or when the game quits.
    engine::Preferences::SetInt(PrefKeys::rateme, 1);
    FadeAlpha(false, gameRateMe.Get());
}

void InGameCanvas::RateMe_Click_X() {
    engine::Preferences::SetInt(PrefKeys::ratemeX, 1);
    FadeAlpha(false, gameRateMe.Get());
}

void InGameCanvas::OnApplicationQuit() {
    // Closing the prompt keeps it away for this launch only.
    if (engine::Preferences::GetInt(PrefKeys::rateme, PrefKeys::ratemeDefault) == 0) {
        engine::Preferences::SetInt(PrefKeys::ratemeX, 0);
    }
    engine::Preferences::Save();
}

// The level's state wins when a level is registered; the canvas state is only the fallback, where
// anything but gameplay, map_edit included, counts as before the run. After the run the answer is
// null, so pausing leaves the results where they are.
engine::GameObject* InGameCanvas::PausedGroup() const {
    GameState state =
        canvasState == GameCanvasState::gameplay ? GameState::gameplay : GameState::before_gameplay;
    if (const IInGameLevel* level = IInGameLevel::Get()) state = level->GetGameState();
    switch (state) {
        case GameState::before_gameplay:
            return preplayGroup.Get();
        case GameState::gameplay:
            return playGroup.Get();
        case GameState::after_gameplay:
            break;
    }
    return nullptr;
}

// The group to hide is not remembered: ContinueMenuClick asks PausedGroup again and restores
// whichever group fits the level's state then.
void InGameCanvas::PauseButtonClick() {
    PlayClickSound();
    FadeAlpha(true, menuGroup.Get());
    if (engine::GameObject* group = PausedGroup()) FadeAlpha(false, group);
    // Behind the panel the run stands still: physics, routines and slow motion wait for Continue.
    paused = true;
    engine::Time::HoldGameClock(true);
    // Its sounds wait with it; the panel's own clicks still sound.
    if (EffectsManager* effects = EffectsManager::InstanceIfExist()) effects->PauseSounds(true);
}

// Undoes each step of PauseButtonClick; anything added there that holds or hides something needs
// its counterpart here, and in OnDestroy if it outlasts the scene.
void InGameCanvas::ContinueMenuClick() {
    PlayClickSound();
    FadeAlpha(false, menuGroup.Get());
    if (engine::GameObject* group = PausedGroup()) FadeAlpha(true, group);
    paused = false;
    engine::Time::HoldGameClock(false);
    if (EffectsManager* effects = EffectsManager::InstanceIfExist()) effects->PauseSounds(false);
}

// The order is the priority. The pause panel comes first because it covers the others, so one
// press closes it and the next acts on what lies beneath. Closing the rating prompt this way
// counts as refusing it, just like its own close button.
void InGameCanvas::BackKey() {
    if (paused) {
        ContinueMenuClick();
    } else if (Shown(gameRateMe)) {
        RateMe_Click_X();
    } else if (canvasState == GameCanvasState::map_edit) {
        SwitchBackToPrePlayMode();
    } else {
        PauseButtonClick();
    }
}

// The reloaded scene gets a fresh canvas, which is how directionSelected, isGasing and
// fadedOnEnterPlayZone return to false for the next attempt.
void InGameCanvas::ReloadActiveScene() {
    engine::SceneManager::LoadScene(ActiveBuildIndex());
}

void InGameCanvas::RestartMenuClick() {
    RequestTimedInterstitial();
    SetRewaredCoinText();
    PlayClickSound();
    StopSlowmotion();
    ReloadActiveScene();
}

void InGameCanvas::RestartLevel() {
    RequestTimedInterstitial();
    StopSlowmotion();
    ReloadActiveScene();
    SetRewaredCoinText();
}

// Scene 0 is the main menu, the one index that LoadLevel cannot reach for IDs from 0 up.
void InGameCanvas::MainMenuClick() {
    PlayClickSound();
    StopSlowmotion();
    engine::SceneManager::LoadScene(0);
    RequestTimedInterstitial();
}

// With no ads manager the click takes the same path as a video that earned nothing, so the player
// still gets a message.
void InGameCanvas::btnX2ToDie_Click() {
    AdsManager* ads = AdsManager::instance();
    if (ads == nullptr) {
        IsGetRewared(false);
        return;
    }
    // The video's answer may arrive after the level has been left, so the callback holds a Ref and
    // tests it instead of using a bare this pointer.
    engine::Ref<InGameCanvas> self(this);
    ads->ShowVideoRewared([self](bool rewarded) {
        if (self) self->IsGetRewared(rewarded);
    });
}

// Pays twice the run's money as a bonus: 250 earned gives 500, shown as "+500 $". The money is
// added before ShowMoneyText so that the displayed balance includes it.
void InGameCanvas::IsGetRewared(bool rewarded) {
    if (!rewarded) {
        ShowNotification("Error!");
        return;
    }
    const RaceStatsManager* stats = RaceStatsManager::instance.Get();
    const std::int32_t runMoney =
        stats != nullptr ? stats->currentRaceStats.totalMoneyEarned : lastRunMoney;
    const std::int32_t bonus = Economy::CheckedSum(runMoney, runMoney);
    Economy::instance()->AddMoney(bonus);
    ShowRewardedCoinsAnimation(bonus);
    ShowMoneyText();
    // Switched off at once instead of faded, so the button cannot be pressed a second time for the
    // same run during a fade.
    SetActive(BtnX2Todie, false);
}

void InGameCanvas::ShowRewardedCoinsAnimation(int coinsAmount) {
    SetText(rewardedCoinsText, Money(coinsAmount));
    FadeAlpha(true, rewardedCoinsAnimationRoot.Get());
    engine::Ref<InGameCanvas> self(this);
    // The scheduled step can outlive this canvas when the player leaves the level within 1.5 s,
    // hence the check on self before fading.
    ActionScheduler::instance()->RunAction(
        [self] {
            if (self) self->FadeAlpha(false, self->rewardedCoinsAnimationRoot.Get());
        },
        coinsAnimationSeconds);
}

// The balance appears in several places at once; it is formatted a single time so they all agree,
// and unset entries are skipped.
void InGameCanvas::ShowMoneyText() {
    const std::string formatted = Economy::instance()->GetMoneyFormated();
    for (const auto& text : moneyText) {
        if (text) text->text = formatted;
    }
}

// Shows the stored coins offer, so it has to run again after anything that rewrites the
// preference, as AfterPurchase does following WritePurchase.
void InGameCanvas::SetRewaredCoinText() {
    SetText(rewaredCoinsText2, std::to_string(engine::Preferences::GetInt(
                                   PrefKeys::rewardedMoney, PrefKeys::rewardedMoneyDefault)));
}

void InGameCanvas::UpdateLevelButtons() {
    LevelButtons::Refresh(levelsButtons);
}

// Only the preferences are written here, without a save; AfterPurchase brings the screen up to
// date from them.
void InGameCanvas::WritePurchase(const ScrollButton& button) {
    engine::Preferences::SetInt(PrefKeys::levelSelected, button.levelID);
    engine::Preferences::SetInt(PrefKeys::rewardedMoney,
                                LevelButtons::RewardedMoneyFor(button.levelPrice));
}

void InGameCanvas::AfterPurchase() {
    UpdateLevelButtons();
    ShowMoneyText();
    SetRewaredCoinText();
}

// An ID without a scene is ignored and the current level carries on, slow motion included.
// Otherwise the scene is one past the ID: level 3 loads scene 4.
void InGameCanvas::LoadLevel(int levelID) {
    if (!LevelButtons::HasScene(levelID)) return;
    StopSlowmotion();
    engine::SceneManager::LoadScene(levelID + 1);
}

}  // namespace game

// The class is registered under the plain name without its namespace, and that string is what
// content has to use to refer to it.
WRECKWAY_REGISTER_COMPONENT_AS(game::InGameCanvas, "InGameCanvas")
