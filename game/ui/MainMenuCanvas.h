#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BloodSwitchButton.h"
#include "game/ui/ScrollButton.h"

namespace game {

class VehicleController;

// The main menu over its live background: the money, the sound, blood and camera-size options,
// the move between the menu page and the level page (the camera slides up or down), the level
// buttons with their purchase, and the studio's social page.
class MainMenuCanvas : public engine::Behaviour, public ILevelButtonHost {
public:
    static inline engine::Ref<MainMenuCanvas> instance;
    // The game is entered once per process, however often the menu is loaded again.
    static inline bool gameEnterIsCounted = false;

    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> levelMoneyText;
    engine::Ref<BloodSwitchButton> bloodSwitchButton;
    engine::Ref<VehicleController> enemyController;
    engine::Ref<engine::Camera> menuCamera;
    float startY = 0.0f;
    float targetY = 0.0f;
    engine::Ref<engine::GameObject> menuGroup;
    engine::Ref<engine::GameObject> levelButtonsGroup;
    engine::Ref<engine::GameObject> optionsMenuRoot;
    engine::Ref<engine::GameObject> soundOnImage;
    engine::Ref<engine::GameObject> soundOffImage;
    engine::Ref<engine::AudioSource> musicAudioSource;
    std::vector<engine::Ref<ScrollButton>> levelsButtons;
    engine::Ref<engine::Slider> cameraSizeSlider;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;
    // Where the social-page address is fetched from; empty: straight to the fallback address.
    std::string socialPageHost;
    std::string socialPageFallback = "https://www.facebook.com/";
    // Full motor under the menu: each background vehicle drives with its own motor torque times
    // this. Far above a vehicle's own torque its driven wheel spins free and the vehicle goes over
    // backwards before it meets the barrier, and the menu's crash never comes.
    float menuMotorTorqueScale = 1.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    // The back key asks "Quit?" in the dialog window.
    void LateUpdate() override;
    void OnDestroy() override;

    // In 0.1 s, out 0.1 s.
    void FadeAlpha(bool inOrOut, engine::GameObject* target);
    void Initialize();
    void ShowMoneyText();
    void UpdateLevelMoneyText();
    void SwitchSound();
    void OpenOptions(bool open);
    void UpdateOptions();
    void SetCameraSize(float value);
    void GotoLevelsMenu(bool toLevels);
    // The same for buttons, which send no argument.
    void ShowOptions() { OpenOptions(true); }
    void HideOptions() { OpenOptions(false); }
    void ShowLevels() { GotoLevelsMenu(true); }
    void ShowMenu() { GotoLevelsMenu(false); }
    void OpenFaceBookButton();
    void SetCheatMoney();
    void UpdateLevelButtons();
    void LoadLevel(int levelID) override;

    // The social page's address: what the host answered when it answered with an address the
    // game may open, else the fallback.
    static std::string SocialPageAddress(bool downloaded, const std::string& answer,
                                         const std::string& fallback);

protected:
    engine::Behaviour& LevelScreen() override { return *this; }
    void AfterPurchase() override;

private:
    static void MuteEverySource(bool mute);
    // The torque the vehicle came with from its content.
    float OwnTorque(VehicleController& vehicle);

    struct VehicleTorque {
        engine::Ref<VehicleController> vehicle;
        float torque = 0.0f;
    };
    std::vector<VehicleTorque> ownTorques;
};

}  // namespace game
