/*
 * Filters contacts by layer and passes the accepted ones to handlers that are found by method name
 * at run time. The progress field remembers that the sender has fired, and a single sender checks
 * it before anything else.
 */
#include "game/props/ColliderEventSender.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

void ColliderEventHandler::Describe(engine::FieldBuilder<ColliderEventHandler>& f) {
    f.Field("target", &ColliderEventHandler::target)
        .Field("method", &ColliderEventHandler::method)
        .Field("argument", &ColliderEventHandler::argument);
}

void ColliderEventSender::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = ColliderEventSender;
    f.Field("eventType", &C::eventType)
        .Field("progress", &C::progress)
        .Field("collisionMask", &C::collisionMask)
        .Field("collisionEvent", &C::collisionEvent);
}

void ColliderEventSender::OnCollisionEnter(const engine::Collision& collision) {
    if (eventType == ColliderEventType::single && progress == ColliderEventProgress::used) return;
    if (collision.gameObject == nullptr ||
        !engine::LayerIsInMask(collision.gameObject->Layer(), collisionMask)) {
        return;
    }
    // Set before the handlers run, so a contact raised while they work finds a single sender
    // already spent. A reusable sender is marked too but ignores the mark.
    progress = ColliderEventProgress::used;
    Invoke();
}

void ColliderEventSender::Invoke() const {
    for (const ColliderEventHandler& handler : collisionEvent) {
        engine::GameObject* target = handler.target.Get();
        // A missing target and a method nobody answers log the same error, and the remaining
        // handlers are still called.
        if (target == nullptr || !engine::SendMessage(*target, handler.method, handler.argument)) {
            engine::Log::Errorf("{}: nothing handles \"{}\"", GetGameObject().GetName(),
                                handler.method);
        }
    }
}

WRECKWAY_REGISTER_COMPONENT(ColliderEventSender)

}  // namespace game
