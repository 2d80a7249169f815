/*
 * Keeps at most one close handler and calls it when Escape goes down. Update polls the key and
 * hands over to FireCloseEvent, which asks CurrentCloseHandler first, so a window destroyed in the
 * meantime is never called.
 */
#include "game/core/KeyEventHandler.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game {

KeyEventHandler* KeyEventHandler::instance() {
    // Without a running engine nothing is created, so callers must be ready for null.
    if (!_instance && engine::Engine::CurrentOrNull() != nullptr) {
        engine::GameObject* object = engine::GameObject::Create("KeyEventsHandler");
        _instance.Reset(object->AddComponent<KeyEventHandler>());
        engine::SceneManager::DontDestroyOnLoad(*object);
    }
    return _instance.Get();
}

void KeyEventHandler::SetCloseEventHandler(ICloseEventHandler* handler) {
    currentCloseHandler = handler;
    // The cast succeeds only for handlers that are also engine objects. Any other handler is held
    // as a bare pointer and must outlive its registration.
    auto* object = dynamic_cast<engine::Object*>(handler);
    handlerIsObject = object != nullptr;
    handlerObject.Reset(object);
}

ICloseEventHandler* KeyEventHandler::CurrentCloseHandler() const {
    // A window destroyed while registered is no longer there to close.
    if (handlerIsObject && !handlerObject) return nullptr;
    return currentCloseHandler;
}

void KeyEventHandler::FireCloseEvent() {
    ICloseEventHandler* handler = CurrentCloseHandler();
    if (handler == nullptr) return;
    handler->CloseEvent();
    SetCloseEventHandler(nullptr);
}

void KeyEventHandler::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::escape)) FireCloseEvent();
}

WRECKWAY_REGISTER_COMPONENT(KeyEventHandler)

}  // namespace game
