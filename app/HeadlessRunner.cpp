#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneReport.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Screenshot.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/ui/InGameCanvas.h"

namespace app {
namespace {

constexpr float frameDelta = 1.0f / 60.0f;

// Plays a level through its own controls: the ramp slider, a tap on the gas control, and a
// press and release of the dismount control timed so that the swing stops where asked.
class Autoplay {
public:
    explicit Autoplay(const HeadlessOptions& o) : options(o) {}

    // Before each frame. False once the run has ended and its results have had time to show.
    bool Step() {
        game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
        game::GameController* controller = game::GameController::instance.Get();
        if (canvas == nullptr || controller == nullptr) return true;
        const long frame = engine::Time::FrameCount();
        const float now = engine::Time::GameTime();
        if (!rampSet && options.rampHeight >= 0.0f && canvas->rampHeightSlider) {
            canvas->OnRampHeightSliderChange(options.rampHeight);
            rampSet = true;
        }
        if (frame == gasFrame) Pointer(0, engine::PointerPhase::down, canvas->gasButton.Get());
        if (frame == gasFrame + 2) Pointer(0, engine::PointerPhase::up, canvas->gasButton.Get());
        if (options.dismountAt >= 0.0f && frame > gasFrame + 2) {
            game::DismountArrow* arrow = controller->dismountArrow.Get();
            const float hold = arrow != nullptr ? HoldFor(options.dismountProgress, *arrow) : 0.0f;
            engine::GameObject* button = canvas->dismountButton.Get();
            const bool shown = button != nullptr && button->ActiveInHierarchy();
            if (!pressed && shown && now >= options.dismountAt - hold) {
                Pointer(1, engine::PointerPhase::down, button);
                pressed = true;
            } else if (pressed && !released && now >= options.dismountAt) {
                Pointer(1, engine::PointerPhase::up, button);
                released = true;
            }
        }
        if (controller->gameState() == game::GameState::after_gameplay) {
            if (endFrame < 0) endFrame = frame;
            return frame < endFrame + 90;
        }
        return true;
    }

private:
    // The swing starts at progress 0 and reaches p after acos(1 - 2p) of phase.
    static float HoldFor(float p, const game::DismountArrow& arrow) {
        const float clamped = std::clamp(p, 0.0f, 1.0f);
        return std::acos(1.0f - 2.0f * clamped) / std::max(arrow.progressSpeed, 1e-3f);
    }
    static void Pointer(int id, engine::PointerPhase phase, game::CustomButton* control) {
        if (control != nullptr) Pointer(id, phase, &control->GetGameObject());
    }
    static void Pointer(int id, engine::PointerPhase phase, engine::GameObject* control) {
        if (control == nullptr) return;
        auto* rect = control->GetComponent<engine::RectTransform>();
        if (rect == nullptr) return;
        engine::EventSystem::Current().InjectPointer(id, phase, rect->ScreenRect().Center());
    }

    static constexpr long gasFrame = 10;
    const HeadlessOptions& options;
    bool rampSet = false;
    bool pressed = false;
    bool released = false;
    long endFrame = -1;
};

}  // namespace

int ResolveScene(const engine::Engine& engine, const std::string& scene) {
    if (scene.empty()) return engine.BuildList().empty() ? -1 : 0;
    if (scene.find_first_not_of("0123456789") == std::string::npos) return std::stoi(scene);
    return engine.FindBuildIndex(scene);
}

bool StartScene(engine::Engine& engine, const std::string& scene) {
    const int index = ResolveScene(engine, scene);
    if (index >= 0 && index < static_cast<int>(engine.BuildList().size())) {
        return engine.LoadSceneNow(index);
    }
    // Test and tool scenes live in content/Scenes without a place in the build list.
    const engine::SceneEntry entry{scene, "Scenes/" + scene + ".json"};
    if (!scene.empty() && scene.find_first_of("/\\.") == std::string::npos &&
        engine::Files::Exists(engine::Resources::FullPath(entry.path))) {
        return engine.LoadSceneNow(entry);
    }
    engine::Log::Errorf("No scene '{}' in the build list or in Scenes/", scene);
    return false;
}

int RunHeadless(const HeadlessOptions& options) {
    engine::Engine engine;
    // Headless runs never open a sound device: sources keep their clocks on the null backend.
    engine.SetSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    // Nor do they start a browser: an address the game opens is only logged.
    engine::SetUrlOpener([](const std::string& url) {
        engine::Log::Infof("Headless run: not opening {}", url);
        return true;
    });
    engine::Random::InitState(options.seed);
    if (!options.inputFile.empty() &&
        !engine.GetSystem<engine::InputSystem>().LoadScript(options.inputFile)) {
        return 2;
    }
    if (!engine::SceneLoader::InstallBuildList(engine)) return 2;
    if (!StartScene(engine, options.scene)) return 2;

    bool screenshotTaken = false;
    std::optional<Autoplay> autoplay;
    if (options.autoplay) autoplay.emplace(options);
    for (int frame = 1; frame <= options.frames && !engine.QuitRequested(); ++frame) {
        if (autoplay && !autoplay->Step()) break;
        engine.Frame(frameDelta);
        if (!options.screenshotPath.empty() && frame == options.screenshotFrame) {
            screenshotTaken = engine::CaptureScreenshot(engine, options.screenshotPath);
        }
    }
    if (!options.screenshotPath.empty() && options.screenshotFrame < 0) {
        screenshotTaken = engine::CaptureScreenshot(engine, options.screenshotPath);
    }

    nlohmann::json summary = nlohmann::json::object();
    for (auto* reporter : engine.FindObjectsOfType<engine::SceneReporter>()) {
        reporter->Report(summary);
    }
    summary["frames"] = engine.GetTime().frameCount;
    summary["game_time"] = engine.GetTime().gameTime;
    summary["scene"] = engine.ActiveScene().Name();
    summary["errors"] = engine::Log::ErrorCount();
    if (!options.screenshotPath.empty()) summary["screenshot"] = screenshotTaken;
    std::fflush(stderr);
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace app
