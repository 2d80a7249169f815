/*
 * Runs the main menu: its pages, options, level buttons and the vehicles driving behind it. Awake
 * registers this object as the current menu and restores saved choices, Start then settles what is
 * audible and shown, and Update drives the vehicles every frame. Buttons reach the handlers
 * through the messages listed in Describe, and the sound and camera-size choices are kept in
 * Preferences. Levels are started through LoadLevel, which this class supplies as the level
 * buttons' host.
 */
#include "game/ui/MainMenuCanvas.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Easing.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/MoveTween.h"
#include "game/core/URIOpener.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/services/SlowmotionManager.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/IInGameLevel.h"
#include "game/vehicles/VehicleController.h"

namespace game {
namespace {

constexpr float fadeTime = 0.1f;
constexpr float cameraMoveSeconds = 0.5f;

// Only a stored 1 means on; the default applies until a choice has been saved.
bool SoundIsOn() {
    return engine::Preferences::GetInt(PrefKeys::soundOn, PrefKeys::soundOnDefault) == 1;
}

// Lets callers pass references that the content left unassigned.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void MainMenuCanvas::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = MainMenuCanvas;
    f.Field("moneyText", &C::moneyText)
        .Field("levelMoneyText", &C::levelMoneyText)
        .Field("bloodSwitchButton", &C::bloodSwitchButton)
        .Field("enemyController", &C::enemyController)
        .Field("menuCamera", &C::menuCamera)
        .Field("targetY", &C::targetY)
        .Field("menuGroup", &C::menuGroup)
        .Field("levelButtonsGroup", &C::levelButtonsGroup)
        .Field("optionsMenuRoot", &C::optionsMenuRoot)
        .Field("soundOnImage", &C::soundOnImage)
        .Field("soundOffImage", &C::soundOffImage)
        .Field("musicAudioSource", &C::musicAudioSource)
        .Field("levelsButtons", &C::levelsButtons)
        .Field("cameraSizeSlider", &C::cameraSizeSlider)
        .Field("fadeExceptions", &C::fadeExceptions)
        .Field("socialPageHost", &C::socialPageHost)
        .Field("socialPageFallback", &C::socialPageFallback)
        .Field("menuMotorTorqueScale", &C::menuMotorTorqueScale)
        .Message("SwitchSound", &C::SwitchSound)
        .Message("OpenOptions", &C::OpenOptions)
        .Message("ShowOptions", &C::ShowOptions)
        .Message("HideOptions", &C::HideOptions)
        .Message("SetCameraSize", &C::SetCameraSize)
        .Message("GotoLevelsMenu", &C::GotoLevelsMenu)
        .Message("ShowLevels", &C::ShowLevels)
        .Message("ShowMenu", &C::ShowMenu)
        .Message("OpenFaceBookButton", &C::OpenFaceBookButton)
        .Message("SetCheatMoney", &C::SetCheatMoney);
}

void MainMenuCanvas::Awake() {
    Initialize();
}

void MainMenuCanvas::Initialize() {
    instance.Reset(this);
    ScrollButton::menuHost = this;
    // The flag is static, so coming back from a level to a fresh menu object doesn't count as
    // another entry.
    if (!gameEnterIsCounted) {
        gameEnterIsCounted = true;
        engine::Log::Info("gameEnter");
        const int entered =
            engine::Preferences::GetInt(PrefKeys::enteredGame, PrefKeys::enteredGameDefault);
        // Blood comes on by itself at the second entry.
        if (entered == 1) engine::Preferences::SetInt(PrefKeys::bloodEnabled, 1);
        // The old count is tested before it is raised: a stored 1 turns blood on and becomes 2,
        // and from then on the player's own choice is left alone.
        engine::Preferences::SetInt(PrefKeys::enteredGame, entered + 1);
        engine::Preferences::Save();
    }
    // Has to follow the entry count above, which may just have changed the blood setting.
    if (bloodSwitchButton) bloodSwitchButton->UpdateState();
    // The height GotoLevelsMenu returns to, so it must be read before the camera first slides.
    if (menuCamera) startY = menuCamera->GetGameObject().GetTransform().Position().y;
    // The slider shows the saved size without writing it back: a fresh install keeps the level
    // camera's own default until the player moves the slider.
    if (cameraSizeSlider) {
        cameraSizeSlider->SetValueWithoutNotify(
            engine::Preferences::GetFloat(PrefKeys::cameraSize, PrefKeys::cameraSizeMenuDefault));
    }
    MuteEverySource(!SoundIsOn());
}

void MainMenuCanvas::Start() {
    ShowMoneyText();
    EffectsManager::instance();
    // Everything is silenced first and the music alone is then let through, so the order of these
    // two lines matters.
    MuteEverySource(true);
    if (SoundIsOn() && musicAudioSource) musicAudioSource->mute = false;
    UpdateOptions();
}

void MainMenuCanvas::Update() {
    // Both background vehicles race at full motor under the menu.
    if (IInGameLevel* level = IInGameLevel::Get()) level->VehicleInput(1.0f);
    // The enemy gets its input directly, since the level interface above drives only its own
    // vehicle.
    if (VehicleController* enemy = enemyController.Get()) {
        VehicleInput input;
        input.motorPercent = 1.0f;
        enemy->VehicleInput(input);
    }
    for (VehicleController* vehicle : engine::FindObjectsOfType<VehicleController>()) {
        // Worked out from the stored torque, not the current one, so the scale doesn't compound:
        // 200 at scale 1.5 is 300 in every frame, never 450. Repeating it each frame also covers
        // vehicles that appear later.
        vehicle->maxMotorTorque = OwnTorque(*vehicle) * menuMotorTorqueScale;
    }
}

// Remembers a vehicle's torque the first time it is seen. That value is right only if nothing has
// scaled it yet, so Update must call this before writing maxMotorTorque.
float MainMenuCanvas::OwnTorque(VehicleController& vehicle) {
    // Drops vehicles that no longer exist, so the list doesn't grow as they come and go.
    std::erase_if(ownTorques, [](const VehicleTorque& v) { return !v.vehicle; });
    for (const VehicleTorque& v : ownTorques) {
        if (v.vehicle.Get() == &vehicle) return v.torque;
    }
    ownTorques.push_back({engine::Ref<VehicleController>(&vehicle), vehicle.maxMotorTorque});
    return vehicle.maxMotorTorque;
}

void MainMenuCanvas::LateUpdate() {
    // An open dialog takes the back key first; without a dialog window the key quits at once.
    if (!engine::Input::GetBackKeyDown()) return;
    DialogWindow* dialog = DialogWindow::instance.Get();
    if (dialog == nullptr) return;
    // Claims the press, so the same key isn't also handled elsewhere while the question is shown.
    engine::Input::TakeBackKey();
    dialog->ShowWindow("Quit?", {{"Yes", dialog->defaultYesColor,
                                  [] {
                                      if (engine::Engine* engine = engine::Engine::CurrentOrNull())
                                          engine->RequestQuit();
                                  }},
                                 {"No", dialog->defaultNoColor, [] {}}});
}

void MainMenuCanvas::OnDestroy() {
    // Cleared only if still ours: when a new menu has registered before this one is destroyed, its
    // registration must survive.
    if (ScrollButton::menuHost == this) ScrollButton::menuHost = nullptr;
    if (instance.Get() == this) instance.Reset();
}

void MainMenuCanvas::MuteEverySource(bool mute) {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(true)) {
        source->mute = mute;
    }
}

