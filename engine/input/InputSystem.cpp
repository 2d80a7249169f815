/*
 * Turns input events into state that stays fixed while a frame's behaviours run. BeginFrame steps
 * the eased axes for the frame just past, clears the one-frame flags and deltas, then applies
 * deferred, queued and freshly polled events in that order. Apply routes each event to the key,
 * button or pointer handlers, and the primary mouse button and pointer 0 share one path. Pointer
 * changes too quick to be seen within one frame go to a deferred list that is replayed first in
 * the next.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace engine {

InputSystem::InputSystem() {
    // The negative key comes before the positive one in both pairs, so left arrow and A pull
    // towards -1.
    axes.push_back(
        {"Horizontal", KeyCode::left_arrow, KeyCode::right_arrow, KeyCode::a, KeyCode::d});
    axes.push_back({"Vertical", KeyCode::down_arrow, KeyCode::up_arrow, KeyCode::s, KeyCode::w});
}

InputSystem::~InputSystem() = default;

void InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    // A null source is dropped here because BeginFrame polls every entry without a check.
    if (source) sources.push_back(std::move(source));
}

SdlInputSource& InputSystem::Sdl() {
    // Made on the first call and reused after. The sources list owns it; the raw pointer survives
    // growth of the list, as only the unique_ptr moves.
    if (sdl == nullptr) {
        auto source = std::make_unique<SdlInputSource>();
        sdl = source.get();
        sources.push_back(std::move(source));
    }
    return *sdl;
}

bool InputSystem::LoadScript(const std::string& path) {
    auto script = std::make_unique<ScriptedInputSource>();
    // The script joins the sources only once it has loaded, so a failed load leaves the list as it
    // was.
    if (!script->LoadFile(path)) return false;
    sources.push_back(std::move(script));
    return true;
}

void InputSystem::BeginFrame() {
    Engine* engine = Engine::CurrentOrNull();
    // While the application is paused no frame runs: keep the events for when it resumes.
    if (engine != nullptr && engine->IsPaused()) return;
    // This must come before the new events are applied: the axes owe a step for the past frame,
    // with the keys held then.
    CatchUpAxes();
    NewFrame();

    // The engine's count still names the frame before, so sources are told one more: at a count of
    // 7 they are polled for frame 8.
    const long frame = (engine ? engine->GetTime().frameCount : 0) + 1;
    const double gameTime = engine ? engine->GetTime().gameTime : 0.0;
    // Swapping takes the queued events and hands the old buffer back to be cleared and refilled.
    // Polled events are then appended behind the queued ones.
    arrived.swap(queued);
    queued.clear();
    for (auto& source : sources)
        source->Poll(frame, gameTime, arrived);
    std::vector<InputEvent> events;
    // The deferred list is emptied into a local first, because Apply may defer events again; those
    // must wait for the next frame, not join this loop.
    events.swap(deferred);
    events.insert(events.end(), arrived.begin(), arrived.end());
    for (const InputEvent& e : events)
        Apply(e);
}

// Clears what happened last frame; pointers that ended are gone, the others stand still until
// they move.
void InputSystem::NewFrame() {
    backKeyTaken = false;
    wentDown.fill(false);
    wentUp.fill(false);
    buttonsDown.fill(false);
    buttonsUp.fill(false);
    mouseDelta = Vector2(0.0f);
    wheelDelta = 0.0f;
    // Ended touches are removed here and not when they end, so that behaviours get a whole frame
    // to see the final phase.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::ended ||
                                            t.phase == TouchPhase::canceled;
                                 }),
                  touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::stationary;
        t.deltaPosition = Vector2(0.0f);
    }
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::key:
            ApplyKey(e.key, e.down);
            break;
        case InputEvent::Type::mouse_button:
            if (e.button == 0) {
                // The primary button is pointer 0.
                ApplyPointer(0, e.down ? PointerPhase::down : PointerPhase::up,
                             e.hasPosition ? e.position : mousePosition);
            } else {
                // A secondary or middle click that carries a position moves the mouse first, so
                // the position read with the click is the click's own.
                if (e.hasPosition) ApplyPointer(0, PointerPhase::move, e.position);
                ApplyButton(e.button, e.down);
            }
            break;
        case InputEvent::Type::pointer:
            ApplyPointer(e.pointerId, e.phase, e.position);
            break;
        case InputEvent::Type::release_all:
            ReleaseAll();
            break;
        case InputEvent::Type::wheel:
            // Several wheel events in one frame add up: 1, 1 and -1 notches read as 1.
            wheelDelta += e.wheel;
            break;
    }
}

void InputSystem::ApplyKey(KeyCode key, bool down) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= keyCount) return;
    const auto k = static_cast<size_t>(i);
    // Only a change of state raises a flag, so a repeated down for a held key is ignored. A down
    // and an up in the same frame leave both flags set and the key not held.
    if (down && !held[k]) {
        held[k] = true;
        wentDown[k] = true;
    } else if (!down && held[k]) {
        held[k] = false;
        wentUp[k] = true;
    }
}

void InputSystem::ApplyButton(int button, bool down) {
    if (button < 0 || button >= buttonCount) return;
    const auto b = static_cast<size_t>(button);
    if (down && !buttons[b]) {
        buttons[b] = true;
        buttonsDown[b] = true;
    } else if (!down && buttons[b]) {
        buttons[b] = false;
        buttonsUp[b] = true;
    }
}

void InputSystem::ReleaseAll() {
    for (int k = 1; k < keyCount; ++k)
        ApplyKey(static_cast<KeyCode>(k), false);
    // Starts at 1 because button 0 is released through pointer 0 below.
    for (int b = 1; b < buttonCount; ++b)
        ApplyButton(b, false);
    // This local list of touches hides the key array of the same name. A touch that began this
    // frame has its cancel deferred by ApplyPointer, so it ends one frame later.
    const std::vector<Touch> held = touches;
    for (const Touch& t : held)
        ApplyPointer(t.fingerId, PointerPhase::cancel, t.position);
}

Touch* InputSystem::FindTouch(int id) {
    for (Touch& t : touches) {
        // Also finds a touch that has ended this frame, so callers have to look at its phase.
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

void InputSystem::ApplyPointer(int id, PointerPhase phase, Vector2 position) {
    if (id == 0) {
        // Summed per event, whether or not the button is down: x going from 10 to 14 and back to
        // 12 gives 4 - 2 = 2 for the frame.
        mouseDelta += position - mousePosition;
        mousePosition = position;
    }
    Touch* touch = FindTouch(id);
    switch (phase) {
        case PointerPhase::down:
            if (touch != nullptr && touch->phase != TouchPhase::ended &&
                touch->phase != TouchPhase::canceled) {
                // Already down: a lost up. Treat it as a move.
                touch->deltaPosition += position - touch->position;
                touch->position = position;
                break;
            }
            // Only an ended or canceled touch gets here. Reusing its entry would hide the release
            // from this frame's readers.
            if (touch != nullptr) {
                // It went up and down again within one frame: the new press waits a frame.
                deferred.push_back(InputEvent::Pointer(id, phase, position));
                break;
            }
            touches.push_back({id, position, Vector2(0.0f), TouchPhase::began});
            // Button 0 mirrors pointer 0, so a first finger also reads as the primary mouse
            // button.
            if (id == 0) ApplyButton(0, true);
            break;
        case PointerPhase::move:
            // A pointer that is not down only hovers (the mouse); it moved the mouse above.
            if (touch == nullptr || touch->phase == TouchPhase::ended ||
                touch->phase == TouchPhase::canceled) {
                break;
            }
            touch->deltaPosition += position - touch->position;
            touch->position = position;
            // A touch that began this frame keeps that phase even if it moves, or readers would
            // miss the press.
            if (touch->phase == TouchPhase::stationary) touch->phase = TouchPhase::moved;
            break;
        case PointerPhase::up:
        case PointerPhase::cancel:
            // An up for a pointer that is no longer listed is ignored, such as one arriving after
            // ReleaseAll canceled it and a new frame removed it.
            if (touch == nullptr) break;
            // By the time the deferred event is replayed, NewFrame has turned began into
            // stationary, so it passes this check and ends the touch.
            if (touch->phase == TouchPhase::began) {
                // A tap shorter than a frame: it is seen down this frame and up the next.
                deferred.push_back(InputEvent::Pointer(id, phase, position));
                touch->deltaPosition += position - touch->position;
                touch->position = position;
                break;
            }
            touch->deltaPosition += position - touch->position;
            touch->position = position;
            touch->phase = phase == PointerPhase::up ? TouchPhase::ended : TouchPhase::canceled;
            if (id == 0) ApplyButton(0, false);
            break;
    }
}

bool InputSystem::AnyKey() const {
    // Mouse buttons count as keys here, and so does a finger on pointer 0.
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; }) ||
           std::any_of(buttons.begin(), buttons.end(), [](bool b) { return b; });
}

bool InputSystem::AnyKeyDown() const {
    return std::any_of(wentDown.begin(), wentDown.end(), [](bool b) { return b; }) ||
           std::any_of(buttonsDown.begin(), buttonsDown.end(), [](bool b) { return b; });
}

bool InputSystem::GetMouseButton(int button) const {
    // The range is tested before the array is indexed, so an unknown button reads as up.
    return button >= 0 && button < buttonCount && buttons[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < buttonCount && buttonsDown[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < buttonCount && buttonsUp[static_cast<size_t>(button)];
}

// ---------------------------------------------------------------------------------------------
// Axes

float InputSystem::Raw(const KeyAxis& axis) const {
    // Opposite keys cancel out to 0, while two keys for the same direction still give 1, not 2.
    float raw = 0.0f;
    if (GetKey(axis.positive) || GetKey(axis.altPositive)) raw += 1.0f;
    if (GetKey(axis.negative) || GetKey(axis.altNegative)) raw -= 1.0f;
    return raw;
}

void InputSystem::StepAxes(float dt) {
    for (KeyAxis& axis : axes) {
        const float raw = Raw(axis);
        // With the value at 0.6 and the opposite key held, it drops to 0 and then takes one step
        // towards -1 in the same call. With no key held it falls back to 0 at the gravity rate.
        if (raw != 0.0f) {
            // Reversing snaps through zero instead of easing across it.
            if (axis.value != 0.0f && Mathf::Sign(axis.value) != Mathf::Sign(raw)) axis.value = 0;
            axis.value = Mathf::MoveTowards(axis.value, raw, axisSensitivity * dt);
        } else {
            axis.value = Mathf::MoveTowards(axis.value, 0.0f, axisGravity * dt);
        }
    }
}

// The eased axes advance once per frame, with that frame's real delta, whether or not anyone
// asks: a frame nobody read is stepped at the start of the next one, with the keys it had.
void InputSystem::CatchUpAxes() {
    const long frame = Time::FrameCount();
    // Steps at most once per frame number, so several GetAxis calls in a frame agree and do not
    // speed up the easing.
    if (axesFrame == frame) return;
    StepAxes(Time::UnscaledDeltaTime());
    axesFrame = frame;
}

void InputSystem::ReportUnknownAxis(std::string_view name) {
    if (reportedAxes.count(name) != 0) return;
    reportedAxes.emplace(name);
    Log::Errorf("Input Axis {} is not setup", name);
}

float InputSystem::GetAxis(std::string_view name) {
    // Mouse axes are this frame's movement scaled, with no easing, so they return before the axes
    // are stepped.
    if (name == "Mouse X") return mouseDelta.x * mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta.y * mouseSensitivity;
    CatchUpAxes();
    for (const KeyAxis& axis : axes) {
        // The dead zone affects only what is returned; the stored value keeps easing underneath.
        if (axis.name == name) return std::fabs(axis.value) < axisDeadZone ? 0.0f : axis.value;
    }
    ReportUnknownAxis(name);
    return 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) {
    if (name == "Mouse X") return mouseDelta.x * mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta.y * mouseSensitivity;
    // Reads the held keys directly, so unlike GetAxis it does not step the eased values.
    for (const KeyAxis& axis : axes) {
        if (axis.name == name) return Raw(axis);
    }
    ReportUnknownAxis(name);
    return 0.0f;
}

}  // namespace engine
