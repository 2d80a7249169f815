/*
 * Numbers objects from 1, clears their shared life flag on destruction, and passes destroy
 * requests for living objects to the current engine, if there is one.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId(nextInstanceId++), lifetime(std::make_shared<Lifetime>()) {}

// References share ownership of the flag, so they can still read it after the object is gone.
Object::~Object() {
    lifetime->living = false;
}

void Object::Destroy(Object* object, float delay) {
    if (!engine::IsLiving(object)) return;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return;
    engine->Destroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!engine::IsLiving(object)) return;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return;
    engine->DestroyNow(*object);
}

}  // namespace engine