void MainMenuCanvas::FadeAlpha(bool inOrOut, engine::GameObject* target) {
    // The game:: prefix is needed because the member of the same name hides the free function.
    game::FadeAlpha(inOrOut, target, GetGameObject(), fadeTime, fadeTime, fadeExceptions,
                    /*asGroup=*/true);
}

void MainMenuCanvas::ShowMoneyText() {
    if (moneyText) moneyText->text = Economy::instance()->GetMoneyFormated();
}

void MainMenuCanvas::UpdateLevelMoneyText() {
    if (levelMoneyText) levelMoneyText->text = Economy::instance()->GetMoneyFormated();
}

void MainMenuCanvas::SwitchSound() {
    // Read before the write below, so it names the old state: if sound was on, 0 is stored, the
    // off image appears and the music is muted.
    const bool wasOn = SoundIsOn();
    engine::Preferences::SetInt(PrefKeys::soundOn, wasOn ? 0 : 1);
    SetActive(soundOffImage, wasOn);
    SetActive(soundOnImage, !wasOn);
    // Only the music is touched; every other sound reads the saved choice when it plays.
    if (musicAudioSource) musicAudioSource->mute = wasOn;
    // Comes after the new choice is set, so the click itself follows it.
    PlayClickSound();
    engine::Preferences::Save();
}

