#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ICloseEventHandler {
public:
    virtual ~ICloseEventHandler() = default;
    virtual void CloseEvent() = 0;
};

// Passes the back key (Escape on a desktop) to the closable window that registered last: one
// press closes it once, and the handler is forgotten.
class KeyEventHandler : public engine::Behaviour {
public:
    // Created on first use as "KeyEventsHandler", kept across scene loads.
    static KeyEventHandler* instance();

    void SetCloseEventHandler(ICloseEventHandler* handler);
    ICloseEventHandler* CurrentCloseHandler() const;
    void FireCloseEvent();

    void Update() override;

private:
    static inline engine::Ref<KeyEventHandler> _instance;
    ICloseEventHandler* currentCloseHandler = nullptr;
    // When the handler is a scene object, its destruction is noticed here.
    engine::Ref<engine::Object> handlerObject;
    bool handlerIsObject = false;
};

}  // namespace game
