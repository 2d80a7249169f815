/*
 * Answers game code's input questions by forwarding each call to the input system of the current
 * engine. The system is looked up anew on every call and nothing is cached here, so with no
 * current engine reads give false, zero or an empty list, and taking the back key does nothing.
 * Reads by name first turn the name into a key code, then go through the key code overloads.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

InputSystem* System() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->GetSystem<InputSystem>() : nullptr;
}

// Touches() returns a reference, so the empty answer needs a vector that outlives the call.
const std::vector<Touch> noTouches;

}  // namespace

// An unknown name is reported once, not every frame it is polled.
KeyCode Input::Named(std::string_view name) {
    if (auto key = KeyFromName(name)) return *key;
    InputSystem* s = System();
    // The reported names are kept in the system, so without an engine an unknown name is not
    // logged at all.
    if (s != nullptr && s->reportedKeys.count(name) == 0) {
        s->reportedKeys.emplace(name);
        Log::Errorf("Input Key named: {} is unknown", name);
    }
    return KeyCode::none;
}

bool Input::GetKey(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(Named(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(Named(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(Named(name));
}
// Taking the back key hides it only from this call: GetKeyDown(KeyCode::escape) still reads true
// for the rest of the frame.
bool Input::GetBackKeyDown() {
    InputSystem* s = System();
    return s && s->GetKeyDown(KeyCode::escape) && !s->BackKeyTaken();
}
void Input::TakeBackKey() {
    if (InputSystem* s = System()) s->TakeBackKey();
}
bool Input::BackKeyTaken() {
    InputSystem* s = System();
    return s && s->BackKeyTaken();
}
bool Input::AnyKey() {
    InputSystem* s = System();
    return s && s->AnyKey();
}
bool Input::AnyKeyDown() {
    InputSystem* s = System();
    return s && s->AnyKeyDown();
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonUp(button);
}
Vector3 Input::MousePosition() {
    InputSystem* s = System();
    return s ? Vector3(s->MousePosition(), 0.0f) : Vector3(0.0f);
}

float Input::WheelDelta() {
    InputSystem* s = System();
    return s ? s->WheelDelta() : 0.0f;
}

// Includes pointers that ended this frame, since they stay listed until the next frame begins.
int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& all = Touches();
    // The default touch has finger 0 and phase began, like a real press, so check the index
    // against TouchCount() first.
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    return all[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() {
    InputSystem* s = System();
    return s ? s->Touches() : noTouches;
}

float Input::GetAxis(std::string_view axisName) {
    InputSystem* s = System();
    return s ? s->GetAxis(axisName) : 0.0f;
}
float Input::GetAxisRaw(std::string_view axisName) {
    InputSystem* s = System();
    return s ? s->GetAxisRaw(axisName) : 0.0f;
}

}  // namespace engine