void MainMenuCanvas::OpenOptions(bool open) {
    PlayClickSound();
    FadeAlpha(open, optionsMenuRoot.Get());
}

void MainMenuCanvas::UpdateOptions() {
    const bool on = SoundIsOn();
    SetActive(soundOffImage, !on);
    SetActive(soundOnImage, on);
}

// Only stores the value; the menu's own camera is not resized.
void MainMenuCanvas::SetCameraSize(float value) {
    engine::Preferences::SetFloat(PrefKeys::cameraSize, value);
    engine::Preferences::Save();
}

void MainMenuCanvas::GotoLevelsMenu(bool toLevels) {
    float goal = startY;
    if (toLevels) {
        FadeAlpha(false, menuGroup.Get());
        FadeAlpha(true, levelButtonsGroup.Get());
        UpdateLevelButtons();
        UpdateLevelMoneyText();
        goal = targetY;
    } else {
        FadeAlpha(true, menuGroup.Get());
        FadeAlpha(false, levelButtonsGroup.Get());
    }
    PlayClickSound();
    if (!menuCamera) return;
    engine::GameObject& camera = menuCamera->GetGameObject();
    // The tween takes a displacement, not a destination: from y = 2 to a goal of 10 it is given 8.
    const float dy = goal - camera.GetTransform().Position().y;
    // Ignoring the time scale keeps the slide at half a second of real time even when the game
    // runs slowed.
    engine::Tween::Move(
        camera, engine::Vector3(0.0f, dy, 0.0f), cameraMoveSeconds,
        {.ease = engine::Ease::out_back, .ignoreTimeScale = true, .additive = true});
}

std::string MainMenuCanvas::SocialPageAddress(bool downloaded, const std::string& answer,
                                              const std::string& fallback) {
    if (downloaded) {
        // The host's answer is one line; what follows the first line break is not part of it.
        const std::string address = answer.substr(0, answer.find_first_of("\r\n"));
        if (URIOpener::IsOpenable(address)) return address;
        engine::Log::Warningf("The social page's address from the host is not one to open: {}",
                              address);
    }
    return fallback;
}

void MainMenuCanvas::OpenFaceBookButton() {
    // The default build fetches nothing: with no host set the fallback address is the page.
    if (!socialPageHost.empty()) {
        engine::Log::Warningf("No downloader for {}/fburl._v2.txt; opening the fallback address",
                              socialPageHost);
    }
    // Passing false skips the answer altogether, so the fallback is what opens, whether or not a
    // host is set.
    URIOpener::OpenURI(SocialPageAddress(false, {}, socialPageFallback));
}

void MainMenuCanvas::SetCheatMoney() {
    Economy::instance()->money(100000000);
    UpdateLevelMoneyText();
}

void MainMenuCanvas::UpdateLevelButtons() {
    LevelButtons::Refresh(levelsButtons);
}

// A purchase changes both which levels are open and the balance, so the level page redraws both.
void MainMenuCanvas::AfterPurchase() {
    UpdateLevelButtons();
    UpdateLevelMoneyText();
}

void MainMenuCanvas::LoadLevel(int levelID) {
    // Checked before anything is touched, so a level without a scene leaves the menu running as it
    // was.
    if (!LevelButtons::HasScene(levelID)) return;
    if (SlowmotionManager* slowmotion = SlowmotionManager::InstanceIfExist()) {
        slowmotion->StopSlowmotion();
    }
    // Scene numbers run one ahead of level numbers: level 0 is scene 1.
    engine::SceneManager::LoadScene(levelID + 1);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::MainMenuCanvas, "MainMenuCanvas")
