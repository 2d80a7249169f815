#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInputSource;
class SdlInputSource;

// Collects input events at the start of each frame (from its sources and from events queued
// directly) and keeps the state `Input` reads: keys, mouse buttons and position, pointers as
// touches, and the eased axes.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Frame step 1.
    void BeginFrame() override;
    int Order() const override { return -100; }  // before anything that reads input

    void AddSource(std::unique_ptr<InputSource> source);
    // The window game's source. The window hands it every event it gets (WindowEvents::Dispatch,
    // engine/platform/sdl); code that polls SDL on its own can push events into it.
    SdlInputSource& Sdl();
    // Reads a script of timed events; false (with the fault logged) adds nothing.
    bool LoadScript(const std::string& path);
    // Applied at the start of the next frame.
    void Queue(const InputEvent& event) { queued.push_back(event); }
    // The events that reached the game at the start of this frame, queued and from the sources,
    // in the order they were applied (a press a frame held back is not among them again): played
    // back through Queue at the same frames, they give the same input.
    const std::vector<InputEvent>& FrameEvents() const { return arrived; }

    bool GetKey(KeyCode key) const { return Has(held, key); }
    bool GetKeyDown(KeyCode key) const { return Has(wentDown, key); }
    bool GetKeyUp(KeyCode key) const { return Has(wentUp, key); }
    // The back key of this frame taken by the game (Input::TakeBackKey); cleared every frame.
    void TakeBackKey() { backKeyTaken = true; }
    bool BackKeyTaken() const { return backKeyTaken; }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition; }
    Vector2 MouseDelta() const { return mouseDelta; }
    // Notches the mouse wheel turned this frame, away from the player positive.
    float WheelDelta() const { return wheelDelta; }
    const std::vector<Touch>& Touches() const { return touches; }

    // Unknown names log "Input Axis NAME is not setup" once and read as 0.
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);

    // How the key axes ease: units per second towards a held key, back to 0 when released, and
    // a reversal jumps to 0 first.
    static constexpr float axisSensitivity = 3.0f;
    static constexpr float axisGravity = 3.0f;
    static constexpr float axisDeadZone = 0.001f;
    // Mouse axes: pixels of movement times this.
    static constexpr float mouseSensitivity = 0.1f;

private:
    static constexpr int keyCount = static_cast<int>(KeyCode::count);
    static constexpr int buttonCount = 3;
    using KeySet = std::array<bool, keyCount>;
    static bool Has(const KeySet& set, KeyCode key) {
        const int i = static_cast<int>(key);
        return i > 0 && i < keyCount && set[static_cast<size_t>(i)];
    }

    struct KeyAxis {
        std::string name;
        KeyCode negative, positive, altNegative, altPositive;
        float value = 0.0f;
    };
    float Raw(const KeyAxis& axis) const;
    void StepAxes(float dt);
    void CatchUpAxes();
    void NewFrame();
    void Apply(const InputEvent& event);
    void ApplyKey(KeyCode key, bool down);
    void ApplyButton(int button, bool down);
    void ApplyPointer(int id, PointerPhase phase, Vector2 position);
    void ReleaseAll();
    Touch* FindTouch(int id);
    void ReportUnknownAxis(std::string_view name);

    std::vector<std::unique_ptr<InputSource>> sources;
    SdlInputSource* sdl = nullptr;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> deferred;  // ends of pointers that went down in the same frame
    std::vector<InputEvent> arrived;   // this frame's new events

    bool backKeyTaken = false;
    KeySet held{};
    KeySet wentDown{};
    KeySet wentUp{};
    std::array<bool, buttonCount> buttons{};
    std::array<bool, buttonCount> buttonsDown{};
    std::array<bool, buttonCount> buttonsUp{};
    Vector2 mousePosition{0.0f};
    Vector2 mouseDelta{0.0f};
    float wheelDelta = 0.0f;
    std::vector<Touch> touches;

    std::vector<KeyAxis> axes;
    long axesFrame = 0;  // the frame the eased axes were last stepped for
    std::set<std::string, std::less<>> reportedAxes;

    friend class Input;
    std::set<std::string, std::less<>> reportedKeys;
};

}  // namespace engine
